// The client's text helpers: the chat word filter, the drunk-speech and
// capitalising transforms, and the tile-distance rules of reach, sound and
// drawing.

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/Config.h"
#include "data/FileController.h"
#include "net/CensoredLine.h"
#include "net/Client.h"
#include "runtime/ProjectValues.h"
#include "runtime/compat/RandomState.h"
#include "runtime/system/FileHandles.h"
#include "runtime/system/Sysutils.h"

namespace {

using System::AnsiString;

bool IsOneOf(char c, const char* set) {
    for (; *set != '\0'; ++set)
        if (c == *set) return true;
    return false;
}

int Random(int n) { return compat::borland::ThreadState()->Random(n); }

// The whole file up to its first zero byte; a file that cannot be read gives
// the empty text.
AnsiString ReadUpToZero(const AnsiString& path) {
    const int handle = Sysutils::FileOpen(path, Sysutils::fmOpenRead);
    if (handle < 0) return AnsiString();
    const int size = Sysutils::FileSeek(handle, 0, 2);
    AnsiString text;
    if (size > 0 && Sysutils::FileSeek(handle, 0, 0) == 0) {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
        const int read = Sysutils::FileRead(handle, buffer.data(), size);
        if (read > 0) text = AnsiString(buffer.data(), strnlen(buffer.data(), static_cast<std::size_t>(read)));
    }
    Sysutils::FileClose(handle);
    return text;
}

struct Offset {
    long long dx;
    long long dy;
    long long distance;
    bool lowerRight;
};

Offset Between(int x1, int y1, int x2, int y2) {
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    return {dx, dy, std::llabs(dx) + std::llabs(dy), dx > 0 && dy > 0};
}

}  // namespace

void Client::LoadWordFilter() {
    const AnsiString stored = ReadUpToZero(FileController::GetDataFilePath(3));
    const AnsiString words =
        UnscrambleBytes(morvane::values::kWordFilterMultiple, stored.c_str(), stored.c_str() + stored.Length());
    BeginTokens(words, ':');
    // A doubled or trailing ':' ends the list there.
    for (AnsiString word = NextToken(); !word.IsEmpty(); word = NextToken()) wordList->Add(word);
}

AnsiString Client::CensorText(AnsiString text) {
    // Without settings the defaults hold: filter on, strict filter off.
    const bool filter = config_ == nullptr || config_->GetFilterEnabled();
    const bool strict = config_ != nullptr && config_->GetStrictFilter();
    if (!filter) return text;
    morvane::net::CensoredLine line(text.str());
    bool hit = false;
    for (int w = 0; w < wordList->Count(); ++w) hit = line.Censor(wordList->Get(w).view()) || hit;
    if (hit && strict) return AnsiString();
    return AnsiString(line.TakeText());
}

AnsiString Client::MakeDrunkText(AnsiString text) {
    // Insertions lengthen the text and are walked in turn.
    for (int i = 1; i <= text.Length(); ++i) {
        const char c = text[i];
        const bool last = i == text.Length();
        const char next = last ? '\0' : text[i + 1];
        bool handled = false;
        if (IsOneOf(c, "eaEA") && (last || !IsOneOf(next, "eaEA"))) {
            handled = true;
            if (Random(10) <= 6) text.Insert("j", i + 1);
        }
        if (IsOneOf(c, "uoUO") && (last || !IsOneOf(next, "uoUO"))) {
            handled = true;
            if (Random(10) <= 6) text.Insert("w", i + 1);
        }
        if (c == 'i') {
            if (Random(10) <= 3) text.Insert("u", i + 1);
        } else if (!handled && c != ' ') {
            if (Random(10) <= 3) text.Insert(AnsiString(c), i + 1);
        }
    }
    for (int i = 1; i <= text.Length(); ++i)
        if (IsOneOf(text[i], "uoUOeaEAIi") && Random(24) <= 1) text[i] = '*';
    static const AnsiString kHic = "*hic* ";
    for (int p = 1; p <= text.Length(); ++p) {
        if (text[p] != ' ' || Random(10) > 2) continue;
        text.Insert(kHic, p + 1);
        p += kHic.Length();
    }
    if (text.Length() >= 128) text = text.SubString(1, 126) + "..";
    return text;
}

AnsiString Client::Capitalize(AnsiString text) {
    if (text.Length() < 2) return text;
    return Sysutils::UpperCase(text.SubString(1, 1)) + text.SubString(2, text.Length() - 1);
}

bool Client::IsWithinReach(int x1, int y1, int x2, int y2) { return Between(x1, y1, x2, y2).distance < 3; }

bool Client::IsInDrawRange(int x1, int y1, int x2, int y2) { return Between(x1, y1, x2, y2).distance < 15; }

// Sprites reach further towards the bottom of the screen, so the ranges are
// longer to the lower right.
bool Client::IsInSoundRange(int x1, int y1, int x2, int y2) {
    const Offset o = Between(x1, y1, x2, y2);
    return o.distance < (o.lowerRight ? 15 : 13);
}

bool Client::IsObjectInDrawRange(int x1, int y1, int x2, int y2) {
    const Offset o = Between(x1, y1, x2, y2);
    return o.distance < (o.lowerRight ? 25 : 16);
}

bool Client::IsTallObjectInDrawRange(int x1, int y1, int x2, int y2) {
    const Offset o = Between(x1, y1, x2, y2);
    return o.distance < (o.lowerRight ? 33 : 16);
}

bool Client::IsWallInDrawRange(int x1, int y1, int x2, int y2) {
    // Each axis is bounded by a constant, not by the viewer's own coordinate,
    // so that walls to the lower right show alike near the map's top and left
    // edges and everywhere else.
    constexpr long long kWallAxisReach = 40;
    const Offset o = Between(x1, y1, x2, y2);
    if (!o.lowerRight) return o.distance < 14;
    return o.distance <= 40 && std::llabs(o.dx) <= kWallAxisReach && std::llabs(o.dy) <= kWallAxisReach;
}

int Client::GetAdjacentDirection(int x1, int y1, int x2, int y2) {
    const Offset o = Between(x1, y1, x2, y2);
    if (o.distance != 1) return 0;
    if (x2 > x1) return 2;
    if (x2 < x1) return 4;
    if (y2 > y1) return 3;
    return 1;
}
