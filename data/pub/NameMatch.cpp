/*
 * Finds a record from what a user typed, as a number or as a name. FindIndexByName tries the
 * number first, then ever looser name passes over the whole list, so an exact name late in the
 * list beats a partial one near its start. GetMatchScore serves the last pass, rating from 0 to
 * 100 how alike two texts are.
 */
#include "data/pub/NameMatch.h"

#include <algorithm>

namespace morvane::pub {

namespace {

// A query read as a record number: the first five characters, all digits.
constexpr std::size_t kNumberDigits = 5;
constexpr std::size_t kShortestQuery = 3;
constexpr std::size_t kShortestScoredName = 4;
// Scores above this count as a match.
constexpr int kScoreThreshold = 49;
constexpr int kLengthPenalty = 5;
constexpr std::size_t kPenaltyLengthGap = 3;

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') out.push_back(c);
    }
    return out;
}

}  // namespace

// Changes only A to Z, whatever the locale; other bytes stay as they are.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The query must already be lower case, since only the name is lowered here. Example: "dagger"
// against "dager" shares 5 of 5 query letters, so p1 is 100; the longest run is "dag", 3 of 6 name
// letters, so p2 is 50. The score is 75, with no penalty for a gap of 1.
int GetMatchScore(std::string_view rawName, std::string_view query) {
    if (rawName.size() < kShortestScoredName || query.empty()) {
        return 0;
    }
    const std::string name = AsciiLower(rawName);

    // Letters in common, each letter of the query used once.
    std::vector<bool> used(query.size(), false);
    std::size_t common = 0;
    for (char c : name) {
        for (std::size_t j = 0; j < query.size(); ++j) {
            if (!used[j] && query[j] == c) {
                used[j] = true;
                ++common;
                break;
            }
        }
    }
    const int p1 = static_cast<int>(common * 100 / query.size());
    if (p1 < 50) {
        return p1;
    }

    // The longest run of the query met in order along the name.
    std::size_t run = 0;
    std::size_t longest = 0;
    // j never moves back, so a mismatch ends the run but the query goes on from where it stopped.
    for (std::size_t i = 0, j = 0; i < name.size() && j < query.size(); ++i) {
        if (query[j] == name[i]) {
            ++run;
            ++j;
            longest = std::max(longest, run);
        } else {
            run = 0;
        }
    }
    const int p2 = static_cast<int>(longest * 100 / name.size());

    int score = (p1 + p2) / 2;
    const std::size_t gap = name.size() > query.size() ? name.size() - query.size() : query.size() - name.size();
    if (gap >= kPenaltyLengthGap) {
        score -= kLengthPenalty;
    }
    return score < 0 ? 0 : score;
}

int FindIndexByName(const std::vector<std::string_view>& names, std::string_view text) {
    const int count = static_cast<int>(names.size());
    const std::string_view number = text.substr(0, kNumberDigits);
    if (AllDigits(number)) {
        // At most five digits reach stoi, so it cannot overflow. "00012" gives index 11, or the
        // last index if fewer records are held; 0 falls through to the name search.
        const int n = std::stoi(std::string(number));
        if (n >= 1) {
            return count == 0 ? -1 : std::min(n, count) - 1;
        }
    }
    if (text.size() < kShortestQuery) {
        return -1;
    }
    const std::string query = AsciiLower(text);
    for (int i = 0; i < count; ++i) {
        if (AsciiLower(names[static_cast<std::size_t>(i)]) == query) return i;
    }
    for (int i = 0; i < count; ++i) {
        // Only the name loses its spaces: "longsword" finds "Long Sword", while a query with a
        // space can match only in the next pass.
        if (AsciiLower(WithoutSpaces(names[static_cast<std::size_t>(i)])).find(query) != std::string::npos) return i;
    }
    for (int i = 0; i < count; ++i) {
        if (AsciiLower(names[static_cast<std::size_t>(i)]).find(query) != std::string::npos) return i;
    }
    int best = -1;
    int bestScore = kScoreThreshold;
    for (int i = 0; i < count; ++i) {
        const int score = GetMatchScore(names[static_cast<std::size_t>(i)], query);
        // Strictly greater, so the earliest of equal scores stays.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace morvane::pub
