#include "app/ViewportOverlays.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/AnimationController.h"
#include "app/DrawRate.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/BossBars.h"
#include "interface/EditCanvas.h"
#include "interface/Edits.h"
#include "interface/HotkeysController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/Notification.h"
#include "interface/PaperdollController.h"
#include "interface/PopupElement.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/system/Exception.h"
#include "windows/BankController.h"
#include "windows/BarberController.h"
#include "windows/BookController.h"
#include "windows/CaptchaController.h"
#include "windows/ChestController.h"
#include "windows/CrafterController.h"
#include "windows/DialogController.h"
#include "windows/GameGraphics.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/JukeboxController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/MusicianController.h"
#include "windows/QuestController.h"
#include "windows/ReportController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/StatController.h"
#include "windows/TradeController.h"
#include "windows/VisualDocController.h"
#include "world/CacheStep.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/NpcGlobalGraphics.h"
#include "world/Players.h"
#include "world/SpriteGlobalGraphics.h"

using morvane::gfx::Rect;

namespace {

using G = GfxController;

// Once per game step, every cache that the world frame draws from.
constexpr CacheStep kAgeing[] = {
    kCacheStep<&G::tileGraphics, &TileGraphics::AgeGraphics>,
    kCacheStep<&G::wallGraphics, &WallGraphics::AgeGraphics>,
    kCacheStep<&G::objectGraphics, &ObjectGraphics::AgeGraphics>,
    kCacheStep<&G::maskGraphics, &MaskGraphics::AgeGraphics>,
    kCacheStep<&G::topGraphics, &TopGraphics::AgeGraphics>,
    kCacheStep<&G::blendGraphics, &BlendGraphics::AgeGraphics>,
    kCacheStep<&G::itemGraphics, &ItemGraphics::AgeGraphics>,
    kCacheStep<&G::iconGraphics, &IconGraphics::AgeGraphics>,
    kCacheStep<&G::effectGraphics, &EffectGraphics::AgeGraphics>,
    kCacheStep<&G::npcGraphics, &NpcGraphics::AgeGraphics>,
};

// The edit boxes of the input form and the captcha window, and the message
// board's post boxes.
constexpr int kFormEditScreen = 105;
constexpr int kBoardEditScreen = 109;

// The map types and attributes the status icons tell of.
constexpr int kArenaMapType = 3;
constexpr int kZoneAttributeLow = 1;
constexpr int kZoneAttributeHigh = 2;
constexpr int kIconStep = 18;
constexpr int kShieldStep = 17;
constexpr int kGroupGap = 10;
// Where the icons move to leave the radar room in the map view's corner.
constexpr int kBesideRadarX = 145;
constexpr int kFullMinimap = 1;
constexpr int kRadarMinimap = 2;

// The open windows, from the bottom one to the top one. Each window's own
// drawing (frame, buttons, texts and the extras of some) comes with the
// windows themselves; a row without a drawing keeps its place in the stack.
using WindowCheck = bool (*)(const TMainForm&);
using WindowDraw = void (*)(TMainForm&);
struct WindowRow {
    const char* name;
    WindowCheck open;
    WindowDraw draw;
};

const AnimationController& Flow(const TMainForm& f) { return *f.AnimationController; }
const GameController& Boxes(const TMainForm& f) { return *f.AnimationController->game; }

// Boxes keep their place in screen coordinates and are cut to the map view,
// so that one dragged to an edge never draws over the panels. Their sheets
// carry no colour key: a keyed copy would draw nothing of them.
void DrawBoxBackground(TMainForm& form, int x, int y, TDx_DrawSurface* background, const Rect& rect) {
    GameGraphics* view = form.GfxController->gameGraphics;
    if (view != nullptr && background != nullptr)
        view->BlitClippedOpaque(x - GameGraphics::kViewRect.left, y - GameGraphics::kViewRect.top, background, rect);
}

// One text block: the canvas on the off-screen surface for the texts in
// between; a framework fault inside ends only this block. False when the
// canvas could not be had.
template <class Texts>
bool TextBlock(TMainForm& f, Texts texts) {
    if (f.Fonts == nullptr || !f.Fonts->BeginOffscreenIf(0)) return false;
    try {
        texts();
    } catch (const Sysutils::Exception&) {
    }
    f.Fonts->End();
    return true;
}

// The three boxes with a picture of their own: the background, the texts,
// then the buttons, unlike the windows, whose buttons come first.
void DrawInputBox(TMainForm& f) {
    const GameController& g = Boxes(f);
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    DrawBoxBackground(f, g.inputBoxLeft, g.inputBoxTop, view->inputBoxBackground, GameGraphics::kInputBoxRect);
    TextBlock(f, [view] { view->DrawInputBoxText(); });
    view->DrawInputBoxButtons();
}
void DrawLargeBox(TMainForm& f) {
    const GameController& g = Boxes(f);
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    DrawBoxBackground(f, g.largeBoxLeft, g.largeBoxTop, view->textBoxBackground, GameGraphics::kTextBoxRect);
    TextBlock(f, [view] { view->DrawTextBoxText(); });
    view->DrawTextBoxButtons();
}
void DrawMessageBox(TMainForm& f) {
    const GameController& g = Boxes(f);
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    DrawBoxBackground(f, g.messageBoxLeft, g.messageBoxTop, view->messageBoxBackground, GameGraphics::kMessageBoxRect);
    TextBlock(f, [view] { view->DrawMessageBoxText(); });
    view->DrawMessageBoxButtons();
}
// The input form: its list and buttons, then its text and its rows' edit
// boxes.
void DrawInputForm(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawListBox();
    view->DrawListBoxButtons();
    TextBlock(f, [view] { view->DrawFormText(); });
    if (f.EditCanvas != nullptr) f.EditCanvas->DrawEditBoxes(kFormEditScreen);
}

// The amount box's title strip by its action; -1 for none.
int AmountTitleStrip(int action) {
    switch (action) {
        case 2:
            return 0;
        case 3:
            return 1;
        case 4:
            return 2;
        case 8:
        case 9:
        case 10:
            return 3;
        case 6:
        case 7:
            return 4;
        case 12:
            return 5;
        default:
            return -1;
    }
}

// The amount box: its background and title strip from the HUD control
// sheet, the slider's knob where the typed amount puts it (the slider
// offset goes back to the game controller, whose drag starts from it), the
// amount's text and the buttons.
void DrawAmountBox(TMainForm& f) {
    GameController& g = *f.AnimationController->game;
    InterfaceGraphics* hud = f.GfxController->interfaceGraphics;
    if (hud == nullptr) return;
    const int x = g.amountBoxLeft, y = g.amountBoxTop;
    DrawBoxBackground(f, x, y, hud->controlSheet, GameGraphics::kAmountBoxRect);
    if (const int strip = AmountTitleStrip(g.amountAction); strip >= 0)
        DrawBoxBackground(f, x + 11, y + 10, hud->controlSheet, GameGraphics::kAmountTitleRects[strip]);
    const System::AnsiString text =
        f.Edits != nullptr ? f.Edits->GetText(GameController::kAmountEdit) : System::AnsiString();
    const ViewportOverlays::AmountKnob knob =
        ViewportOverlays::PlaceAmountKnob(g.sliderDrag != 0, g.sliderOffset, text, g.amountMaximum, g.knobHover != 0);
    g.sliderOffset = knob.slider;
    DrawBoxBackground(f, x + 25 + knob.offset, y + 96, hud->scrollIcons,
                      InterfaceGraphics::GetScrollIconRect(knob.icon));
    if (GameGraphics* view = f.GfxController->gameGraphics; view != nullptr) {
        TextBlock(f, [view] { view->DrawItemAmountText(); });
        view->DrawItemAmountButtons();
    }
}

// A slot tooltip over its window: the back and icons, then its lines in a
// font pass.
void DrawTooltip(TMainForm& f, Tooltip& tooltip) {
    if (!tooltip.IsVisible()) return;
    tooltip.DrawFrame();
    TextBlock(f, [&tooltip] { tooltip.DrawString(); });
}

// A window's texts with its tooltip: the tooltip's frame after the
// window's buttons, its lines after the window's texts, in one font pass.
template <class Texts>
void DrawWindowTexts(TMainForm& f, Tooltip& tooltip, Texts texts) {
    const bool shown = tooltip.IsVisible();
    if (shown) tooltip.DrawFrame();
    TextBlock(f, [&] {
        texts();
        if (shown) tooltip.DrawString();
    });
}

// The paperdoll: its picture and buttons, the slot tooltip's frame, then
// its texts and the tooltip's lines in a font pass.
void DrawPaperdoll(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawPaperdollWindow();
    view->DrawPaperdollButtons();
    DrawWindowTexts(f, Flow(f).paperdoll->slotTooltip, [view] { view->DrawPaperdollText(); });
}

// The shop, and the crafting window over it: picture and buttons, the
// tooltip's frame, then the texts and the tooltip's lines in font passes.
void DrawShop(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawShopWindow();
    view->DrawShopButtons();
    DrawWindowTexts(f, f.AnimationController->shop->tooltip, [view] { view->DrawShopText(); });
}

void DrawCrafter(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawCrafterWindow();
    view->DrawCrafterButtons();
    TextBlock(f, [view] { view->DrawCrafterText(); });
    CrafterController& crafter = *f.AnimationController->crafter;
    if (!crafter.tooltip.IsVisible()) return;
    crafter.tooltip.DrawFrame();
    TextBlock(f, [&crafter] { crafter.tooltip.DrawString(); });
}

// The skill master: picture and buttons, the spell tooltip's frame, then
// the texts and the tooltip's lines.
void DrawLearn(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawLearnWindow();
    view->DrawLearnButtons();
    DrawWindowTexts(f, f.AnimationController->learn->tooltip, [view] { view->DrawLearnText(); });
}

void DrawLaw(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawLawWindow();
    view->DrawLawButtons();
    TextBlock(f, [view] { view->DrawLawText(); });
}

void DrawInn(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawInnWindow();
    view->DrawInnButtons();
    TextBlock(f, [view] { view->DrawInnText(); });
}

void DrawReport(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawReportWindow();
    view->DrawReportButtons();
    TextBlock(f, [view] { view->DrawReportText(); });
}

void DrawGuild(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawGuildWindow();
    view->DrawGuildButtons();
    TextBlock(f, [view] { view->DrawGuildText(); });
}

void DrawMemo(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawMemoWindow();
    view->DrawMemoButtons();
    TextBlock(f, [view] { view->DrawMemoText(); });
}

// The trade window: its pictures and buttons, then its texts and the
// partner item's tooltip in a font pass.
void DrawTrade(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawTradeWindow();
    view->DrawTradeButtons();
    DrawWindowTexts(f, Flow(f).trade->tooltip, [view] { view->DrawTradeText(); });
}

// The locker, chest and bank: picture, buttons (and the locker's tooltip
// frame), then their texts in a font pass.
void DrawLocker(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawLockerWindow();
    view->DrawLockerButtons();
    Tooltip& tip = Flow(f).locker->tooltip;
    tip.DrawFrame();
    TextBlock(f, [view, &tip] {
        view->DrawLockerText();
        tip.DrawString();
    });
}

// The barber: picture and figure, buttons, then the price line.
void DrawBarber(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawBarberWindow();
    view->DrawBarberButtons();
    TextBlock(f, [view] { view->DrawBarberText(); });
}

void DrawChest(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawChestWindow();
    view->DrawChestButtons();
    TextBlock(f, [view] { view->DrawChestText(); });
}

void DrawBank(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawBankWindow();
    view->DrawBankButtons();
    TextBlock(f, [view] { view->DrawBankText(); });
}

void DrawJukebox(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawJukeboxWindow();
    view->DrawJukeboxButtons();
    TextBlock(f, [view] { view->DrawJukeboxText(); });
}

// The instrument window has no text.
void DrawMusician(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawMusicianWindow();
    view->DrawMusicianButtons();
}

// The board: picture and buttons, then its post boxes, whose drawing puts
// the board's own text under theirs.
void DrawMsgBoard(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawMsgBoardWindow();
    view->DrawMsgBoardButtons();
    if (f.EditCanvas != nullptr) f.EditCanvas->DrawEditBoxes(kBoardEditScreen);
}

// The friends window: picture, buttons, then texts.
void DrawSocial(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawSocialWindow();
    view->DrawSocialButtons();
    TextBlock(f, [view] { view->DrawSocialText(); });
}

void DrawHotkeys(TMainForm& f) {
    if (GameGraphics* view = f.GfxController->gameGraphics) view->DrawHotkeys();
    DrawTooltip(f, Flow(f).hotkeys->slotTooltip);
}

// The book: its picture and button, then its texts in a font pass.
void DrawBook(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawBookWindow();
    view->DrawBookButtons();
    TextBlock(f, [view] { view->DrawBookText(); });
}

// The quest list and the quest dialog: picture, buttons, then texts.
void DrawQuestList(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawQuestWindow();
    view->DrawQuestButtons();
    TextBlock(f, [view] { view->DrawQuestText(); });
}

void DrawQuestDialog(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawDialogWindow();
    view->DrawDialogButtons();
    TextBlock(f, [view] { view->DrawDialogText(); });
}

// The captcha: its frame, its moving letters, its button, then its texts
// and the edit boxes of its screen.
void DrawCaptcha(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawCaptchaWindow();
    Flow(f).captcha->Draw();
    view->DrawCaptchaButtons();
    if (TextBlock(f, [view] { view->DrawCaptchaText(); }) && f.EditCanvas != nullptr)
        f.EditCanvas->DrawEditBoxes(kFormEditScreen);
}

// The picture document: its frame, the picture itself, then its button.
void DrawVisualDoc(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawVisualDocWindow();
    Flow(f).visualDoc->Draw();
    view->DrawVisualDocButtons();
}

// The statistics window: picture, button, then texts.
void DrawStat(TMainForm& f) {
    GameGraphics* view = f.GfxController->gameGraphics;
    if (view == nullptr) return;
    view->DrawStatWindow();
    view->DrawStatButtons();
    TextBlock(f, [view] { view->DrawStatText(); });
}

const WindowRow kWindows[] = {
    {"quest list", [](const TMainForm& f) { return Flow(f).quest->open != 0; }, DrawQuestList},
    {"stats", [](const TMainForm& f) { return Flow(f).stat->open != 0; }, &DrawStat},
    {"barber", [](const TMainForm& f) { return Flow(f).barber->open != 0; }, &DrawBarber},
    {"chest", [](const TMainForm& f) { return Flow(f).chest->open != 0; }, &DrawChest},
    {"memo", [](const TMainForm& f) { return Flow(f).memo->open != 0; }, &DrawMemo},
    {"quest dialog", [](const TMainForm& f) { return Flow(f).dialog->open != 0; }, DrawQuestDialog},
    {"report", [](const TMainForm& f) { return Flow(f).report->open != 0; }, &DrawReport},
    {"guild", [](const TMainForm& f) { return Flow(f).guild->open != 0; }, &DrawGuild},
    {"inn", [](const TMainForm& f) { return Flow(f).inn->open != 0; }, &DrawInn},
    {"law office", [](const TMainForm& f) { return Flow(f).law->open != 0; }, &DrawLaw},
    {"locker", [](const TMainForm& f) { return Flow(f).locker->open != 0; }, &DrawLocker},
    {"shop", [](const TMainForm& f) { return Flow(f).shop->open != 0; }, &DrawShop},
    {"crafter", [](const TMainForm& f) { return Flow(f).crafter->open != 0; }, &DrawCrafter},
    {"skill master", [](const TMainForm& f) { return Flow(f).learn->open != 0; }, &DrawLearn},
    {"jukebox", [](const TMainForm& f) { return Flow(f).jukebox->open != 0; }, &DrawJukebox},
    {"instrument", [](const TMainForm& f) { return Flow(f).musician->open != 0; }, &DrawMusician},
    {"bank", [](const TMainForm& f) { return Flow(f).bank->open != 0; }, &DrawBank},
    {"book", [](const TMainForm& f) { return Flow(f).book->open != 0; }, &DrawBook},
    {"paperdoll", [](const TMainForm& f) { return Flow(f).paperdoll->open != 0; }, &DrawPaperdoll},
    {"captcha", [](const TMainForm& f) { return Flow(f).captcha->open != 0; }, &DrawCaptcha},
    {"picture document", [](const TMainForm& f) { return Flow(f).visualDoc->open != 0; }, &DrawVisualDoc},
    {"hotkeys", [](const TMainForm& f) { return Flow(f).hotkeys->open != 0; }, &DrawHotkeys},
    {"trade", [](const TMainForm& f) { return Flow(f).trade->open != 0; }, &DrawTrade},
    {"amount box", [](const TMainForm& f) { return Boxes(f).amountBoxOpen != 0; }, &DrawAmountBox},
    {"message board", [](const TMainForm& f) { return Flow(f).msgBoard->open != 0; }, &DrawMsgBoard},
    {"friends and ignore", [](const TMainForm& f) { return Flow(f).social->open != 0; }, &DrawSocial},
    {"input form", [](const TMainForm& f) { return Boxes(f).inputFormOpen != 0; }, &DrawInputForm},
    {"input box", [](const TMainForm& f) { return Boxes(f).inputBoxOpen != 0; }, &DrawInputBox},
    {"large message box", [](const TMainForm& f) { return Boxes(f).largeBoxOpen != 0; }, &DrawLargeBox},
    {"message box", [](const TMainForm& f) { return Boxes(f).messageBoxOpen != 0; }, &DrawMessageBox},
};

}  // namespace

