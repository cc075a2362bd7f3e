#include "net/CensoredLine.h"

#include <cstring>
#include <utility>

#include "runtime/system/Sysutils.h"

namespace morvane::net {

CensoredLine::CensoredLine(std::string text) : lower_(Sysutils::LowerCase(text).str()), text_(std::move(text)) {}

bool CensoredLine::Censor(std::string_view word) {
    const std::size_t length = word.size();
    if (length == 0 || length > lower_.size()) return false;
    bool fallbacksBuilt = false;  // most words never need them
    const std::size_t size = lower_.size();
    const char first = word[0];
    std::size_t copied = 0;              // lower_[copied, ...) is not in the new line yet
    std::size_t nextStar = NextStar(0);  // the first inserted star at or after the last match tried
    std::size_t matched = 0;             // characters of the word matched so far
    bool hit = false;
    for (std::size_t i = 0; i < size;) {
        if (matched == 0) {
            const void* at = std::memchr(lower_.data() + i, first, size - i);
            if (at == nullptr) break;
            i = static_cast<std::size_t>(static_cast<const char*>(at) - lower_.data());
            // From a candidate the word is compared straight on; only a miss
            // after part of it matched needs the fallbacks.
            while (matched < length && i < size && lower_[i] == word[matched]) {
                ++matched;
                ++i;
            }
        } else {
            if (!fallbacksBuilt) {
                BuildFallbacks(word);
                fallbacksBuilt = true;
            }
            while (matched > 0 && lower_[i] != word[matched]) matched = fallbacks_[matched - 1];
            if (lower_[i] == word[matched]) ++matched;
            ++i;
        }
        if (matched < length) continue;
        const std::size_t start = i - length;
        if (!StarFree(start, length, nextStar)) {
            // The stars of an earlier hit are never part of a match; the
            // search goes on from the next position.
            if (!fallbacksBuilt) {
                BuildFallbacks(word);
                fallbacksBuilt = true;
            }
            matched = fallbacks_[length - 1];
            continue;
        }
        if (!hit) StartNewLine();
        hit = true;
        Keep(copied, start);
        newLower_.append(kStars);
        newText_.append(kStars);
        newMarks_.append(kStars.size(), 1);
        copied = i;
        matched = 0;
    }
    if (!hit) return false;
    Keep(copied, size);
    lower_.swap(newLower_);
    text_.swap(newText_);
    marks_.swap(newMarks_);
    return true;
}

// For each prefix of the word, the length of its longest proper prefix
// that is also its suffix: where a partial match goes on after a miss,
// so that no character of the line is compared more than twice.
void CensoredLine::BuildFallbacks(std::string_view word) {
    fallbacks_.assign(word.size(), 0);
    for (std::size_t i = 1, k = 0; i < word.size(); ++i) {
        while (k > 0 && word[i] != word[k]) k = fallbacks_[k - 1];
        if (word[i] == word[k]) ++k;
        fallbacks_[i] = k;
    }
}

// True when no inserted star lies in [start, start + length). Matches are
// tried left to right, so the search for the next star only moves on.
bool CensoredLine::StarFree(std::size_t start, std::size_t length, std::size_t& nextStar) const {
    if (nextStar < start) nextStar = NextStar(start);
    return nextStar >= start + length;
}

// The first inserted star at or after `from`; past the end when none.
std::size_t CensoredLine::NextStar(std::size_t from) const {
    if (from >= marks_.size()) return std::string::npos;
    const void* at = std::memchr(marks_.data() + from, 1, marks_.size() - from);
    return at == nullptr ? std::string::npos : static_cast<std::size_t>(static_cast<const char*>(at) - marks_.data());
}

void CensoredLine::StartNewLine() {
    newLower_.clear();
    newText_.clear();
    newMarks_.clear();
    newLower_.reserve(lower_.size());
    newText_.reserve(text_.size());
    newMarks_.reserve(lower_.size());
}

// Moves [from, to) of the line as it stands into the new line.
void CensoredLine::Keep(std::size_t from, std::size_t to) {
    newLower_.append(lower_, from, to - from);
    newText_.append(text_, from, to - from);
    if (marks_.empty())
        newMarks_.append(to - from, 0);
    else
        newMarks_.append(marks_, from, to - from);
}

}  // namespace morvane::net
