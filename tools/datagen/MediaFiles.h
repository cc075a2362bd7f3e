#pragma once
// The smallest well-formed files of each kind the synthetic folder needs:
// a graphics file (a resource-only PE image with one bitmap), a MIDI song
// a short silent sound and a plucked note.

#include <cstdint>
#include <vector>

class MediaFiles {
public:
    // Bitmap resource id 100, 8 by 8 pixels of one colour (0x00RRGGBB).
    static std::vector<std::uint8_t> GraphicsFile(std::uint32_t colour);
    // Format 0, one track, one note.
    static std::vector<std::uint8_t> MidiSong(int note);
    // 16-bit mono PCM, 22050 Hz, 50 ms of silence.
    static std::vector<std::uint8_t> SilentSound();
    // 16-bit mono PCM, 22050 Hz: 300 ms of a 220 Hz tone dying away, the
    // instrument's sample, which the game replays faster for higher notes.
    static std::vector<std::uint8_t> PluckedNote();
};