ViewportOverlays::StatusIconRow ViewportOverlays::PlaceStatusIcons(const StatusIconInputs& in) {
    StatusIconRow row;
    const auto place = [&row](int icon, int x) { row.icons[static_cast<size_t>(row.count++)] = {icon, x}; };
    int x = kFirstStatusIconX;
    int mapIcons = 0;
    if (in.boss) {
        place(kBossIcon, x);
        x += kIconStep;
        ++mapIcons;
    }
    if (in.mapType == kArenaMapType) {
        place(kArenaIcon, x);
        x += kIconStep;
        ++mapIcons;
    }
    if (in.mapAttribute == kZoneAttributeLow || in.mapAttribute == kZoneAttributeHigh) {
        place(kZoneIcon, x);
        x += kIconStep;
        ++mapIcons;
    }
    if (mapIcons >= 2) {
        if (in.minimapMode == kRadarMinimap && in.radarPosition == 0) x = kBesideRadarX;
        x += kGroupGap;
    } else if (in.shield && in.weapon) {
        x += kGroupGap;
    }
    if (in.shield) {
        place(kShieldIcon, x);
        x += kShieldStep;
    }
    if (in.weapon) place(kWeaponIcon, x);
    if (in.targetShown) place(kTargetIcon, kTargetIconX);
    return row;
}

