// SoundFont 2 banks from outside. Inputs starting with an even byte are
// loaded as they are; the others describe one sample and one zone's
// generators, written into a well-formed bank, so that fuzzed sample headers
// and generator amounts reach the voice renderer without a seed corpus.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/RiffBuilder.h"

#include "audio/synth/SoundFontKit.h"

namespace {

using Input = FuzzInput;

class Bank : public RiffBuilder {
public:
    // Name fields in these records are 20 bytes wide: a longer name is cut and a shorter one
    // filled with zeros, so the fields after it stay in place.
    void Name(std::string_view n) {
        for (size_t i = 0; i < 20; ++i) out.push_back(i < n.size() ? n[i] : 0);
    }
};

// Builds a bank of one preset, one instrument and one sample. The chunk layout is fixed and only
// the sample header and the instrument zone's generators come from the input, so the loader gets
// past the structure to the fuzzed values.
std::vector<uint8_t> Structured(Input& in) {
    // From 1 to 4000 frames, never none. The loop points and the rate below stay unbounded and may
    // lie far outside the sample.
    uint32_t length = 1 + in.U16() % 4000;
    uint32_t loopStart = in.U32(), loopEnd = in.U32(), rate = in.U32();
    uint8_t pitch = in.U8(), correction = in.U8();
    uint16_t mode = in.U16();
    std::vector<std::pair<uint16_t, uint16_t>> gens;
    while (!in.Empty() && gens.size() < 64) gens.emplace_back(in.U8() % 61, in.U16());

    Bank b;
    size_t riff = b.Open("RIFF", "sfbk");
    size_t sdta = b.Open("LIST", "sdta");
    size_t smpl = b.Open("smpl");
    // The wave is a ramp that wraps at 16 bits (frame 68 is 66436 - 65536 = 900), followed by the
    // 46 zero frames the format asks for after a sample.
    for (uint32_t i = 0; i < length + 46; ++i) b.U16(i < length ? static_cast<uint16_t>(i * 977) : 0);
    b.Close(smpl);
    b.Close(sdta);
    size_t pdta = b.Open("LIST", "pdta");
    size_t c = b.Open("phdr");
    b.Name("p");
    b.U16(0);
    b.U16(0);
    b.U16(0);
    b.U32(0);
    b.U32(0);
    b.U32(0);
    b.Name("EOP");
    b.U16(0);
    b.U16(0);
    // Each list ends in a closing record whose index bounds the one before it: this 1 gives the
    // preset zone 0 alone.
    b.U16(1);
    b.U32(0);
    b.U32(0);
    b.U32(0);
    b.Close(c);
    c = b.Open("pbag");
    b.U16(0);
    b.U16(0);
    b.U16(1);
    b.U16(0);
    b.Close(c);
    c = b.Open("pmod");
    b.out.resize(b.out.size() + 10);
    b.Close(c);
    c = b.Open("pgen");
    // Generator 41 names the instrument, here number 0; the four zero bytes after it are the
    // closing record.
    b.U16(41);
    b.U16(0);
    b.U32(0);
    b.Close(c);
    c = b.Open("inst");
    b.Name("i");
    b.U16(0);
    b.Name("EOI");
    b.U16(1);
    b.Close(c);
    c = b.Open("ibag");
    b.U16(0);
    b.U16(0);
    // The zone holds the fuzzed generators plus the sample mode before them and the sample number
    // after them, so 3 fuzzed ones give 5.
    b.U16(static_cast<uint16_t>(gens.size() + 2));
    b.U16(0);
    b.Close(c);
    c = b.Open("imod");
    b.out.resize(b.out.size() + 10);
    b.Close(c);
    c = b.Open("igen");
    b.U16(54);
    b.U16(mode);
    for (auto [op, amount] : gens) {
        // A fuzzed 53 or 41 becomes 0, since a sample number ends a zone and an instrument number
        // belongs in a preset's zone.
        b.U16(op == 53 || op == 41 ? 0 : op);
        b.U16(amount);
    }
    // The sample number has to be the zone's last generator.
    b.U16(53);
    b.U16(0);
    b.U32(0);
    b.Close(c);
    c = b.Open("shdr");
    b.Name("s");
    b.U32(0);
    b.U32(length);
    b.U32(loopStart);
    b.U32(loopEnd);
    b.U32(rate);
    b.out.push_back(pitch);
    b.out.push_back(correction);
    b.U16(0);
    b.U16(1);
    b.Name("EOS");
    b.out.resize(b.out.size() + 26);
    b.Close(c);
    // Inner chunks close before outer ones, because a size is measured up to the present end of
    // the output.
    b.Close(pdta);
    b.Close(riff);
    return b.out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane::audio::synth;
    // Declared out here because `bytes` may point into it until the load is done.
    std::vector<uint8_t> structured;
    std::span<const uint8_t> bytes(data, size);
    if (size > 0 && (data[0] & 1)) {
        Input in(data + 1, size - 1);
        structured = Structured(in);
        bytes = structured;
    }
    auto bank = SoundFontBank::Load(bytes);
    if (!bank) return 0;
    // Counted before the move, which leaves `bank` empty.
    std::size_t presets = bank->presets.size();
    SoundFontKit kit(std::move(bank));
    kit.SetOutput(22050, 0.0f);
    kit.SetMaxVoices(8);
    std::vector<float> out(2 * 512);
    for (std::size_t p = 0; p < presets && p < 4; ++p) {
        const SoundFontPreset& preset = kit.Bank().presets[p];
        kit.SetBank(0, preset.bank);
        kit.SetPresetNumber(0, preset.program, false);
        // Keys 0 and 127 are the ends of the MIDI range, which push the pitch reckoning furthest
        // from the sample's own key.
        kit.NoteOn(0, 0, 0.1f);
        kit.NoteOn(0, 60, 1.0f);
        kit.NoteOn(0, 127, 0.5f);
        kit.SetPitchWheel(0, 16383);
        kit.Render(out.data(), 512, false);
        // Only key 60 is let go, so the next render can mix a released voice with held ones.
        kit.NoteOff(0, 60);
        kit.Render(out.data(), 512, false);
        // Controller 120 is MIDI's all sound off; the render after it runs with the voices cut.
        kit.MidiControl(0, 120, 0);
        kit.Render(out.data(), 256, false);
    }
    return 0;
}
