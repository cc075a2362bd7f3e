#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "runtime/text/FontFace.h"

namespace morvane::text {

// Every loaded face, keyed by (name in lower case, size, bold). Faces are
// added from font files (".mvfont") and never removed.
class FontLibrary {
public:
    static FontLibrary& Instance();

    // Parses one font file held in memory and adds its face; false when the
    // data is not a whole, valid font file (nothing is added then).
    bool LoadFace(const void* bytes, std::size_t length);
    // Reads a font file and loads it; false when it cannot be read or parsed.
    bool LoadFile(const std::string& path);
    // Loads every "*.mvfont" file of a folder (not its subfolders); answers
    // how many were accepted, 0 when the folder cannot be opened.
    int LoadFolder(const std::string& path);

    // Stores a face, replacing one already stored under the same key.
    void Add(std::string_view name, int size, bool bold, std::unique_ptr<FontFace> face);
    // Exactly that name, size and weight, or null: there is no fallback.
    const FontFace* Find(std::string_view name, int size, bool bold) const;
    std::size_t Count() const { return faces_.size(); }

private:
    using Key = std::tuple<std::string, int, bool>;
    std::map<Key, std::unique_ptr<FontFace>> faces_;
};

}  // namespace morvane::text
