#include "runtime/forms/TClipboard.h"

#include <string>

#include "runtime/forms/Windows1252FromUtf8.h"
#include "runtime/host/Host.h"
#include "runtime/win32/TextBlocks.h"

namespace Clipbrd {

HGLOBAL TClipboard::GetAsHandle(uint32_t format) {
    if (format != kFormatText) return nullptr;
    const std::string text = morvane::host::Current().ClipboardText();
    if (text.empty()) return nullptr;
    // The game's strings are Windows-1252; handing the host's UTF-8 on as it
    // is would turn a pasted "é" into two wrong characters.
    HGLOBAL fresh = morvane::legacy::MakeTextGlobal(morvane::legacy::Windows1252FromUtf8(text));
    // Freed after the new block is made, so that a caller still holding the
    // old handle never finds the new text behind it.
    if (block_ != nullptr) morvane::legacy::FreeTextGlobal(block_);
    block_ = fresh;
    return block_;
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace Clipbrd
