// The status panel's values and the numbers under the HUD bars.

#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/pub/ClassValues.h"
#include "interface/GameBars.h"
#include "interface/InterfaceGraphics.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "world/Fonts.h"

using System::AnsiString;

namespace {

constexpr int kStatColumnX = 153, kMiddleColumnX = 261, kNameColumnX = 382, kRightColumnX = 482, kLevelX = 554;
constexpr int kFirstRowY = 338, kRowStep = 18;
constexpr int kBarTextY = 14;
// One x for each bar, in the order of the texts array in DrawStatusBarText: health, mana, stamina,
// experience. Both arrays share one index, so they must change together.
constexpr int kBarTextX[GameBars::kBarCount] = {104, 213, 324, 433};

// Row 0 lies at 338 and row 5 at 338 + 18 * 5 = 428.
int RowY(int row) { return kFirstRowY + kRowStep * row; }

// The text drawer set for a panel or bar text, or null when it cannot draw.
::Fonts* BeginText(uint32_t FileThemes::*colour) {
    // BeginOffscreen is tried last, once the pointers are known to be set. A caller that gets null
    // must not draw, and one that gets an object must call End when it is done.
    if (MainForm == nullptr || MainForm->Fonts == nullptr || !MainForm->Fonts->BeginOffscreen()) return nullptr;
    ::Fonts* fonts = MainForm->Fonts;
    // Face, size and colour are state of the shared Fonts object, so they are set again for each
    // panel in case another drawer changed them.
    fonts->face = 1;
    fonts->size = 8;
    fonts->colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->*colour : 0xFFFFFF;
    return fonts;
}

void Draw(::Fonts& fonts, int x, int y, const AnsiString& text) {
    fonts.DrawString(static_cast<short>(x), static_cast<short>(y), text);
}

AnsiString Pair(long long value, const char* between, long long other) {
    return AnsiString(value) + between + AnsiString(other);
}

// Class ids start at 1 and records at 0, so id 1 reads record 0. An id of 0, or one above Count,
// gives an empty name. MainForm is used without a check, so a caller must have passed BeginText
// first.
AnsiString ClassName(int classId) {
    ClassValues* classes = MainForm->ClassValues;
    if (classes == nullptr || classId <= 0 || classId > classes->Count()) return AnsiString();
    const ClassValue* record = classes->GetRecord(classId - 1);
    return record != nullptr ? Client::Capitalize(record->name) : AnsiString();
}

}  // namespace

void InterfaceGraphics::DrawStatusValues(const StatusController& s) {
    ::Fonts* fonts = BeginText(&FileThemes::PANEL);
    if (fonts == nullptr) return;
    for (int i = 0; i < 6; ++i) Draw(*fonts, kStatColumnX, RowY(i), AnsiString(s.stats[i]));
    Draw(*fonts, kMiddleColumnX, RowY(0), Pair(s.health, " / ", s.maxHealth));
    Draw(*fonts, kMiddleColumnX, RowY(1), Pair(s.mana, " / ", s.maxMana));
    Draw(*fonts, kMiddleColumnX, RowY(2), Pair(s.rangeLow, "-", s.rangeHigh));
    Draw(*fonts, kMiddleColumnX, RowY(3), AnsiString(s.middleRow4));
    Draw(*fonts, kMiddleColumnX, RowY(4), AnsiString(s.middleRow5));
    Draw(*fonts, kMiddleColumnX, RowY(5), AnsiString(s.middleRow6));
    Draw(*fonts, kNameColumnX, RowY(0), Client::Capitalize(s.name));
    Draw(*fonts, kNameColumnX, RowY(1), Client::Capitalize(s.title));
    // The tag needs both guild membership and a guild name; otherwise this cell stays empty.
    if (s.IsInGuild() && !s.guildName.IsEmpty()) Draw(*fonts, kNameColumnX, RowY(2), s.guildTag.Trim().UpperCase());
    if (const AnsiString name = ClassName(s.classId); !name.IsEmpty()) Draw(*fonts, kRightColumnX, RowY(2), name);
    Draw(*fonts, kNameColumnX, RowY(3), AnsiString(s.statPoints));
    Draw(*fonts, kRightColumnX, RowY(3), AnsiString(s.gold));
    Draw(*fonts, kNameColumnX, RowY(4), AnsiString(s.skillPoints));
    Draw(*fonts, kRightColumnX, RowY(4), AnsiString(static_cast<long long>(s.experienceToNext)));
    Draw(*fonts, kNameColumnX, RowY(5), Pair(s.weight, " / ", s.maxWeight));
    Draw(*fonts, kRightColumnX, RowY(5), StatusController::AlignmentName(s.karma));
    Draw(*fonts, kLevelX, RowY(0), AnsiString(s.level));
    // Closes what BeginOffscreen opened; a new early return after BeginText would have to do the
    // same.
    fonts->End();
}

void InterfaceGraphics::DrawStatusBarText(const GameBars& bars, const StatusController& s) {
    ::Fonts* fonts = BeginText(&FileThemes::TOPBAR);
    if (fonts == nullptr) return;
    const AnsiString texts[GameBars::kBarCount] = {
        Pair(s.health, "/", s.maxHealth),
        Pair(s.mana, "/", s.maxMana),
        Pair(s.stamina, "/", s.maxStamina),
        AnsiString(static_cast<long long>(s.experienceToNext)),
    };
    // A hidden bar text is skipped here, although its string has been built above.
    for (int bar = 0; bar < GameBars::kBarCount; ++bar)
        if (bars.IsTextShown(bar)) Draw(*fonts, kBarTextX[bar], kBarTextY, texts[bar]);
    fonts->End();
}