ViewportOverlays::AmountKnob ViewportOverlays::PlaceAmountKnob(bool dragged, int slider,
                                                               const System::AnsiString& amountText, int maximum,
                                                               bool hovered) {
    if (dragged) return {kKnobHeldIcon, slider, slider};
    const int icon = hovered ? kKnobHeldIcon : kKnobIcon;
    if (amountText.IsEmpty()) return {icon, 0, 0};
    // A box of at most one item has no travel: dividing by maximum - 1 would
    // divide by zero (or move the knob backwards for a maximum of 0).
    if (maximum <= 1) return {icon, 0, 0};
    // In 64 bits: a typed amount near the 32-bit limit must not overflow.
    const int64_t n = amountText.ToIntDef(0);
    // A text beyond the maximum (pasted before the box caps it) stops at the
    // slider's end instead of running the knob off it.
    const auto offset = static_cast<int>(std::min<int64_t>((n - 1) * kSliderTravel / (maximum - 1), kSliderTravel));
    return {icon, offset < 0 ? 0 : offset, offset};
}

ViewportOverlays::ViewportOverlays(TMainForm& form, int shake, const WorldLayers::OwnPlayerSeen& own)
    : form_(form), shake_(shake), own_(own) {}

InterfaceController* ViewportOverlays::PanelOwner() const {
    return form_.AnimationController != nullptr ? form_.AnimationController->panelOwner : nullptr;
}

