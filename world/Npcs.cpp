/*
 * Keeps the NPCs as a list sorted by row and then column, and carries them through walks, attacks,
 * effects, bars, damage numbers, balloons and death. Calls such as StartWalk and ShowDamage leave
 * a request in the entry; the next Animate turns it into a running state, counts it on, sorts
 * again after walks and then finds the hovered NPC. KillNpc only marks an entry, which
 * RemoveExpiredNpcs takes out later. Sprite anchor, hit test and balloon share
 * GetAnimatedPosition, so they shift together. Each entry's balloon is deleted by hand wherever
 * the entry goes.
 */
#include "world/Npcs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "world/Balloon.h"
#include "world/GfxController.h"
#include "world/MagicMapper.h"
#include "world/MapController.h"
#include "world/NpcGraphics.h"
#include "world/NpcPlacementTable.h"
#include "world/NpcResource.h"
#include "world/Players.h"
#include "world/Saturated.h"
#include "world/SoundMapper.h"
#include "world/ViewProjection.h"

using System::AnsiString;

namespace {

constexpr int16_t kLiftedY = 12;
constexpr short kDeathSteps = 9;
constexpr int kDamageSteps = 8;
constexpr int kAttackSound = 10;
// A live NPC leaves the view this many steps from the centre, further
// towards the lower right where the view reaches further.
constexpr int kViewReachLowerRight = 16;
constexpr int kViewReach = 13;
// Walk frames run 0 to 3, which GetSpriteFrame maps to sheet frames 2 to 5.
constexpr int kWalkLastFrame = 3;
constexpr int kAttackLastFrame = 3;

void ShowNameLabel(const AnsiString& text, int colour, int element) {
    if (MainForm != nullptr && MainForm->GfxController != nullptr)
        MainForm->GfxController->spriteDrawer.ShowNameLabel(text, colour, element);
}

void RequestViewportRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

// The data record of an NPC id; none for an id of 0 or less, which would
// otherwise read the first record.
const NpcValue* DataRecord(int npcId) {
    if (npcId < 1 || MainForm == nullptr || MainForm->NpcValues == nullptr) return nullptr;
    // Ids count from 1 and records from 0, so id 1 reads record 0.
    return MainForm->NpcValues->GetNpc(npcId - 1);
}

// Lets an Npc, which holds no table, reach the collection's one through MainForm. Without a
// collection it gives the same default as GetPlacement for a graphic that has no row.
NpcPlacement PlacementOf(int graphic) {
    if (MainForm != nullptr && MainForm->Npcs != nullptr) return MainForm->Npcs->GetPlacement(graphic);
    NpcPlacement none;
    if (graphic >= Npcs::kLiftedFrom) none.y = kLiftedY;
    return none;
}

// The loaded sheets of a graphic, marked as drawn; none while they load.
const NpcResource* LoadedSheets(int graphic) {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return nullptr;
    NpcWrapper* entry = MainForm->GfxController->npcGraphics.GetGraphic(graphic);
    if (entry == nullptr || !entry->resource) return nullptr;
    return entry->resource.get();
}

// Row first, then column: x 5, y 3 comes before x 1, y 4. Two NPCs on one cell are equal, neither
// before the other, as lower_bound and stable_sort require of a strict order.
bool Before(const Npcs::Npc& a, const Npcs::Npc& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

// The reader of one placement row: whitespace is skipped before every
// item, as the table's hand-edited files may pad their columns.
class RowReader {
public:
    explicit RowReader(std::string_view line) : line_(line) {}

    // Reads an optional sign and at least one digit. On failure value is untouched and only the
    // leading whitespace has been consumed.
    bool Integer(long long& value) {
        SkipSpace();
        std::size_t at = at_;
        bool negative = false;
        if (at < line_.size() && (line_[at] == '-' || line_[at] == '+')) negative = line_[at++] == '-';
        const std::size_t digits = at;
        long long v = 0;
        // Saturates: a value that large fails every range but attack_y's,
        // which only has to be an integer.
        constexpr long long kCap = std::numeric_limits<long long>::max() / 10 - 9;
        while (at < line_.size() && std::isdigit(static_cast<unsigned char>(line_[at])) != 0) {
            // Below the cap, v * 10 + 9 still fits a long long. Digits beyond it are dropped but
            // still stepped over, so the comma after an overlong number is found.
            if (v < kCap) v = v * 10 + (line_[at] - '0');
            ++at;
        }
        if (at == digits) return false;
        at_ = at;
        value = negative ? -v : v;
        return true;
    }

    bool Comma() {
        SkipSpace();
        if (at_ >= line_.size()) return false;
        return line_[at_++] == ',';
    }

private:
    void SkipSpace() {
        while (at_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[at_])) != 0) ++at_;
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

constexpr int kColumns = 8;

// Nothing is written to graphic or placement until all eight columns are read and in range, so a
// bad row has no partial effect. Text after the eighth number is ignored, which lets a carriage
// return at the line's end pass.
bool ParseRow(std::string_view line, int& graphic, NpcPlacement& placement) {
    RowReader row(line);
    long long v[kColumns] = {};
    for (int i = 0; i < kColumns; ++i) {
        if (i > 0 && !row.Comma()) return false;
        if (!row.Integer(v[i])) return false;
    }
    const auto within = [](long long value, long long low, long long high) { return value >= low && value <= high; };
    constexpr long long kLow = std::numeric_limits<int16_t>::min();
    constexpr long long kHigh = std::numeric_limits<int16_t>::max();
    if (!within(v[0], Npcs::kFirstGraphic, Npcs::kLastGraphic)) return false;
    if (!within(v[1], kLow, kHigh) || !within(v[2], kLow, kHigh) || !within(v[3], kLow, kHigh)) return false;
    if (!within(v[6], 0, kHigh) || !within(v[5], 0, 1) || !within(v[7], 0, 1)) return false;
    graphic = static_cast<int>(v[0]);
    placement.x = static_cast<int16_t>(v[1]);
    placement.y = static_cast<int16_t>(v[2]);
    placement.attack_x = static_cast<int16_t>(v[3]);
    // Column 5, attack_y, moves nothing: the lunge is horizontal only.
    placement.animated_idle = v[5] == 1;
    placement.label_height = static_cast<int16_t>(v[6]);
    placement.transparent = v[7] == 1;
    return true;
}

// Counts characters, so a minus sign would count as a digit; ShowDamage calls it only for amounts
// of 0 or more.
int DecimalDigits(int amount) { return static_cast<int>(std::to_string(amount).size()); }

}  // namespace

// ---- one NPC ---------------------------------------------------------------

void Npcs::Npc::ShowBalloon(const AnsiString& speaker, const AnsiString& text, int kind) {
    // A balloon is still up, so the text waits in the queue; ShowNextBalloon brings it out. The
    // speaker is not queued, as waiting texts are shown under the NPC's own name.
    if (balloonTimer > 0) {
        // A seventh waiting balloon is dropped.
        if (queuedCount >= kQueuedBalloons) return;
        queuedTexts[queuedCount] = text;
        queuedKinds[queuedCount] = kind;
        ++queuedCount;
        return;
    }
    delete balloon;
    balloon = new ::Balloon(speaker, text, kind);
    // A text of 30 characters gets 10 + 24 = 34 steps. AnimateOne moves on once the timer drops
    // below 2, which here is on the 33rd step.
    balloonTimer = static_cast<short>(text.Length() / 3 + 24);
    balloonShown = true;
    redraw = 1;
}

void Npcs::Npc::FreeBalloon() {
    balloonShown = false;
    balloonTimer = 0;
    delete balloon;
    balloon = nullptr;
    redraw = 1;
}

void Npcs::Npc::ShowNextBalloon() {
    // This must come first: it sets the timer to 0, without which ShowBalloon below would queue
    // the text again instead of showing it.
    FreeBalloon();
    if (queuedCount <= 0) return;
    // Copied out before the shift, which overwrites slot 0.
    const AnsiString text = queuedTexts[0];
    const int kind = queuedKinds[0];
    for (int i = 1; i < queuedCount; ++i) {
        queuedTexts[i - 1] = queuedTexts[i];
        queuedKinds[i - 1] = queuedKinds[i];
    }
    --queuedCount;
    queuedTexts[queuedCount] = AnsiString();
    queuedKinds[queuedCount] = 0;
    ShowBalloon(name, text, kind);
}

void Npcs::Npc::DrawBalloon() const {
    if (balloon == nullptr) return;
    const int labelHeight =
        MainForm != nullptr && MainForm->Npcs != nullptr ? MainForm->Npcs->GetLabelHeight(graphic) : 0;
    const int w = balloon->width, h = balloon->height;
    const ViewProjection view = ViewProjection::Now();
    // Half the width is taken off to centre the balloon, and the label height lifts it further.
    // Passing through GetAnimatedPosition keeps it with the NPC during a walk or lunge.
    const auto [bx, by] = GetAnimatedPosition(view.ShakenX(x, y, -w / 2 + 302), view.Y(x, y, -h - labelHeight + 112));
    balloon->Draw(bx, by);
}

int Npcs::Npc::GetSpriteFrame() const {
    // An attack takes precedence over a walk: sheet frame 6 for the wind-up step, then 7. Standing
    // uses 0 and 1.
    if (attacking) return attackFrame <= 0 ? 6 : 7;
    // The frame is -1 only between a walk's start and its first step.
    if (walking) return std::clamp(walkFrame.frames, 0, kWalkLastFrame) + 2;
    return idleCounter >= 2 ? 1 : 0;
}

std::pair<int, int> Npcs::Npc::GetAnimatedPosition(int px, int py) const {
    if (attacking) {
        // The lunge shows only on frames 1 to 3, towards the right for directions 0 and 1 and
        // towards the left otherwise when attack_x is positive.
        if (attackFrame >= 1 && attackFrame <= kAttackLastFrame) {
            const int lunge = PlacementOf(graphic).attack_x;
            px += direction <= 1 ? lunge : -lunge;
        }
        return {px, py};
    }
    if (walking && walkFrame.frames >= 0 && walkFrame.frames <= kWalkLastFrame) {
        // 8 (3 - f) across and 4 (3 - f) along, drawn smoothly between steps.
        const int across = 24 - walkFrame.Times(8);
        const int along = 12 - walkFrame.Times(4);
        px += walkDirection <= 1 ? across : -across;
        py += walkDirection == 1 || walkDirection == 2 ? along : -along;
    }
    return {px, py};
}

std::pair<int, int> Npcs::Npc::GetSpriteAnchor(int px, int py) const {
    const NpcPlacement p = PlacementOf(graphic);
    px += direction <= 1 ? p.x : -p.x;
    py -= p.y;
    return GetAnimatedPosition(px, py);
}

bool Npcs::Npc::HitTest(int mx, int my) const {
    if (dying) return false;
    const NpcResource* sheets = LoadedSheets(graphic);
    if (sheets == nullptr) return false;
    const int f = GetSpriteFrame();
    const morvane::gfx::Rect b = sheets->GetVisibleBounds(f, IsFrontFacing(), IsMirrored());
    const ViewProjection view = ViewProjection::Now();
    const auto [ax, ay] = GetSpriteAnchor(view.X(x, y, 310), view.Y(x, y, 173));
    // The cell is centred on the anchor. For a mirrored sprite an odd width rounds the other way:
    // a cell 41 wide starts 20 left of the anchor, or 21 when mirrored.
    const int left = ax + static_cast<int>(view.shake) - (sheets->cellWidth + (IsMirrored() ? 1 : 0)) / 2;
    const int top = ay - sheets->cellHeight;
    // Right and bottom are exclusive, so a frame with empty bounds cannot be hit.
    return left + b.left <= mx && mx < left + b.right && top + b.top <= my && my < top + b.bottom;
}

// ---- the collection --------------------------------------------------------

Npcs::Npcs(char preloadGraphics) : preloadGraphics(static_cast<unsigned char>(preloadGraphics)) {
    // The built-in rows go in first, so rows of the placement file replace them graphic by
    // graphic. Graphics the file leaves out, or gives in a bad row, keep the built-in values.
    ReadPlacementTable(kBuiltInNpcPlacements);
    std::ifstream file(kPlacementFile, std::ios::binary);
    if (!file) return;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ReadPlacementTable(text);
}

Npcs::~Npcs() { Clear(); }

void Npcs::ReadPlacementTable(std::string_view text) {
    // Starting at the first line break skips the heading line; a text without a line break yields
    // no rows. When a graphic appears twice, its last valid row wins.
    std::size_t at = text.find('\n');
    while (at != std::string_view::npos && at < text.size()) {
        const std::size_t start = at + 1;
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int graphic = 0;
        NpcPlacement placement;
        if (ParseRow(line, graphic, placement)) placements[graphic] = placement;
        at = end;
    }
}

NpcPlacement Npcs::GetPlacement(int graphic) const {
    const auto found = placements.find(graphic);
    if (found != placements.end()) return found->second;
    NpcPlacement none;
    if (graphic >= kLiftedFrom) none.y = kLiftedY;
    return none;
}

int Npcs::GetLabelHeight(int graphic) const {
    const auto found = placements.find(graphic);
    // A row's height counts as given, except that 0 on a lifted graphic means the height is to be
    // measured from its sheets.
    if (found != placements.end() && (graphic < kLiftedFrom || found->second.label_height != 0))
        return found->second.label_height;
    if (graphic < kLiftedFrom) return 0;
    const int lift = found != placements.end() ? found->second.y : kLiftedY;
    const NpcResource* sheets = LoadedSheets(graphic);
    if (sheets == nullptr) return 0;
    const int top =
        std::min(sheets->GetVisibleBounds(0, true, false).top, sheets->GetVisibleBounds(0, false, false).top);
    // Measured from the higher of the two standing frames. With a lift of 12, a cell 80 high and a
    // top at 20 this gives 12 - 34 + 80 - 20 = 38. Until the sheets are loaded the height is 0.
    return std::max(0, lift - 34 + sheets->cellHeight - top);
}

void Npcs::AddNpc(int index, int npcId, int graphic, AnsiString name, int x, int y, int direction) {
    if (graphic < kFirstGraphic || graphic > kLastGraphic) return;
    // An index already listed is revived in place, so no index is listed twice. Its running
    // actions are dropped, and the list is sorted again only if the position changed.
    if (Npc* n = Find(index)) {
        n->dying = false;
        n->killedByHit = 0;
        n->walkRequested = n->walking = false;
        n->attackRequested = n->attacking = false;
        n->effectStarting = n->effectPlaying = false;
        n->barShown = n->barRequested = false;
        // A damage number still shown goes at the next step.
        n->damageTimer = 0;
        n->barTimer = 0;
        n->graphic = graphic;
        n->name = std::move(name);
        n->direction = direction;
        if (n->x != x || n->y != y) {
            n->x = x;
            n->y = y;
            SortByPosition();
        }
        return;
    }
    Npc npc;
    npc.index = index;
    npc.npcId = npcId;
    npc.graphic = graphic;
    npc.name = std::move(name);
    npc.x = x;
    npc.y = y;
    npc.direction = direction;
    // Before any NPC on the same cell, after every one drawn earlier.
    const auto at = std::lower_bound(list.begin(), list.end(), npc, Before);
    // Inserting can move the other entries, so pointers obtained from Find or FindAt must not be
    // kept across it.
    list.insert(at, std::move(npc));
}

void Npcs::Clear() {
    for (Npc& n : list) {
        delete n.balloon;
        n.balloon = nullptr;
    }
    list.clear();
    npcHovered = false;
}

void Npcs::Erase(size_t at) {
    delete list[at].balloon;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

void Npcs::RemoveExpiredNpcs() {
    if (MainForm == nullptr || MainForm->MapController == nullptr) return;
    const int cx = MainForm->MapController->GetCenterX();
    const int cy = MainForm->MapController->GetCenterY();
    for (size_t i = 0; i < list.size();) {
        Npc& n = list[i];
        bool expired;
        if (n.dying) {
            // AnimateOne lowers this same counter, so its steps also bring the removal nearer. A
            // dying NPC is not tested for distance.
            --n.deathTimer;
            expired = n.deathTimer <= 0;
        } else {
            // With the centre at 50, 50 an NPC at 58, 57 is 15 steps away and stays, since both
            // coordinates lie beyond the centre; one at 58, 43 is also 15 away but goes, as its
            // limit is 13.
            const int reach = n.x > cx && n.y > cy ? kViewReachLowerRight : kViewReach;
            expired = std::llabs(std::int64_t{n.x} - cx) + std::llabs(std::int64_t{n.y} - cy) >= reach;
        }
        if (expired)
            Erase(i);
        else
            ++i;
    }
}

Npcs::Npc Npcs::GetNpc(int listIndex) const {
    if (listIndex < 0 || listIndex >= GetCount()) {
        // A list position out of range gives a blank NPC, recognisable by its index of -1.
        Npc none;
        none.index = -1;
        return none;
    }
    return list[static_cast<size_t>(listIndex)];
}

int Npcs::GetNpcId(int index) const {
    // A dying NPC still answers here, unlike in HasNpc, because Find does not look at dying.
    const Npc* n = Find(index);
    return n != nullptr ? n->npcId : -1;
}

bool Npcs::HasNpc(int index) const {
    for (const Npc& n : list)
        if (n.index == index && !n.dying) return true;
    return false;
}

bool Npcs::HasNpcAt(int x, int y) const {
    for (const Npc& n : list)
        if (n.x == x && n.y == y && !n.dying) return true;
    return false;
}

// Takes one flag per call: with three NPCs flagged, three calls return true and the fourth false.
bool Npcs::ConsumeRedraw() {
    for (Npc& n : list) {
        if (n.redraw == 0) continue;
        n.redraw = 0;
        return true;
    }
    return false;
}

const Npcs::Npc* Npcs::FindAt(int mx, int my) const {
    const int cursorX = MainForm != nullptr && MainForm->MapController ? MainForm->MapController->GetCursorX() : -1;
    const int cursorY = MainForm != nullptr && MainForm->MapController ? MainForm->MapController->GetCursorY() : -1;
    const Npc* onCursor = nullptr;
    // Walks the list backwards so that of overlapping sprites the one latest in the order wins. A
    // sprite under the mouse beats any NPC that merely stands on the cursor's cell, which is
    // returned only when the whole list has no hit.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->dying || DataRecord(it->npcId) == nullptr) continue;
        if (it->HitTest(mx, my)) return &*it;
        if (onCursor == nullptr && it->x == cursorX && it->y == cursorY) onCursor = &*it;
    }
    return onCursor;
}

void Npcs::SetMousePosition(int x, int y) {
    mouseX = x;
    mouseY = y;
    moves.Hear(x, y);
}

Npcs::Npc* Npcs::Find(int index) {
    for (Npc& n : list)
        if (n.index == index) return &n;
    return nullptr;
}

const Npcs::Npc* Npcs::Find(int index) const {
    for (const Npc& n : list)
        if (n.index == index) return &n;
    return nullptr;
}

void Npcs::StartWalk(int index, int x, int y, int direction) {
    Npc* n = Find(index);
    if (n == nullptr) return;
    // The position stays as it is until AnimateOne takes the request, so the list remains sorted
    // in between. A second request before then replaces the first.
    n->walkRequested = true;
    n->targetX = x;
    n->targetY = y;
    n->targetWalkDirection = direction;
    n->targetDirection = direction;
}

void Npcs::StartAttack(int index, int direction) {
    Npc* n = Find(index);
    if (n == nullptr) return;
    n->attackRequested = true;
    n->direction = direction;
}

void Npcs::StartEffect(int index, int effect) {
    Npc* n = Find(index);
    if (n == nullptr || effect < 0 || effect >= MagicMapper::kEffects) return;
    n->effectStarting = true;
    n->effectPlaying = false;
    n->effect = effect;
    n->effectFrame = 0;
    for (int layer = 0; layer < MagicMapper::kLayers; ++layer)
        n->effectLayers[layer] = MagicMapper::HasLayer(effect, layer);
    // AnimateOne still advances from this frame before it ends the loop. With 10 frames the value
    // is 8, and the effect runs up to frame 9, then returns to 0.
    n->effectLastFrame = MagicMapper::GetFrameCount(effect) - 2;
    n->effectLoopsLeft = MagicMapper::GetLoopCount(effect);
}

void Npcs::KillNpc(int index, int killer) {
    Npc* n = Find(index);
    if (n == nullptr) return;
    // The mark is only ever set here; AddNpc clears it when the index is used again. Killing a
    // dying NPC restarts its timer.
    if (killer > 0) n->killedByHit = 1;
    n->dying = true;
    n->deathTimer = kDeathSteps;
}

void Npcs::KillNpcsById(int npcId) {
    for (Npc& n : list) {
        if (n.npcId != npcId) continue;
        n.dying = true;
        n.deathTimer = kDeathSteps;
    }
}

void Npcs::ShowDamage(int index, int amount, int kind) {
    Npc* n = Find(index);
    if (n == nullptr) return;
    // A negative amount leaves the digit count from before.
    if (amount >= 0) n->damageDigits = DecimalDigits(amount);
    n->damageShown = false;
    n->damageRequested = true;
    n->damageTimer = kDamageSteps;
    n->damageAmount = amount;
    n->damageKind = static_cast<unsigned char>(kind);
}

void Npcs::ShowHealthBar(int index, int percent, int duration) { ShowBar(index, 0, percent, duration); }

void Npcs::ShowBar(int index, int kind, int percent, int duration) {
    Npc* n = Find(index);
    if (n == nullptr) return;
    n->barShown = false;
    n->barRequested = true;
    n->barKind = static_cast<unsigned char>(kind);
    n->barTimer = duration;
    // Only kinds 0 to 2 have a fill to set. A duration of 0 or less hides the bar, since
    // AnimateOne shows it only for a positive timer.
    if (kind >= 0 && kind <= 2) n->barFill[kind] = Players::BarFill(percent);
}

void Npcs::ShowBalloon(int index, const AnsiString& text) {
    if (MainForm == nullptr || MainForm->Config == nullptr || !MainForm->Config->GetShowBalloons()) return;
    Npc* n = Find(index);
    if (n == nullptr) return;
    n->ShowBalloon(n->name, text, MainForm->Config->GetNpcColor());
}

// Each request is taken just before its state is advanced, so a new action makes its first step in
// the same call. walked is set when a position changed; the caller must then sort, as doing it
// here would move entries under its loop.
void Npcs::AnimateOne(Npc& n, bool& walked) {
    if (PlacementOf(n.graphic).animated_idle) {
        // 1, 2, 3, 255, 0, 1 ...: frame 0 for two steps, frame 1 for three.
        ++n.idleCounter;
        if (n.idleCounter >= 4) n.idleCounter = 255;
        if (n.idleCounter == 0 || n.idleCounter == 2) n.redraw = 1;
    }
    if (n.effectStarting) {
        n.effectStarting = false;
        n.effectPlaying = true;
        n.effectFrame = 0;
        const int volume =
            MainForm != nullptr && MainForm->SfxController != nullptr
                ? MainForm->SfxController->GetDistanceVolume(Saturated::To<int16_t>(n.x), Saturated::To<int16_t>(n.y))
                : 0;
        SoundMapper::PlayEffectSound(n.effect, volume);
    }
    if (n.effectPlaying) {
        if (n.effectFrame > n.effectLastFrame) {
            --n.effectLoopsLeft;
            n.effectFrame = 0;
            if (n.effectLoopsLeft < 1) n.effectPlaying = false;
        } else {
            ++n.effectFrame;
        }
        n.redraw = 1;
    }
    if (n.walkRequested) {
        n.walkRequested = false;
        n.walking = true;
        n.x = n.targetX;
        n.y = n.targetY;
        n.walkDirection = n.targetWalkDirection;
        n.direction = n.targetDirection;
        n.walkFrame.smooth = true;
        // The block below raises this to 0 at once. The walk shows frames 0 to 3 on four steps and
        // ends on the fifth.
        n.walkFrame.frames = -1;
        walked = true;
    }
    if (n.walking) {
        if (n.walkFrame.frames < kWalkLastFrame) {
            ++n.walkFrame.frames;
        } else {
            n.walking = false;
            n.walkFrame.frames = 0;
            n.walkFrame.smooth = false;
        }
        n.redraw = 1;
    }
    if (n.attackRequested) {
        n.attackRequested = false;
        n.attacking = true;
        n.attackDirection = n.direction;
        n.attackFrame = -1;
    }
    if (n.attacking) {
        if (n.attackFrame < kAttackLastFrame) {
            // Sounds on the second step, as the frame goes from 0 to 1 and the lunge begins.
            if (n.attackFrame == 0 && MainForm != nullptr && MainForm->SfxController != nullptr)
                MainForm->SfxController->PlaySfx(kAttackSound);
            ++n.attackFrame;
        } else {
            n.attacking = false;
            n.attackFrame = 0;
        }
        n.redraw = 1;
    }
    if (n.barRequested) {
        n.barRequested = false;
        if (n.barTimer > 0) {
            n.barShown = true;
            n.redraw = 1;
        }
    }
    // The step that shows the bar counts too, so a duration of 5 hides it on the fifth step.
    if (n.barShown && --n.barTimer <= 0) {
        n.barShown = false;
        n.redraw = 1;
    }
    if (n.damageRequested) {
        n.damageRequested = false;
        if (n.damageTimer > 0) n.damageShown = true;
    }
    if (n.damageShown) {
        n.redraw = 1;
        // From 8 the number stays up for seven steps and goes on the eighth.
        if (--n.damageTimer <= 0) n.damageShown = false;
    }
    if (n.dying) {
        --n.deathTimer;
        RequestViewportRedraw();
    }
    if (n.balloonShown) {
        --n.balloonTimer;
        if (n.balloonTimer < 2) n.ShowNextBalloon();
    }
}

void Npcs::Animate() {
    bool walked = false;
    for (Npc& n : list) AnimateOne(n, walked);
    // Sorting waits for the loop to end and precedes UpdateHover, which relies on the order and
    // holds a pointer into the list.
    if (walked) SortByPosition();
    UpdateHover();
}

void Npcs::SortByPosition() {
    if (list.size() < 2) return;
    // A stable sort keeps NPCs sharing a cell in their existing order, so they do not swap places
    // from step to step.
    std::stable_sort(list.begin(), list.end(), Before);
}

void Npcs::UpdateHover() {
    const bool playerHolds = MainForm != nullptr && MainForm->Players != nullptr && MainForm->Players->playerHovered;
    // A hovered player takes the mouse, and then no NPC counts as hovered.
    const Npc* hovered = playerHolds ? nullptr : FindAt(mouseX, mouseY);
    const bool icons = MainForm != nullptr && MainForm->Config != nullptr && MainForm->Config->GetElementalIcons();
    for (Npc& n : list) {
        const bool isHovered = &n == hovered;
        // Only a change does anything: the label is shown once when the mouse arrives, and both
        // arriving and leaving ask for a viewport redraw.
        if (n.hoverLabelShown == isHovered) continue;
        n.hoverLabelShown = isHovered;
        RequestViewportRedraw();
        if (!isHovered) continue;
        if (const NpcValue* record = DataRecord(n.npcId)) {
            // The data record carries no element of its own, so the label
            // goes without an icon.
            constexpr int kNoElement = 0;
            ShowNameLabel(record->name, 0, icons ? kNoElement : 0);
        }
    }
    npcHovered = hovered != nullptr;
}
