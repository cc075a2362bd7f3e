#pragma once
// The media of the synthetic folder: short tunes for the songs and short
// sound effects of a few kinds, all made here from numbers alone.

#include <cstdint>
#include <vector>

class MediaFiles {
public:
    // A tune of eight bars and an ending for four General MIDI instruments
    // (lead, chords, bass, drums where the style has them). The number picks
    // one of four styles and, past the fourth, a key and another lead.
    static std::vector<std::uint8_t> Tune(int number);

    enum class Effect {
        kClick,   // a button or a page
        kStep,    // a footfall
        kHit,     // a blow landing
        kSwing,   // a weapon through the air and onto its target
        kSpell,   // a rising shimmer
        kChime,   // a bell arpeggio: a level gained, a thing learned
        kRefuse,  // a low double buzz: locked, no mana, not allowed
        kSplash,  // water
    };
    // 16-bit mono PCM at 22050 Hz, a fraction of a second long, peaking at
    // -8 dBFS (clicks and steps lower), above the music as a game's effects
    // are. The variant changes pitch and colour a little.
    static std::vector<std::uint8_t> Sound(Effect effect, int variant);

    // 16-bit mono PCM, 22050 Hz: 300 ms of a 220 Hz tone dying away, the
    // instrument's sample, which the game replays faster for higher notes.
    static std::vector<std::uint8_t> PluckedNote();
};