void ViewportOverlays::Draw() {
    DrawOwnPlayerAgain();
    DrawQuestMarkers();
    DrawTints();
    AgeCaches();
    DrawMinimap();
    DrawNameLabels();
    DrawStatusIcons();
    DrawHudOverlays();
    DrawPlayerMenu();
    DrawWindows();
    DrawStatusBars();
    DrawCornerButton();
    form_.presentRequest = 1;
}

// Translucent, so that the own character shows through the walls and
// objects in front of it.
void ViewportOverlays::DrawOwnPlayerAgain() {
    if (own_.index < 0 || form_.Players == nullptr) return;
    const std::vector<Players::Player>& list = form_.Players->list;
    if (static_cast<size_t>(own_.index) >= list.size()) return;
    form_.GfxController->spriteDrawer.DrawPlayer(list[static_cast<size_t>(own_.index)], true, shake_);
}

void ViewportOverlays::DrawQuestMarkers() { form_.GfxController->npcDrawer.DrawQuestMarkers(); }

// The four corners of the view toward red while health is low, and toward
// the flash's colour while a flash runs down.
void ViewportOverlays::DrawTints() {
    InterfaceController* panels = PanelOwner();
    if (panels == nullptr || panels->status == nullptr || form_.ExtBlts == nullptr) return;
    const StatusController& status = *panels->status;
    constexpr int kLowHealthColour = 0xAA0000;
    if (status.IsLowHealth())
        for (uint8_t corner = 1; corner <= 4; ++corner)
            form_.ExtBlts->TintScreen(form_.OffscreenSurface, corner, status.GetLowHealthAlpha(), kLowHealthColour);
    if (status.GetFlashAlpha() != 0)
        for (uint8_t corner = 1; corner <= 4; ++corner)
            form_.ExtBlts->TintScreen(form_.OffscreenSurface, corner, status.GetFlashAlpha(), status.GetFlashColor());
}

