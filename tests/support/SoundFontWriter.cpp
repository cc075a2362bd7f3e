/*
 * Collects samples, instruments and presets, then lays them out as one RIFF tree in Bytes. The Add
 * methods return the index that a later zone uses as its link, so a sample is added before its
 * instrument and an instrument before its preset. Zones of one kind share a flat list in which a
 * header stores only its first index; the next header marks where they end.
 */
#include "tests/support/SoundFontWriter.h"

#include <cmath>

#include "tests/support/RiffWriter.h"

namespace morvane::test {

int SoundFontWriter::AddSample(const Sample& sample) {
    samples_.push_back(sample);
    return static_cast<int>(samples_.size()) - 1;
}

int SoundFontWriter::AddInstrument(const std::vector<std::vector<SfGen>>& zones) {
    // The zone count is taken before the new zones are appended: after a first instrument with two
    // zones, the next starts at 2. Bank and program stay 0 and are not written for instruments.
    instruments_.push_back({"instrument", 0, 0, instrumentZones_.size()});
    instrumentZones_.insert(instrumentZones_.end(), zones.begin(), zones.end());
    return static_cast<int>(instruments_.size()) - 1;
}

int SoundFontWriter::AddPreset(int bank, int program, const std::vector<std::vector<SfGen>>& zones,
                               const std::string& name) {
    presets_.push_back({name, bank, program, presetZones_.size()});
    presetZones_.insert(presetZones_.end(), zones.begin(), zones.end());
    return static_cast<int>(presets_.size()) - 1;
}

int SoundFontWriter::AddSimplePreset(int bank, int program, int sample, const std::vector<SfGen>& generators) {
    std::vector<SfGen> zone = generators;
    // Added after the caller's generators, because the sample link has to end the zone.
    zone.push_back({53, static_cast<uint16_t>(sample)});
    int instrument = AddInstrument({zone});
    return AddPreset(bank, program, {{{41, static_cast<uint16_t>(instrument)}}});
}

SoundFontWriter::Sample SoundFontWriter::Sine(double period, int periods, uint32_t rate, uint8_t pitch,
                                              int16_t amplitude) {
    Sample s;
    s.rate = rate;
    s.pitch = pitch;
    // Several periods let a fractional one loop evenly: 50.25 over 4 periods is 201 samples, a
    // whole number of turns.
    auto length = static_cast<std::size_t>(std::lround(period * periods));
    for (std::size_t i = 0; i < length; ++i) {
        s.data.push_back(
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * static_cast<double>(i) / period))));
    }
    s.loopStart = 0;
    s.loopEnd = static_cast<uint32_t>(length);
    return s;
}

std::vector<uint8_t> SoundFontWriter::Bytes() const {
    RiffWriter w;
    w.Open("RIFF", "sfbk");
    w.Open("LIST", "INFO");
    w.Open("ifil").U16(versionMajor).U16(1).Close();
    w.Open("INAM").Name("test bank", 10).Close();
    w.Close();

    // Start positions for the sample headers further down, counted in 16-bit values and not in
    // bytes. With 46 zeros after each sample, one of 100 values puts the next at 146.
    std::vector<uint32_t> starts;
    w.Open("LIST", "sdta").Open("smpl");
    uint32_t at = 0;
    for (const Sample& s : samples_) {
        starts.push_back(at);
        for (int16_t v : s.data) w.U16(static_cast<uint16_t>(v));
        for (int i = 0; i < 46; ++i) w.U16(0);
        at += static_cast<uint32_t>(s.data.size() + 46);
    }
    w.Close().Close();

    // Writes the bag, modulator and generator chunks of one level. A bag entry holds the index of
    // its zone's first generator: zones of 2 and 3 generators give 0 and 2, then a closing 5 that
    // ends the last zone. The total must fit in 16 bits.
    auto writeZones = [&](const char* bagId, const char* genId, const std::vector<std::vector<SfGen>>& zones) {
        w.Open(bagId);
        uint16_t g = 0;
        for (const auto& z : zones) {
            w.U16(g).U16(0);
            g = static_cast<uint16_t>(g + z.size());
        }
        w.U16(g).U16(0).Close();
        // No modulators are used, so the chunk holds just the closing record of 10 zero bytes.
        w.Open(bagId[0] == 'p' ? "pmod" : "imod").Name("", 10).Close();
        w.Open(genId);
        for (const auto& z : zones) {
            for (const SfGen& gen : z) w.U16(gen.op).U16(gen.amount);
        }
        w.U32(0).Close();
    };

    w.Open("LIST", "pdta");
    w.Open("phdr");
    for (const Header& p : presets_) {
        w.Name(p.name, 20).U16(static_cast<uint16_t>(p.program)).U16(static_cast<uint16_t>(p.bank));
        w.U16(static_cast<uint16_t>(p.firstZone)).U32(0).U32(0).U32(0);
    }
    // The closing header carries the zone count, which tells a reader where the last preset's
    // zones end.
    w.Name("EOP", 20).U16(0).U16(0).U16(static_cast<uint16_t>(presetZones_.size())).U32(0).U32(0).U32(0).Close();
    writeZones("pbag", "pgen", presetZones_);
    w.Open("inst");
    for (const Header& i : instruments_) w.Name(i.name, 20).U16(static_cast<uint16_t>(i.firstZone));
    w.Name("EOI", 20).U16(static_cast<uint16_t>(instrumentZones_.size())).Close();
    writeZones("ibag", "igen", instrumentZones_);
    w.Open("shdr");
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const Sample& s = samples_[i];
        uint32_t start = starts[i];
        w.Name("sample", 20).U32(start).U32(start + static_cast<uint32_t>(s.data.size()));
        // Loop points are relative in Sample but absolute in the bank: a loop of 0 to 100 in a
        // sample starting at 146 is written as 146 and 246.
        w.U32(start + s.loopStart).U32(start + s.loopEnd).U32(s.rate);
        w.U8(s.pitch).U8(static_cast<uint8_t>(s.correction)).U16(0).U16(s.type);
    }
    // One full record: 20 bytes of name, five 32-bit fields, two single bytes and two 16-bit
    // fields make 46.
    w.Name("EOS", 46).Close();
    w.Close();
    w.Close();
    return w.Out();
}

}  // namespace morvane::test
