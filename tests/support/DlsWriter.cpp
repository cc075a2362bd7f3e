/*
 * Serialises the waves and instruments a test has filled in as one RIFF file of type "DLS ".
 * Instruments go out first, each with its regions, which name their wave by its index in `waves`.
 * The waves are built in a second writer, so that their offsets are known when the pool table is
 * written ahead of the pool itself.
 */
#include "tests/support/DlsWriter.h"

#include "tests/support/RiffWriter.h"

namespace morvane::test {
namespace {

// The 20 is the size of the fixed part, counting this field itself; a loop adds one record of four
// 32-bit values, hence the 16.
void WriteWsmp(RiffWriter& w, const DlsWriter::Wsmp& s) {
    w.Open("wsmp").U32(20).U16(s.unityNote).U16(static_cast<uint16_t>(s.fineTune)).U32(static_cast<uint32_t>(s.gain));
    w.U32(0).U32(s.loop ? 1 : 0);
    if (s.loop) w.U32(16).U32(0).U32(s.loopStart).U32(s.loopLength);
    w.Close();
}

// An empty list writes no chunk at all. The 8 covers the size and count fields, and each
// connection after them takes 12 bytes.
void WriteArticulation(RiffWriter& w, const std::vector<DlsWriter::Connection>& connections, bool levelTwo) {
    if (connections.empty()) return;
    w.Open("LIST", levelTwo ? "lar2" : "lart").Open(levelTwo ? "art2" : "art1");
    w.U32(8).U32(static_cast<uint32_t>(connections.size()));
    for (const auto& c : connections) {
        w.U16(c.source).U16(c.control).U16(c.destination).U16(c.transform).U32(static_cast<uint32_t>(c.scale));
    }
    w.Close().Close();
}

}  // namespace

std::vector<uint8_t> DlsWriter::Bytes() const {
    RiffWriter w;
    w.Open("RIFF", "DLS ");
    w.Open("colh").U32(static_cast<uint32_t>(instruments.size())).Close();
    w.Open("LIST", "lins");
    for (const Instrument& ins : instruments) {
        w.Open("LIST", "ins ");
        w.Open("insh").U32(static_cast<uint32_t>(ins.regions.size())).U32(ins.bank).U32(ins.program).Close();
        w.Open("LIST", "lrgn");
        for (const Region& r : ins.regions) {
            w.Open("LIST", "rgn ");
            w.Open("rgnh").U16(r.loKey).U16(r.hiKey).U16(r.loVel).U16(r.hiVel).U16(0).U16(r.keyGroup).Close();
            if (r.wsmp) WriteWsmp(w, *r.wsmp);
            w.Open("wlnk").U16(0).U16(0).U32(1).U32(r.wave).Close();
            WriteArticulation(w, r.articulation, r.levelTwo);
            w.Close();
        }
        w.Close();
        // Instrument-wide connections sit beside the region list, not inside a region, and are
        // written in the level 1 form.
        WriteArticulation(w, ins.articulation, false);
        w.Close();
    }
    w.Close();

    // The wave pool first, to learn the offsets the pool table holds.
    RiffWriter pool;
    std::vector<uint32_t> offsets;
    for (const Wave& wave : waves) {
        // Taken before the wave is opened, so it points at the wave's LIST header. The first is 0;
        // after a 16-bit mono wave of two samples without a wsmp chunk (12 + 24 + 12 bytes) the
        // next is 48.
        offsets.push_back(static_cast<uint32_t>(pool.Out().size()));
        pool.Open("LIST", "wave");
        uint16_t block = static_cast<uint16_t>(wave.channels * wave.bits / 8);
        pool.Open("fmt ").U16(wave.formatTag).U16(wave.channels).U32(wave.rate).U32(wave.rate * block).U16(block);
        pool.U16(wave.bits).Close();
        if (wave.wsmp) WriteWsmp(pool, *wave.wsmp);
        pool.Open("data");
        for (int16_t s : wave.samples) pool.U16(static_cast<uint16_t>(s));
        pool.Close();
        pool.Close();
    }
    // Table entries keep the order of `waves`, which is what makes a region's wave index valid.
    w.Open("ptbl").U32(8).U32(static_cast<uint32_t>(offsets.size()));
    for (uint32_t o : offsets) w.U32(o);
    w.Close();
    w.Open("LIST", "wvpl").Bytes(pool.Out()).Close();
    w.Close();
    return w.Out();
}

}  // namespace morvane::test
