/*
 * Builds a complete form without a window, on which overlay tests draw and then read back single
 * pixels. A test first supplies its records and paints the sheet parts it needs, then calls the
 * overlay through the form's controllers and compares At with the colours it painted. The form
 * only borrows the fonts and record tables, which this struct owns, so setup and teardown have to
 * link and unlink them around the form's life.
 */
#pragma once
// A headless game screen for the overlays over the map view: surfaces, the
// game graphics with their sheets painted by the test, the generated faces,
// and NPC, item and spell records written by the test. The host's clock
// starts at 10 s.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "fontgen/FontDir.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "windows/GameGraphics.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/Npcs.h"

namespace morvane::test {

struct OverlayForm {
    static constexpr uint32_t kGround = 0x203040;
    static constexpr uint64_t kStart = 10000;

    explicit OverlayForm(const test::Settings& settings = {}) : form(settings) {
        // A local static, so the faces are loaded once per process, however many forms the tests
        // build.
        static const bool faces = morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR) > 0;
        static_cast<void>(faces);
        form.WithSurfaces().With<Config>().With<ExtBlts>().With<::Npcs>().With<GfxController>();
        form.With<AnimationController>();
        form->GfxController->CreateGameGraphics();
        form->Fonts = &fonts;
        form.Host().SetNow(kStart);
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    }
    // Members are destroyed in reverse order, so the fonts and record tables go before the form
    // that points at them. Clearing the pointers here keeps the form's own destruction from
    // meeting freed objects, and the graphics are freed while their controller still exists.
    ~OverlayForm() {
        form->GfxController->FreeGameGraphics();
        form->Fonts = nullptr;
        form->NpcValues = nullptr;
        form->ItemValues = nullptr;
        form->SkillValues = nullptr;
    }
    // A copy would hold a form pointing at the fonts and tables of the original.
    OverlayForm(const OverlayForm&) = delete;
    OverlayForm& operator=(const OverlayForm&) = delete;

    InterfaceGraphics& Hud() { return *form->GfxController->interfaceGraphics; }
    AnimationController& Flow() { return *form->AnimationController; }
    // Drops the top byte, so results compare directly with 0xRRGGBB constants.
    uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    void Later(uint64_t ms) { form.Host().Advance(ms); }

    // Paints a part of a sheet and keys the sheet on black, as its loader does.
    static void Paint(TDx_DrawSurface* sheet, morvane::gfx::Rect part, uint32_t colour) {
        TDDBltFX fx(nullptr);
        fx.fillColor = colour;
        sheet->Blt(&part, nullptr, nullptr, kBltColorFill | kBltWait, &fx);
        TDDColorKey black(nullptr);
        sheet->SetColorKey(kColorKeySourceBlt, &black);
    }

    // Ids follow the order of the records, starting at 1. Calling it again replaces the table: the
    // old one is freed at the assignment to npcData, and the form points at a live table again
    // only after the last line.
    void NpcRecords(const std::vector<std::string>& records) {
        const PubFileWriter w = PubFileWriter::Npcs();
        const std::vector<System::AnsiString> parts = {
            System::AnsiString(w.Part(1, 1, static_cast<int>(records.size()), records))};
        npcData = std::make_unique<NpcValues>(System::AnsiString("./"), 0);
        npcData->Load(&parts);
        form->NpcValues = npcData.get();
    }
    void ItemRecords(const std::vector<std::string>& records) {
        const PubFileWriter w = PubFileWriter::Items();
        const std::vector<System::AnsiString> parts = {
            System::AnsiString(w.Part(1, 1, static_cast<int>(records.size()), records))};
        itemData = std::make_unique<ItemValues>(System::AnsiString("./"), 0);
        itemData->Load(&parts);
        form->ItemValues = itemData.get();
    }
    void SpellRecords(const std::vector<std::string>& records) {
        const PubFileWriter w = PubFileWriter::Skills();
        const std::vector<System::AnsiString> parts = {
            System::AnsiString(w.Part(1, 1, static_cast<int>(records.size()), records))};
        spellData = std::make_unique<SkillValues>(System::AnsiString("./"), 0);
        spellData->Load(&parts);
        form->SkillValues = spellData.get();
    }

    // Declared first, so it is built before and destroyed after everything it points at.
    HeadlessForm form;
    ::Fonts fonts{1};
    std::unique_ptr<NpcValues> npcData;
    std::unique_ptr<ItemValues> itemData;
    std::unique_ptr<SkillValues> spellData;
};

}  // namespace morvane::test
