/*
 * Ties the permutation steps of the class into whole passes over byte strings; the pointer forms
 * check their range and then hand it to the string_view forms.
 */
#include "data/ByteScrambler.h"

std::string ByteScrambler::Scramble(int multiple, std::string_view bytes) {
    std::string runs(bytes);
    ReverseMultipleRuns(runs.data(), runs.size(), multiple);
    // Interleave needs a second buffer, as it reads its input from both ends while writing from
    // the front.
    std::string out(runs.size(), '\0');
    Interleave(runs.data(), runs.size(), out.data());
    return out;
}

std::string ByteScrambler::Unscramble(int multiple, std::string_view bytes) {
    std::string out(bytes.size(), '\0');
    Deinterleave(bytes.data(), bytes.size(), out.data());
    ReverseMultipleRuns(out.data(), out.size(), multiple);
    return out;
}

System::AnsiString ByteScrambler::Scramble(int multiple, const char* first, const char* last) {
    // An empty or backward range stops here; below, a negative length would become a huge size.
    if (!first || last <= first) return System::AnsiString();
    return System::AnsiString(Scramble(multiple, std::string_view(first, static_cast<std::size_t>(last - first))));
}

System::AnsiString ByteScrambler::Unscramble(int multiple, const char* first, const char* last) {
    if (!first || last <= first) return System::AnsiString();
    return System::AnsiString(Unscramble(multiple, std::string_view(first, static_cast<std::size_t>(last - first))));
}
