#pragma once
// Builds SoundFont 2 banks for tests. Zones are generator lists written as
// given: an instrument zone names its sample with sampleID (53) last, a
// preset zone its instrument with instrument (41) last; a first zone without
// that is a global zone.

#include <cstdint>
#include <string>
#include <vector>

namespace morvane::test {

struct SfGen {
    uint16_t op;
    uint16_t amount;
};

inline SfGen SfRange(uint16_t op, int lo, int hi) { return {op, static_cast<uint16_t>(lo | (hi << 8))}; }
inline SfGen SfAmount(uint16_t op, int amount) { return {op, static_cast<uint16_t>(static_cast<int16_t>(amount))}; }

class SoundFontWriter {
public:
    struct Sample {
        std::vector<int16_t> data;
        uint32_t rate = 22050;
        uint8_t pitch = 60;
        int8_t correction = 0;
        uint32_t loopStart = 0;  // relative to the sample's start; equal ends mean no loop
        uint32_t loopEnd = 0;
        uint16_t type = 1;
    };

    int AddSample(const Sample& sample);
    int AddInstrument(const std::vector<std::vector<SfGen>>& zones);
    int AddPreset(int bank, int program, const std::vector<std::vector<SfGen>>& zones,
                  const std::string& name = "preset");
    // A preset of one instrument of one zone on the sample, with extra instrument generators.
    int AddSimplePreset(int bank, int program, int sample, const std::vector<SfGen>& generators = {});

    uint16_t versionMajor = 2;
    std::vector<uint8_t> Bytes() const;

    // A sine of the given period (in samples), looped over whole periods.
    static Sample Sine(double period, int periods, uint32_t rate = 22050, uint8_t pitch = 60,
                       int16_t amplitude = 16384);

private:
    struct Header {
        std::string name;
        int bank, program;
        std::size_t firstZone;
    };
    std::vector<Sample> samples_;
    std::vector<Header> instruments_, presets_;
    std::vector<std::vector<SfGen>> instrumentZones_, presetZones_;
};

}  // namespace morvane::test