void ViewportOverlays::AgeCaches() {
    if (MorvaneAgeThisFrame()) RunCacheSteps(kAgeing, *form_.GfxController);
}

void ViewportOverlays::DrawMinimap() {
    InterfaceGraphics* hud = form_.GfxController->interfaceGraphics;
    if (hud == nullptr) return;
    if (hud->overlayMode == kFullMinimap) hud->DrawFullMinimap();
    if (hud->overlayMode == kRadarMinimap) hud->DrawMinimap();
}

void ViewportOverlays::DrawNameLabels() { form_.GfxController->spriteDrawer.DrawNameLabel(); }

void ViewportOverlays::DrawStatusIcons() {
    InterfaceGraphics* hud = form_.GfxController->interfaceGraphics;
    if (hud == nullptr || form_.ExtBlts == nullptr || form_.MapController == nullptr) return;
    StatusIconInputs in;
    in.boss = form_.MapController->HasBoss();
    in.mapType = form_.MapController->GetMapType();
    in.mapAttribute = form_.MapController->GetMapAttribute();
    in.minimapMode = hud->overlayMode;
    in.radarPosition = form_.Config != nullptr ? form_.Config->GetRadarPosition() : 0;
    in.shield = own_.shield;
    in.weapon = own_.weapon;
    if (InterfaceController* panels = PanelOwner(); panels != nullptr && panels->spells != nullptr)
        in.targetShown = panels->spells->IsTargetIconShown();
    const StatusIconRow row = PlaceStatusIcons(in);
    for (int i = 0; i < row.count; ++i) {
        const PlacedIcon& p = row.icons[static_cast<size_t>(i)];
        form_.ExtBlts->AlphaBlt(p.x, kStatusIconY, form_.OffscreenSurface, hud->statusIcons,
                                InterfaceGraphics::GetStatusIconRect(p.icon, false), kStatusIconAlpha);
    }
}

