#include "runtime/win32/TextBlocks.h"

#include <string>

#include "runtime/win32/HandleTable.h"

namespace morvane::legacy {

namespace {
HandleTable<std::string>& Blocks() {
    static auto* table = new HandleTable<std::string>;
    return *table;
}
}  // namespace

HGLOBAL MakeTextGlobal(std::string_view text) {
    auto block = std::make_unique<std::string>(text);
    block->push_back('\0');  // the string's own terminator makes it two
    return HandleValue(Blocks().Add(std::move(block)));
}

void FreeTextGlobal(HGLOBAL block) { Blocks().Remove(HandleIndex(block)); }

}  // namespace morvane::legacy

LPVOID GlobalLock(HGLOBAL block) {
    std::string* text = morvane::legacy::Blocks().Find(morvane::legacy::HandleIndex(block));
    return text == nullptr ? nullptr : text->data();
}

BOOL GlobalUnlock(HGLOBAL block) { return block != nullptr ? TRUE : FALSE; }
