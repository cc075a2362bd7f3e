#pragma once

namespace morvane::legacy {

// Hands every font the program carries as its own resource (type 200, ids
// 1, 2, 3, ... up to the first missing or empty one) to the font library;
// answers how many faces it accepted. A rejected font does not end the walk.
int LoadEmbeddedRuntimeFonts();

}  // namespace morvane::legacy
