#pragma once
// The one hook every file name passes through, and the C-library look-alikes
// built on it. Game names use both "/" and "\" and are relative to the data
// folder, which is the current directory; the data rarely matches the case
// the code spells a name in, so on Linux a name is also found whatever its case.

#include <cstdio>
#include <string>
#include <string_view>

namespace compat {

// The name to hand to the system: "\" becomes "/"; an existing path comes
// back as it is; otherwise each component of a relative name is looked up
// case-insensitively inside the current directory tree.
std::string ResolvePath(std::string_view path);

// Forgets the cached directory listings (tests, or after moving folders about).
void ClearPathCache();

std::FILE* PathFopen(const char* name, const char* mode);  // a null name counts as ""
int PathRemove(const char* name);
int PathAccess(const char* name, int mode);

// vfprintf; a null stream throws Sysutils::EAccessViolation instead of crashing.
int LegacyFprintf(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
// fclose; a null stream gives -1.
int LegacyFclose(std::FILE* stream);

}  // namespace compat
