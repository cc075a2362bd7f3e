#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane::net {

// One chat line while the word filter runs over it: the text, its lower-cased
// copy that words are compared with, and which characters are stars put in by
// a hit. Each word is one pass over the line as the earlier words left it; a
// hit rewrites the line once per pass, not once per hit, so that a long line
// full of hits costs no more than a few copies of it.
class CensoredLine {
public:
    explicit CensoredLine(std::string text);

    // Replaces every occurrence of the word from the left, each search going
    // on after the stars of the last hit; true when there was a hit.
    bool Censor(std::string_view word);

    std::string TakeText() { return std::move(text_); }

private:
    static constexpr std::string_view kStars = "****";

    void BuildFallbacks(std::string_view word);
    bool StarFree(std::size_t start, std::size_t length, std::size_t& nextStar) const;
    std::size_t NextStar(std::size_t from) const;
    void StartNewLine();
    void Keep(std::size_t from, std::size_t to);

    std::string lower_;
    std::string text_;
    std::string marks_;  // 1 for an inserted star; empty until the first hit
    std::string newLower_, newText_, newMarks_;
    std::vector<std::size_t> fallbacks_;
};

}  // namespace morvane::net
