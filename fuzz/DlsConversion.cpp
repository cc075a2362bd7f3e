// DLS banks from outside: whatever converts must load as a SoundFont bank and
// play. Inputs starting with an even byte are converted as they are; the
// others describe a wave's and a region's settings and articulation, written
// into a well-formed bank, so that fuzzed values reach the converter's
// arithmetic without a seed corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/RiffBuilder.h"

#include "audio/synth/DlsConversion.h"
#include "audio/synth/SoundFontKit.h"

namespace {

using Input = FuzzInput;

class Riff : public RiffBuilder {
public:
    // Writes one loop each time. Its start and length are raw 16-bit values not tied to the wave's
    // sample count, so a loop can lie past the data, such as start 60000 in a wave of at most 2000
    // samples.
    void Wsmp(Input& in) {
        size_t c = Open("wsmp");
        U32(20);
        U16(in.U16());
        U16(in.U16());
        U32(in.U32());
        U32(0);
        U32(1);
        U32(16);
        U32(0);
        U32(in.U16());
        U32(in.U16());
        Close(c);
    }
    // Each connection takes 12 bytes: source, control, destination, transform and a 32-bit scale.
    // The 8 written first is the size of the header alone, so it stays the same for any count.
    void Articulation(Input& in, int count) {
        size_t lart = Open("LIST", "lart");
        size_t art = Open("art1");
        U32(8);
        U32(static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i) {
            // Sources, controls and destinations the converter knows, most of the time.
            static constexpr uint16_t kSources[] = {0, 1, 2, 3, 5, 129};
            static constexpr uint16_t kDestinations[] = {1, 3, 4, 260, 261, 518, 519, 521, 522, 778, 779, 781, 782};
            // The moduli here and for the destination must match the array lengths, or entries go
            // unused or the index runs past the end.
            U16(kSources[in.U8() % 6]);
            U16(in.U8() & 1 ? 129 : 0);
            U16(kDestinations[in.U8() % 13]);
            U16(0);
            U32(in.U32());
        }
        Close(art);
        Close(lart);
    }
};

// Reads past the input's end give 0, so even an empty input yields a whole bank: one sample, rate
// 1, no articulation and no wsmp chunk.
std::vector<uint8_t> Structured(Input& in) {
    uint16_t samples = 1 + in.U16() % 2000;
    uint32_t bank = in.U32(), program = in.U32();
    uint16_t keys = in.U16(), velocities = in.U16(), group = in.U16();
    int instrumentConnections = in.U8() % 8, regionConnections = in.U8() % 8;

    Riff r;
    size_t riff = r.Open("RIFF", "DLS ");
    size_t lins = r.Open("LIST", "lins");
    size_t ins = r.Open("LIST", "ins ");
    size_t c = r.Open("insh");
    r.U32(1);
    r.U32(bank);
    r.U32(program);
    r.Close(c);
    size_t lrgn = r.Open("LIST", "lrgn");
    size_t rgn = r.Open("LIST", "rgn ");
    c = r.Open("rgnh");
    // Low and high key come from one value without sorting, so ranges can be inverted: 0x2A3C
    // gives low 60, high 42.
    r.U16(keys & 0xFF);
    r.U16(keys >> 8);
    r.U16(velocities & 0xFF);
    r.U16(velocities >> 8);
    r.U16(0);
    r.U16(group);
    r.Close(c);
    if (in.U8() & 1) r.Wsmp(in);
    c = r.Open("wlnk");
    r.U16(0);
    r.U16(0);
    r.U32(1);
    // The pool table below holds a single entry, so index 1 refers to a wave that does not exist.
    r.U32(in.U8() % 2);
    r.Close(c);
    if (regionConnections) r.Articulation(in, regionConnections);
    r.Close(rgn);
    r.Close(lrgn);
    if (instrumentConnections) r.Articulation(in, instrumentConnections);
    r.Close(ins);
    r.Close(lins);
    c = r.Open("ptbl");
    r.U32(8);
    r.U32(1);
    r.U32(0);
    r.Close(c);
    size_t wvpl = r.Open("LIST", "wvpl");
    size_t wave = r.Open("LIST", "wave");
    c = r.Open("fmt ");
    r.U16(1);
    r.U16(1);
    // Adding 1 keeps the sample rate from being zero.
    r.U32(1 + in.U16());
    r.U32(0);
    r.U16(2);
    r.U16(16);
    r.Close(c);
    if (in.U8() & 1) r.Wsmp(in);
    c = r.Open("data");
    // The product is cut to 16 bits, so the wave is a wrapping ramp: i = 54 gives 66636, stored as
    // 1100.
    for (uint16_t i = 0; i < samples; ++i) r.U16(static_cast<uint16_t>(i * 1234));
    r.Close(c);
    r.Close(wave);
    r.Close(wvpl);
    r.Close(riff);
    return r.out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane::audio;
    // Declared outside the branch because bytes may point into it until the conversion is done.
    std::vector<uint8_t> structured;
    std::span<const uint8_t> bytes(data, size);
    if (size > 0 && (data[0] & 1)) {
        Input in(data + 1, size - 1);
        structured = Structured(in);
        bytes = structured;
    }
    DlsConversion c = SoundFontFromDls(bytes);
    // An empty result means the converter refused the input, which is a valid outcome.
    if (c.soundFont.empty()) return 0;
    auto bank = synth::SoundFontBank::Load(c.soundFont);
    if (!bank) std::abort();  // the converter wrote a bank it cannot read
    if (c.extras.size() != bank->presets.size()) std::abort();
    synth::SoundFontKit kit(std::move(bank));
    kit.SetOutput(22050, 0.0f);
    kit.SetMaxVoices(4);
    const auto& first = kit.Bank().presets[0];
    kit.SetBank(0, first.bank);
    kit.SetPresetNumber(0, first.program, false);
    // Taking the first region's lowest key aims the note at a region that exists.
    kit.NoteOn(0, first.regions.empty() ? 60 : first.regions[0].loKey, 1.0f);
    // Two floats for each of the 256 frames rendered.
    std::vector<float> out(2 * 256);
    kit.Render(out.data(), 256, false);
    return 0;
}