void ViewportOverlays::DrawHudOverlays() {
    // So that the status-bar step after the windows draws the bars over them.
    if (InterfaceController* panels = PanelOwner(); panels != nullptr && panels->bars != nullptr)
        panels->bars->MarkDirty();
    AnimationController* flow = form_.AnimationController;
    if (flow == nullptr) return;
    if (flow->popup != nullptr && flow->popup->visible != 0) flow->popup->Draw();
    if (flow->bossBars != nullptr && flow->bossBars->IsAnyVisible()) flow->bossBars->Draw();
    if (flow->notification != nullptr && flow->notification->IsVisible()) flow->notification->Draw();
}

// Its shadow first, half-blended, then the menu and the hovered row's
// highlight, all from the popup menu sheet. The menu's corner goes to the
// view blits as it is, so the menu lands 9 and 8 pixels off it on the
// screen: there the rows lie that the pointer picks its entries from.
// Taken as a screen point, every entry showed 8 pixels above its rows,
// and a press on an entry's upper half picked the one above.
void ViewportOverlays::DrawPlayerMenu() {
    if (form_.AnimationController == nullptr || form_.AnimationController->game == nullptr) return;
    const GameController& g = *form_.AnimationController->game;
    GameGraphics* view = form_.GfxController->gameGraphics;
    if (g.playerMenuOpen == 0 || view == nullptr) return;
    const int x = g.playerMenuX, y = g.playerMenuY;
    view->BlitClippedHalfBlend(x + 4, y + 4, view->popupMenu, GameGraphics::kPopupFrameLeftRect);
    view->BlitClipped(x, y, view->popupMenu, GameGraphics::kPopupFrameRightRect);
    if (g.playerMenuRow >= 0)
        view->BlitClipped(x + 13, y + 9 + 15 * g.playerMenuRow, view->popupMenu,
                          GameGraphics::GetPopupItemRect(g.playerMenuRow));
}

void ViewportOverlays::DrawWindows() {
    if (form_.AnimationController == nullptr || form_.AnimationController->game == nullptr) return;
    for (const WindowRow& w : kWindows)
        if (w.draw != nullptr && w.open(form_)) w.draw(form_);
}

void ViewportOverlays::DrawStatusBars() {
    InterfaceController* panels = PanelOwner();
    if (panels == nullptr || panels->bars == nullptr || !panels->bars->TestAndClearDirty()) return;
    InterfaceGraphics* hud = form_.GfxController->interfaceGraphics;
    if (hud == nullptr) return;
    hud->DrawStatusBars(*panels->bars);
    if (panels->status != nullptr) hud->DrawStatusBarText(*panels->bars, *panels->status);
}

void ViewportOverlays::DrawCornerButton() {
    if (InterfaceGraphics* hud = form_.GfxController->interfaceGraphics; hud != nullptr) hud->DrawCornerButton();
}
