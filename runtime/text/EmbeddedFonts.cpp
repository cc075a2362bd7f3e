#include "runtime/text/EmbeddedFonts.h"

#include "runtime/res/OwnResources.h"
#include "runtime/text/FontLibrary.h"

namespace morvane::legacy {

namespace {
constexpr int kFontResourceType = 200;
}

int LoadEmbeddedRuntimeFonts() {
    int accepted = 0;
    for (int id = 1;; ++id) {
        const res::OwnResourceBytes bytes = res::OwnResources::Find(kFontResourceType, id);
        if (bytes.data == nullptr || bytes.size == 0) break;
        if (text::FontLibrary::Instance().LoadFace(bytes.data, bytes.size)) ++accepted;
    }
    return accepted;
}

}  // namespace morvane::legacy
