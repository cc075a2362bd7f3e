/*
 * Turns the text of a steps script into a list of timed key, mouse, shot and close items for later
 * playback. ParseSteps cuts the text into lines, ParseLine picks the command of each, and a Script
 * object appends the items against a running clock. Steps start where the clock stands, and those
 * that take time move it past their last item, so the list comes out sorted. The first malformed
 * line throws, and nothing parsed before it is returned.
 */
#include "runtime/host/ParseSteps.h"

#include <stdexcept>
#include <string_view>

#include "runtime/host/KeyCodes.h"

namespace morvane::host {

namespace {

constexpr int kLeftShiftScancode = 225;
// Key changes are spaced so that the game's 6 ms keyboard poll sees each one.
constexpr uint64_t kKeyStepMs = 40;

struct NamedKey {
    std::string_view name;
    int scancode;
};

constexpr NamedKey kNames[] = {
    {"Tab", 43},  {"Enter", 40}, {"Escape", 41}, {"Space", 44}, {"Backspace", 42}, {"Up", 82},  {"Down", 81},
    {"Left", 80}, {"Right", 79}, {"F1", 58},     {"F2", 59},    {"F3", 60},        {"F4", 61},  {"F5", 62},
    {"F6", 63},   {"F7", 64},    {"F8", 65},     {"F9", 66},    {"F10", 67},       {"F11", 68}, {"F12", 69},
};

struct Symbol {
    char character;
    int scancode;
    bool shift;
};

// A US layout; characters missing here have no key the game can be sent.
constexpr Symbol kSymbols[] = {
    {' ', 44, false}, {'~', 53, true},  {'-', 45, false}, {'_', 45, true},   {'=', 46, false}, {'+', 46, true},
    {'[', 47, false}, {']', 48, false}, {';', 51, false}, {':', 51, true},   {',', 54, false}, {'/', 56, false},
    {'!', 30, true},  {'@', 31, true},  {'#', 32, true},  {'$', 33, true},   {'%', 34, true},  {'&', 36, true},
    {'*', 37, true},  {'(', 38, true},  {')', 39, true},  {'\'', 52, false}, {'.', 55, false}, {'?', 56, true},
};

constexpr std::string_view kNotAStep = "MORVANE_STEPS: not a step: ";
constexpr std::string_view kNotANumber = "MORVANE_STEPS: not a number in: ";
constexpr std::string_view kNoKeyTypes = "MORVANE_STEPS: a character no key types: ";
constexpr std::string_view kUnknownKey = "MORVANE_STEPS: an unknown key: ";
constexpr std::string_view kClickNeedsXY = "MORVANE_STEPS: click needs X,Y: ";
constexpr std::string_view kBadShotName = "MORVANE_STEPS: a shot is named with letters, digits, - and _: ";

[[noreturn]] void Fail(std::string_view message, std::string_view line) {
    throw std::runtime_error(std::string(message) + std::string(line));
}

// 1 to 9 decimal digits and nothing else.
bool ReadNumber(std::string_view text, uint64_t& value) {
    // Nine digits at most keep the value at or below 999999999, so it cannot overflow here and
    // still fits an int when click casts it.
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// The name becomes part of a file path, so dots and slashes are refused: the shot stays in the
// shots folder and its only extension is the .bmp added later.
bool IsShotName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Strips '\r' too, so files with Windows line ends parse alike. Trailing blanks also go, which
// means a type line cannot end in a space that gets typed.
std::string_view Trim(std::string_view line) {
    while (!line.empty() && (line.back() == '\t' || line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// Invariant between calls: no item already added is later than clock_, so appending at clock_ or
// after keeps the list sorted. Playback relies on this, because it stops at the first item not yet
// due.
class Script {
public:
    void Close() {
        Event e;
        e.type = EventType::Close;
        Add(clock_, e);
    }

    void Wait(uint64_t ms) { clock_ += ms; }

    // With shift, the shift key goes down before the key and up after it. From clock 0, 'A' gives
    // shift down at 0, key down at 40, key up at 80, shift up at 120 and leaves the clock at 160;
    // 'a' uses 0 and 40 and leaves it at 80.
    void Press(int scancode, bool shift) {
        if (shift) {
            Add(clock_, Key(EventType::KeyDown, kLeftShiftScancode, 1));
            Add(clock_ + kKeyStepMs, Key(EventType::KeyDown, scancode, 1));
            Add(clock_ + 2 * kKeyStepMs, Key(EventType::KeyUp, scancode, 1));
            Add(clock_ + 3 * kKeyStepMs, Key(EventType::KeyUp, kLeftShiftScancode, 0));
            clock_ += 4 * kKeyStepMs;
        } else {
            Add(clock_, Key(EventType::KeyDown, scancode, 0));
            Add(clock_ + kKeyStepMs, Key(EventType::KeyUp, scancode, 0));
            clock_ += 2 * kKeyStepMs;
        }
    }

    void Click(int x, int y) {
        Add(clock_, Mouse(EventType::MouseMove, x, y, 0));
        Add(clock_ + 60, Mouse(EventType::MouseDown, x, y, kLeftButtonBit));
        Add(clock_ + 100, Mouse(EventType::MouseUp, x, y, 0));
        clock_ += 140;
    }

    void Shot(std::string_view name) {
        ScriptedInput item;
        item.atMs = clock_;
        item.kind = ScriptedInput::kShot;
        item.event.type = EventType::MouseMove;
        item.shotFile = std::string(name) + ".bmp";
        items_.push_back(std::move(item));
    }

    std::vector<ScriptedInput> Take() { return std::move(items_); }

private:
    static Event Key(EventType type, int scancode, int shift) {
        Event e;
        e.type = type;
        e.virtualKey = VirtualKeyFromScancode(scancode);
        e.dik = DikFromScancode(scancode);
        e.shift = shift;
        return e;
    }

    static Event Mouse(EventType type, int x, int y, int shift) {
        Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.shift = shift;
        return e;
    }

    void Add(uint64_t at, const Event& e) {
        ScriptedInput item;
        item.atMs = at;
        item.event = e;
        items_.push_back(item);
    }

    uint64_t clock_ = 0;
    std::vector<ScriptedInput> items_;
};

// Splits at the first colon only, so type:a:b types 'a:b'. The bare word close is the one command
// without a colon and is tested before the split.
void ParseLine(Script& script, std::string_view line) {
    if (line == "close") return script.Close();
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) Fail(kNotAStep, line);
    const std::string_view name = line.substr(0, colon);
    const std::string_view arg = line.substr(colon + 1);
    if (name == "wait") {
        uint64_t ms;
        if (!ReadNumber(arg, ms)) Fail(kNotANumber, line);
        script.Wait(ms);
    } else if (name == "type") {
        for (const char c : arg)
            if (TypedOf(c).scancode == 0) Fail(kNoKeyTypes, line);
        for (const char c : arg) script.Press(TypedOf(c).scancode, TypedOf(c).shift);
    } else if (name == "key") {
        // Named keys are matched first, case included, and go without shift. Anything else must be
        // one typeable character: key:a is a plain press, key:A one with shift, and key:tab fails.
        for (const NamedKey& key : kNames)
            if (key.name == arg) return script.Press(key.scancode, false);
        if (arg.size() != 1 || TypedOf(arg[0]).scancode == 0) Fail(kUnknownKey, line);
        script.Press(TypedOf(arg[0]).scancode, TypedOf(arg[0]).shift);
    } else if (name == "click") {
        const size_t comma = arg.find(',');
        if (comma == std::string_view::npos) Fail(kClickNeedsXY, line);
        uint64_t x, y;
        if (!ReadNumber(arg.substr(0, comma), x) || !ReadNumber(arg.substr(comma + 1), y)) Fail(kNotANumber, line);
        script.Click(static_cast<int>(x), static_cast<int>(y));
    } else if (name == "shot") {
        if (!IsShotName(arg)) Fail(kBadShotName, line);
        script.Shot(arg);
    }
    // Any other name is ignored, not an error.
}

}  // namespace

// Letters and digits run in order in SDL's scancodes, so they are computed: 'c' is 4 + 2 = 6 and
// '7' is 30 + 6 = 36. Zero follows nine at 39 and needs its own line.
TypedKey TypedOf(char c) {
    if (c >= 'a' && c <= 'z') return {4 + (c - 'a'), false};
    if (c >= 'A' && c <= 'Z') return {4 + (c - 'A'), true};
    if (c >= '1' && c <= '9') return {30 + (c - '1'), false};
    if (c == '0') return {39, false};
    for (const Symbol& s : kSymbols)
        if (s.character == c) return {s.scancode, s.shift};
    return {};
}

std::vector<ScriptedInput> ParseSteps(const std::string& text) {
    Script script;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view raw = rest.substr(0, end);
        // The last line may lack a newline. It needs its own branch, since npos + 1 wraps to 0 and
        // the same text would be read forever.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        ParseLine(script, line);
    }
    return script.Take();
}

}  // namespace morvane::host
