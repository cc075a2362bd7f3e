/*
 * Puts a test's own vault and transfers into a headless form, and packs bitmaps into a PE file at
 * the graphics path inside the form's folder. The form must outlive this object, whose destructor
 * closes the libraries before it clears the form's pointers.
 */
#include "tests/support/GraphicsFiles.h"

#include <string>

#include "data/FileController.h"
#include "runtime/win32/Modules.h"
#include "tests/support/DibWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PeWriter.h"

namespace morvane::test {

GraphicsFiles::GraphicsFiles(HeadlessForm& form) : form_(form) {
    legacy::ResetModulesForTests();
    form_->GfxVault = &vault;
    form_->GfxTransfers = &transfers;
}

GraphicsFiles::~GraphicsFiles() {
    vault.CloseAllLibraries();
    form_->GfxVault = nullptr;
    form_->GfxTransfers = nullptr;
    legacy::ResetModulesForTests();
}

void GraphicsFiles::Write(int n, const std::map<int, Bitmap>& bitmaps) {
    vault.CloseAllLibraries();
    legacy::ResetModulesForTests();
    PeWriter pe;
    for (const auto& [id, b] : bitmaps) {
        DibWriter dib(b.width, b.height, b.bits);
        const bool paletted = b.bits <= 8;
        // Index 1 is the fill and 2 the dot; at these depths paint is ignored.
        if (paletted) dib.Palette({0, b.fill, b.dot});
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                // The default dot at (-1, -1) matches no pixel, which leaves a plain fill.
                const bool dot = x == b.dotX && y == b.dotY;
                if (b.paint && !paletted)
                    dib.Pixel(x, y, b.paint(x, y));
                else
                    dib.Pixel(x, y, paletted ? (dot ? 2u : 1u) : (dot ? b.dot : b.fill));
            }
        dib.DropRows(b.droppedRows);
        pe.AddBitmap(static_cast<std::uint16_t>(id), dib.Packed());
    }
    std::string bytes;
    for (std::uint8_t c : pe.Write()) bytes += static_cast<char>(c);
    form_.Folder().Write(FileBytes::HostPath(FileController::GetGfxPath(n).str()), bytes);
}

}  // namespace morvane::test
