#pragma once
// Builds DLS level 1 banks for tests: waves in a pool table, instruments with
// regions, wave-sample and articulation chunks as the fields say.

#include <cstdint>
#include <optional>
#include <vector>

namespace morvane::test {

class DlsWriter {
public:
    struct Wsmp {
        uint16_t unityNote = 60;
        int16_t fineTune = 0;
        int32_t gain = 0;  // 1/65536 units, as in the file
        bool loop = false;
        uint32_t loopStart = 0;
        uint32_t loopLength = 0;
    };
    struct Connection {
        uint16_t source = 0, control = 0, destination = 0, transform = 0;
        int32_t scale = 0;  // 1/65536 units
    };
    struct Wave {
        std::vector<int16_t> samples;
        uint32_t rate = 22050;
        uint16_t formatTag = 1, channels = 1, bits = 16;
        std::optional<Wsmp> wsmp;
    };
    struct Region {
        uint16_t loKey = 0, hiKey = 127, loVel = 0, hiVel = 127;
        uint16_t keyGroup = 0;
        uint32_t wave = 0;
        std::optional<Wsmp> wsmp;
        std::vector<Connection> articulation;  // "art1" in "lart"
        bool levelTwo = false;                 // write the articulation as "art2" in "lar2" instead
    };
    struct Instrument {
        uint32_t bank = 0;
        uint32_t program = 0;
        std::vector<Connection> articulation;
        std::vector<Region> regions;
    };

    std::vector<Wave> waves;
    std::vector<Instrument> instruments;

    std::vector<uint8_t> Bytes() const;
    // Scale of a connection from a value in the DLS units (timecents, cents, 0.1 %).
    static int32_t Scale(double value) { return static_cast<int32_t>(value * 65536.0); }
};

}  // namespace morvane::test
