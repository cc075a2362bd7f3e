/*
 * Turns the RIFF tree of a DLS bank into tables of zones, samples and presets, then writes these
 * out as a SoundFont 2 file. Chunks, waves and the bank's tables are views into the caller's
 * bytes, which must stay alive until the conversion returns; the finished file holds its own copy.
 * The wave pool is read first, then the instruments, whose regions name a wave by its index in the
 * pool table. A usable region becomes one zone, and a wave is copied when a zone first needs it,
 * so unused waves take no space. Writing waits until the tables are complete, because the records
 * of a SoundFont point at one another by index.
 */
#include "audio/synth/DlsConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "audio/synth/ByteSpan.h"
#include "audio/synth/SoundFontGenerator.h"

namespace morvane::audio {
namespace {

using synth::ByteSpan;
using namespace synth;  // generator numbers

// SoundFont 2 asks for at least 46 zero samples after each sample, so that an interpolator reading
// past the end does not run into the next one.
constexpr int kGuardSamples = 46;
// The sample index in a zone is 16-bit, and the header list needs room for its closing record too.
constexpr std::size_t kMaxSampleHeaders = 65534;
// Bag, zone and preset indices of a SoundFont 2 file are 16-bit.
constexpr std::size_t kMaxIndex = 65535;

// For a list, payload begins after the four-byte list type, so it can go straight back into
// Children; for a plain chunk it is the whole body.
struct Chunk {
    char id[4]{};
    char listType[4]{};
    bool isList = false;
    ByteSpan payload;

    // Compares four bytes whatever the tag's length, so a tag must have at least four characters;
    // short names carry their spaces, as in "fmt ".
    bool Is(std::string_view tag) const { return std::memcmp(id, tag.data(), 4) == 0; }
    bool IsList(std::string_view type) const {
        return isList && (Is("LIST") || Is("RIFF")) && std::memcmp(listType, type.data(), 4) == 0;
    }
};

// The chunks in range, the first `most` of them.
std::vector<Chunk> Children(ByteSpan range, std::size_t most = SIZE_MAX) {
    std::vector<Chunk> out;
    std::uint64_t at = 0;
    while (out.size() < most && range.size() - at >= 8 && at <= range.size()) {
        std::uint64_t size = range.U32(at + 4);
        // A size of all ones means the length was not known when the chunk was written; it is
        // taken to reach the end of the range.
        if (size == 0xFFFFFFFFu) size = range.size() - at - 8;
        // A chunk that claims more than the range holds ends the walk; those already found are
        // kept, so a cut file still yields its intact front part.
        if (!range.Fits(at + 8, size)) break;
        Chunk c;
        std::memcpy(c.id, range.data() + at, 4);
        c.payload = range.Sub(at + 8, size);
        if ((c.Is("LIST") || c.Is("RIFF")) && size >= 4) {
            c.isList = true;
            std::memcpy(c.listType, c.payload.data(), 4);
            c.payload = c.payload.Sub(4);
        }
        out.push_back(c);
        // Chunks start at even offsets, and the pad byte is not part of the size: a 5-byte body
        // moves at by 8 + 5 + 1 = 14. A last chunk without its pad byte is still kept, as it was
        // stored before the range check.
        at += 8 + size + (size & 1);
        if (at > range.size()) break;
    }
    return out;
}

// The result points into the vector, so the vector must outlive it and must not grow meanwhile. Of
// several chunks with the same id the first wins.
const Chunk* Find(const std::vector<Chunk>& chunks, std::string_view id) {
    for (const Chunk& c : chunks) {
        if (c.Is(id)) return &c;
    }
    return nullptr;
}

const Chunk* FindList(const std::vector<Chunk>& chunks, std::string_view type) {
    for (const Chunk& c : chunks) {
        if (c.IsList(type)) return &c;
    }
    return nullptr;
}

struct SampleSettings {
    bool present = false;
    int unityNote = 60;
    int fineTune = 0;
    double gain = 0.0;
    bool loop = false;
    std::uint32_t loopStart = 0;
    std::uint32_t loopLength = 0;
};

// present stays false when the chunk is missing or shorter than its 20 fixed bytes; the caller
// then falls back from the region's settings to the wave's.
SampleSettings ReadWsmp(const std::vector<Chunk>& chunks) {
    SampleSettings s;
    const Chunk* c = Find(chunks, "wsmp");
    if (!c || c->payload.size() < 20) return s;
    ByteSpan w = c->payload;
    std::uint64_t header = w.U32(0);
    s.present = true;
    s.unityNote = w.U16(4);
    s.fineTune = w.I16(6);
    s.gain = w.I32(8) / 65536.0;
    // The loop record follows a header whose length the chunk itself states: with a header of 20,
    // start is read at 28 and length at 32. The sum is 64-bit, so a huge header length fails the
    // check instead of wrapping. Further loops are ignored.
    if (w.U32(16) != 0 && w.Fits(0, header + 16)) {
        s.loop = true;
        s.loopStart = w.U32(header + 8);
        s.loopLength = w.U32(header + 12);
    }
    return s;
}

struct Connection {
    std::uint16_t source = 0, control = 0, destination = 0;
    double scale = 0.0;
};

std::vector<Connection> Articulation(const std::vector<Chunk>& chunks) {
    std::vector<Connection> out;
    const Chunk* lart = FindList(chunks, "lart");
    if (!lart) return out;
    for (const Chunk& art : Children(lart->payload)) {
        if (!art.Is("art1") || art.payload.size() < 8) continue;
        ByteSpan a = art.payload;
        std::uint64_t header = a.U32(0), count = a.U32(4);
        // The stated count is not relied on: reading stops at the first 12-byte record that does
        // not fit. The scale is signed 16.16 fixed point, so 0x00018000 becomes 1.5.
        for (std::uint64_t i = 0; i < count && a.Fits(header + i * 12, 12); ++i) {
            std::uint64_t at = header + i * 12;
            out.push_back({a.U16(at), a.U16(at + 2), a.U16(at + 4), a.I32(at + 8) / 65536.0});
        }
    }
    return out;
}

struct Wave {
    ByteSpan data;
    std::uint32_t rate = 0;
    SampleSettings settings;
    std::uint64_t Samples() const { return data.size() / 2; }
};

// wave is an index into the pool table, not an offset. An empty connections list means that the
// instrument's own list applies.
struct Region {
    int loKey = 0, hiKey = 127, loVel = 0, hiVel = 127;
    int keyGroup = 0;
    std::uint32_t wave = 0;
    SampleSettings settings;
    std::vector<Connection> connections;
};

struct Instrument {
    std::uint32_t bank = 0;
    int program = 0;
    std::vector<Connection> connections;
    std::vector<Region> regions;
};

struct Envelope {
    double attack, decay, sustain, release, keyToDecay;
};

struct Generator {
    std::uint16_t op;
    std::int16_t amount;
};

// The articulation values a region plays with, from the connection table.
struct Voicing {
    double attenuation = 0.0, pan = 0.0;
    // The frequency is in cents relative to 8.176 Hz, so -851.3 gives about 5 Hz. Times are in
    // timecents, where 0 is one second and -32768 stands for no time at all. Sustain is in tenths
    // of a percent, so 1000 is full level.
    double lfoFrequency = -851.3, lfoDelay = -32768.0;
    Envelope volume{-32768, -32768, 1000, -32768, 0};
    Envelope modulation{-32768, -32768, 1000, -32768, 0};
    double lfoToPitch = 0.0, lfoToVolume = 0.0, wheelVibrato = 0.0;
    double velocityToAttack = 0.0, modVelocityToAttack = 0.0, modEnvToPitch = 0.0;
};

constexpr std::uint16_t kSrcNone = 0, kSrcLfo = 1, kSrcVelocity = 2, kSrcKey = 3, kSrcEg2 = 5;
constexpr std::uint16_t kCtrlWheel = 129;

// Starts from the defaults in Voicing and overwrites what the table names, so the last of several
// connections to one destination wins. Combinations not listed here are ignored.
Voicing Articulate(const std::vector<Connection>& connections) {
    Voicing v;
    for (const Connection& c : connections) {
        double s = c.scale;
        if (c.source == kSrcNone && c.control == 0) {
            switch (c.destination) {
                case 1:
                    v.attenuation = -s;
                    break;
                case 4:
                    v.pan = s;
                    break;
                case 260:
                    v.lfoFrequency = s;
                    break;
                case 261:
                    v.lfoDelay = s;
                    break;
                case 518:
                    v.volume.attack = s;
                    break;
                case 519:
                    v.volume.decay = s;
                    break;
                case 521:
                    v.volume.release = s;
                    break;
                case 522:
                    v.volume.sustain = s;
                    break;
                case 778:
                    v.modulation.attack = s;
                    break;
                case 779:
                    v.modulation.decay = s;
                    break;
                case 781:
                    v.modulation.release = s;
                    break;
                case 782:
                    v.modulation.sustain = s;
                    break;
                default:
                    break;
            }
        } else if (c.source == kSrcLfo && c.control == 0 && c.destination == 3) {
            v.lfoToPitch = s;
        } else if (c.source == kSrcLfo && c.control == 0 && c.destination == 1) {
            v.lfoToVolume = s;
        } else if (c.source == kSrcLfo && c.control == kCtrlWheel && c.destination == 3) {
            v.wheelVibrato = s;
        } else if (c.source == kSrcVelocity && c.destination == 518) {
            v.velocityToAttack = s;
        } else if (c.source == kSrcVelocity && c.destination == 778) {
            v.modVelocityToAttack = s;
        } else if (c.source == kSrcKey && c.destination == 519) {
            v.volume.keyToDecay = s;
        } else if (c.source == kSrcKey && c.destination == 779) {
            v.modulation.keyToDecay = s;
        } else if (c.source == kSrcEg2 && c.destination == 3) {
            v.modEnvToPitch = s;
        }
    }
    return v;
}

// Limits the value before the cast, since converting an out-of-range double to a 16-bit integer is
// undefined: 40000 becomes 32767.
std::int16_t Amount(double x) {
    double r = std::round(x);  // halves away from zero
    return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

void AddEnvelope(std::vector<Generator>& gens, const Envelope& e, bool volume) {
    // DLS scales decay by key number counted from key 0, SoundFont 2 by the distance below key 60.
    // Moving the base to key 60 and flipping the sign gives the same line: with keyToDecay = -1280
    // and decay = 0, the base is -600 and the slope 10 per key, so key 72 gets -600 + (60 - 72) *
    // 10 = -720, which is also 72 * -10.
    double decay = e.decay + 60.0 * e.keyToDecay / 128.0;
    double keyToDecay = -e.keyToDecay / 128.0;
    double level = std::clamp(e.sustain / 1000.0, 0.0, 1.0);
    if (volume) {
        gens.push_back({kAttackVolEnv, Amount(e.attack)});
        gens.push_back({kDecayVolEnv, Amount(decay)});
        // DLS gives sustain as a level, SoundFont 2 as a drop from full level: centibels for
        // volume, tenths of a percent for modulation. A sustain of 250 becomes 0.75 * 960 = 720
        // here and 750 in the other branch.
        gens.push_back({kSustainVolEnv, Amount((1.0 - level) * 960.0)});
        gens.push_back({kReleaseVolEnv, Amount(e.release)});
        gens.push_back({kKeynumToVolEnvDecay, Amount(keyToDecay)});
    } else {
        gens.push_back({kAttackModEnv, Amount(e.attack)});
        gens.push_back({kDecayModEnv, Amount(decay)});
        gens.push_back({kSustainModEnv, Amount((1.0 - level) * 1000.0)});
        gens.push_back({kReleaseModEnv, Amount(e.release)});
        gens.push_back({kKeynumToModEnvDecay, Amount(keyToDecay)});
    }
}

std::optional<Wave> ReadWave(ByteSpan pool, std::uint64_t offset) {
    // Twelve bytes are the smallest list: id, size and list type.
    if (offset + 12 > pool.size()) return std::nullopt;
    // Only the chunk at the offset: walking the rest of the pool from every
    // cue would make a large pool take quadratic time.
    auto chunks = Children(pool.Sub(offset), 1);
    if (chunks.empty() || !chunks[0].IsList("wave")) return std::nullopt;
    auto parts = Children(chunks[0].payload);
    const Chunk* fmt = Find(parts, "fmt ");
    const Chunk* data = Find(parts, "data");
    if (!fmt || !data || fmt->payload.size() < 16) return std::nullopt;
    // Accepts uncompressed PCM, one channel, 16 bits; a wave in another format gives nullopt, and
    // the regions that use it are skipped later.
    if (fmt->payload.U16(0) != 1 || fmt->payload.U16(2) != 1 || fmt->payload.U16(14) != 16) return std::nullopt;
    Wave w;
    w.data = data->payload;
    w.rate = fmt->payload.U32(4);
    w.settings = ReadWsmp(parts);
    return w;
}

std::vector<Instrument> ReadInstruments(ByteSpan lins) {
    std::vector<Instrument> out;
    for (const Chunk& ins : Children(lins)) {
        if (!ins.IsList("ins ")) continue;
        auto parts = Children(ins.payload);
        Instrument instrument;
        // An instrument without a usable header stays at bank 0, program 0 rather than being
        // dropped.
        if (const Chunk* insh = Find(parts, "insh"); insh && insh->payload.size() >= 12) {
            instrument.bank = insh->payload.U32(4);
            instrument.program = static_cast<int>(insh->payload.U32(8) & 0x7F);
        }
        instrument.connections = Articulation(parts);
        if (const Chunk* lrgn = FindList(parts, "lrgn")) {
            for (const Chunk& rgn : Children(lrgn->payload)) {
                if (!rgn.IsList("rgn ") && !rgn.IsList("rgn2")) continue;
                auto rparts = Children(rgn.payload);
                const Chunk* rgnh = Find(rparts, "rgnh");
                const Chunk* wlnk = Find(rparts, "wlnk");
                if (!rgnh || !wlnk || rgnh->payload.size() < 12 || wlnk->payload.size() < 12) continue;
                Region r;
                // The remainder keeps keys and velocities in 0..127, so that two of them can be
                // packed into one signed 16-bit range generator.
                r.loKey = rgnh->payload.U16(0) % 128;
                r.hiKey = rgnh->payload.U16(2) % 128;
                r.loVel = rgnh->payload.U16(4) % 128;
                r.hiVel = rgnh->payload.U16(6) % 128;
                r.keyGroup = rgnh->payload.U16(10);
                r.wave = wlnk->payload.U32(8);
                r.settings = ReadWsmp(rparts);
                r.connections = Articulation(rparts);
                instrument.regions.push_back(std::move(r));
            }
        }
        out.push_back(std::move(instrument));
    }
    return out;
}

// Writes RIFF chunks little-endian; list sizes are filled in once their contents are known.
class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) {
        U8(v & 0xFF);
        U8(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Tag(std::string_view t) { bytes.insert(bytes.end(), t.begin(), t.end()); }
    void Name(std::string_view n) {
        for (std::size_t i = 0; i < 20; ++i) U8(i < n.size() ? static_cast<std::uint8_t>(n[i]) : 0);
    }
    void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }

    template <typename Body>
    void Chunk(std::string_view id, Body body) {
        Tag(id);
        // The position is kept as an offset, not a pointer, because the body's writes may
        // reallocate the buffer.
        std::size_t sizeAt = bytes.size();
        U32(0);
        body();
        Finish(sizeAt);
    }
    template <typename Body>
    void List(std::string_view id, std::string_view type, Body body) {
        Chunk(id, [&] {
            Tag(type);
            body();
        });
    }

private:
    void Finish(std::size_t sizeAt) {
        auto size = static_cast<std::uint32_t>(bytes.size() - sizeAt - 4);
        for (int i = 0; i < 4; ++i) bytes[sizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
        // The pad byte is added after the size is stored, so the chunk's own size leaves it out,
        // while an enclosing list, finished later, counts it.
        if (size & 1) U8(0);
    }
};

// Positions count samples from the start of the whole sample block, not from the start of the
// wave.
struct SampleHeader {
    std::uint32_t start, end, loopStart, loopEnd, rate;
};

}  // namespace

bool IsDls(std::span<const std::uint8_t> bytes) {
    ByteSpan b(bytes);
    return b.size() >= 12 && b.HasTag(0, "RIFF") && b.HasTag(8, "DLS ");
}

// Gives an empty result when a required chunk is missing, when no region is usable or when an
// index would not fit. Single bad regions are left out and the rest is converted.
DlsConversion SoundFontFromDls(std::span<const std::uint8_t> bytes) {
    DlsConversion result;
    if (!IsDls(bytes)) return result;
    ByteSpan file(bytes);
    std::uint64_t riffSize = file.U32(4);
    // The RIFF size includes the four-byte form type, which lies before offset 12: a size of 1000
    // leaves 996 bytes of chunks.
    auto top = Children(file.Sub(12, riffSize >= 4 ? riffSize - 4 : 0));
    const Chunk* lins = FindList(top, "lins");
    const Chunk* ptbl = Find(top, "ptbl");
    const Chunk* wvpl = FindList(top, "wvpl");
    if (!lins || !ptbl || !wvpl || ptbl->payload.size() < 8) return result;

    // The pool table's offsets point into the wave pool's payload.
    std::vector<std::optional<Wave>> waves;
    {
        ByteSpan table = ptbl->payload;
        std::uint64_t header = table.U32(0), count = table.U32(4);
        for (std::uint64_t i = 0; i < count && table.Fits(header + i * 4, 4); ++i) {
            // An unreadable wave still takes its place as nullopt, so that the regions' table
            // indices keep matching.
            waves.push_back(ReadWave(wvpl->payload, table.U32(header + i * 4)));
        }
    }
    auto instruments = ReadInstruments(lins->payload);

    std::vector<std::int16_t> sampleData;  // written in order of first use
    std::map<std::uint32_t, std::uint32_t> waveStart;
    // Zones that play the same wave with the same loop share one header. Root key and fine tuning
    // are not part of the key, as they are written as generators of the zone.
    std::map<std::tuple<std::uint32_t, bool, std::uint32_t, std::uint32_t>, std::uint32_t> headerOf;
    std::vector<SampleHeader> headers;
    std::vector<std::vector<Generator>> zones;
    std::vector<std::size_t> instrumentFirstZone;
    std::vector<std::pair<int, int>> presets;  // bank, program
    std::size_t generatorCount = 0;

    for (const Instrument& instrument : instruments) {
        if (presets.size() + 1 > kMaxIndex - 1) return DlsConversion{};
        std::size_t firstZone = zones.size();
        DlsPresetExtras extras;
        for (const Region& region : instrument.regions) {
            if (region.wave >= waves.size() || !waves[region.wave]) continue;
            const Wave& wave = *waves[region.wave];
            SampleSettings s = region.settings.present ? region.settings : wave.settings;
            // Added in 64 bits so that a start near 4 GiB cannot wrap. In a wave of 1000 samples,
            // a loop from 900 with length 200 ends at 1100 and is dropped; the region then plays
            // unlooped.
            std::uint64_t loopEnd = std::uint64_t{s.loopStart} + s.loopLength;
            if (s.loop && (loopEnd <= s.loopStart || loopEnd > wave.Samples())) s.loop = false;
            // Clearing both fields gives all unlooped uses of a wave the same key, whatever their
            // discarded loop said.
            if (!s.loop) s.loopStart = s.loopLength = 0;

            auto key = std::make_tuple(region.wave, s.loop, s.loopStart, s.loopLength);
            auto found = headerOf.find(key);
            bool newWave = !waveStart.count(region.wave);
            if (found == headerOf.end()) {
                // Both limits are tested before anything is stored, so a region dropped here
                // leaves no wave start or header behind.
                if (headers.size() >= kMaxSampleHeaders) continue;
                // Sample positions are 32-bit in the file.
                if (newWave && sampleData.size() + wave.Samples() + kGuardSamples > 0x7FFFFFFFu) continue;
            }
            // A region's own connections replace the instrument's as a whole; the two lists are
            // not merged.
            Voicing v = Articulate(region.connections.empty() ? instrument.connections : region.connections);

            std::vector<Generator> gens;
            // SoundFont 2 wants the key range first and the velocity range next. The low bound
            // sits in the low byte: keys 36 to 60 give 36 + 60 * 256 = 15396.
            gens.push_back({kKeyRange, static_cast<std::int16_t>(region.loKey | (region.hiKey << 8))});
            gens.push_back({kVelRange, static_cast<std::int16_t>(region.loVel | (region.hiVel << 8))});
            gens.push_back({kOverridingRootKey, Amount(s.unityNote)});
            gens.push_back({kFineTune, Amount(s.fineTune)});
            gens.push_back({kPan, Amount(v.pan)});
            gens.push_back({kSampleModes, static_cast<std::int16_t>(s.loop ? 1 : 0)});
            if (region.keyGroup != 0) gens.push_back({kExclusiveClass, Amount(region.keyGroup)});
            AddEnvelope(gens, v.volume, true);
            AddEnvelope(gens, v.modulation, false);
            gens.push_back({kModEnvToPitch, Amount(v.modEnvToPitch)});
            // DLS has one LFO; it drives both the pitch (vibrato) and the volume LFO of SoundFont 2.
            gens.push_back({kFreqVibLfo, Amount(v.lfoFrequency)});
            gens.push_back({kDelayVibLfo, Amount(v.lfoDelay)});
            gens.push_back({kVibLfoToPitch, Amount(v.lfoToPitch)});
            gens.push_back({kFreqModLfo, Amount(v.lfoFrequency)});
            gens.push_back({kDelayModLfo, Amount(v.lfoDelay)});
            gens.push_back({kModLfoToVolume, Amount(v.lfoToVolume)});
            // The sample index must close the zone's generator list. Zero holds the place until
            // the header is known; gens.back() fills it in below, so nothing may be added after
            // this.
            gens.push_back({kSampleId, 0});
            // A bank too large for the 16-bit zone and generator indices is
            // refused: written anyway, its indices would wrap and point at the wrong zones.
            if (generatorCount + gens.size() > kMaxIndex || zones.size() + 1 > kMaxIndex) return DlsConversion{};

            if (found == headerOf.end()) {
                if (newWave) {
                    waveStart[region.wave] = static_cast<std::uint32_t>(sampleData.size());
                    // Reads through I16 rather than copying the block, which makes the
                    // little-endian samples right on any host.
                    for (std::uint64_t i = 0; i < wave.Samples(); ++i) sampleData.push_back(wave.data.I16(2 * i));
                    sampleData.insert(sampleData.end(), kGuardSamples, 0);
                }
                std::uint32_t start = waveStart[region.wave];
                SampleHeader h;
                h.start = start;
                h.end = start + static_cast<std::uint32_t>(wave.Samples());
                // With the wave at 5000, a loop start of 100 and a length of 200 give 5100 and
                // 5300; the end is the first sample after the loop.
                h.loopStart = s.loop ? start + s.loopStart : start;
                h.loopEnd = s.loop ? start + s.loopStart + s.loopLength : start;
                h.rate = wave.rate;
                found = headerOf.emplace(key, static_cast<std::uint32_t>(headers.size())).first;
                headers.push_back(h);
            }
            // The index is kept by its bit pattern: 40000 is held as -25536 and becomes 40000
            // again when written as unsigned.
            gens.back().amount = static_cast<std::int16_t>(static_cast<std::uint16_t>(found->second));
            generatorCount += gens.size();
            zones.push_back(std::move(gens));

            // Attenuation and gain are in tenths of a decibel, hence the division. One entry is
            // added per stored zone, so skipped regions do not shift the list against the zones.
            extras.levelCorrections.push_back(static_cast<float>((v.attenuation - s.gain) / 10.0));
            // The extras have room for one vibrato and one attack setting per preset, so the first
            // stored zone speaks for all of them.
            if (zones.size() - firstZone == 1) {
                extras.vibratoDepth = static_cast<float>(v.wheelVibrato);
                extras.vibratoRate = static_cast<float>(8.176 * std::exp2(v.lfoFrequency / 1200.0));
                extras.vibratoDelay =
                    v.lfoDelay <= -32768.0 ? 0.0f : static_cast<float>(std::exp2(v.lfoDelay / 1200.0));
                extras.velocityToAttack = static_cast<float>(v.velocityToAttack);
            }
        }
        // An instrument without a usable region adds no preset; the first-zone list, the presets
        // and the extras thus stay in step.
        if (zones.size() == firstZone) continue;
        // Bit 31 marks a drum kit, which SoundFont 2 keeps in bank 128. Otherwise bits 8 to 14 are
        // the bank: 0x0500 becomes 5.
        int bank = (instrument.bank & 0x80000000u) ? 128 : static_cast<int>((instrument.bank >> 8) & 0x7F);
        extras.bank = bank;
        extras.program = instrument.program;
        instrumentFirstZone.push_back(firstZone);
        presets.emplace_back(bank, instrument.program);
        result.extras.push_back(std::move(extras));
    }
    if (presets.empty()) {
        result.extras.clear();
        return result;
    }

    Writer w;
    // The bodies run at once, in the order written here. SoundFont 2 fixes the order of the three
    // lists and of the nine chunks in the last one.
    w.List("RIFF", "sfbk", [&] {
        w.List("LIST", "INFO", [&] {
            w.Chunk("ifil", [&] {
                w.U16(2);
                w.U16(1);
            });
            w.Chunk("isng", [&] {
                w.Tag("EMU8000");
                w.U8(0);
            });
            w.Chunk("INAM", [&] {
                w.Tag("gm.dls (converted in memory)");
                // The text has 28 characters; two zeros end it and keep the length even.
                w.Zeros(2);
            });
        });
        w.List("LIST", "sdta", [&] {
            w.Chunk("smpl", [&] {
                for (std::int16_t s : sampleData) w.U16(static_cast<std::uint16_t>(s));
            });
        });
        w.List("LIST", "pdta", [&] {
            auto n = static_cast<std::uint16_t>(presets.size());
            w.Chunk("phdr", [&] {
                for (std::uint16_t i = 0; i < n; ++i) {
                    w.Name("preset");
                    w.U16(static_cast<std::uint16_t>(presets[i].second));
                    w.U16(static_cast<std::uint16_t>(presets[i].first));
                    // Preset i owns bag i, which holds the single generator i, which names
                    // instrument i. The closing record holds n, marking where the last preset's
                    // bags end.
                    w.U16(i);
                    w.Zeros(12);
                }
                w.Name("EOP");
                w.U16(0);
                w.U16(0);
                w.U16(n);
                w.Zeros(12);
            });
            w.Chunk("pbag", [&] {
                for (std::uint32_t i = 0; i <= n; ++i) {
                    w.U16(static_cast<std::uint16_t>(i));
                    w.U16(0);
                }
            });
            // No modulators are written, but the list still needs its closing record of 10 bytes;
            // the same holds for the instrument modulators below.
            w.Chunk("pmod", [&] { w.Zeros(10); });
            w.Chunk("pgen", [&] {
                for (std::uint16_t i = 0; i < n; ++i) {
                    w.U16(kInstrument);
                    w.U16(i);
                }
                w.U32(0);
            });
            w.Chunk("inst", [&] {
                for (std::size_t first : instrumentFirstZone) {
                    w.Name("instrument");
                    // An instrument's zones run up to the next record's first zone: instruments
                    // with 3 and 2 zones give 0, 3 and a closing 5.
                    w.U16(static_cast<std::uint16_t>(first));
                }
                w.Name("EOI");
                w.U16(static_cast<std::uint16_t>(zones.size()));
            });
            w.Chunk("ibag", [&] {
                // A running sum of the zones' lengths. A zone has 24 generators, or 25 with a key
                // group, so one of each gives 0, 24 and a closing 49.
                std::size_t g = 0;
                for (const auto& z : zones) {
                    w.U16(static_cast<std::uint16_t>(g));
                    w.U16(0);
                    g += z.size();
                }
                w.U16(static_cast<std::uint16_t>(g));
                w.U16(0);
            });
            w.Chunk("imod", [&] { w.Zeros(10); });
            w.Chunk("igen", [&] {
                for (const auto& z : zones) {
                    for (const Generator& g : z) {
                        w.U16(g.op);
                        w.U16(static_cast<std::uint16_t>(g.amount));
                    }
                }
                w.U32(0);
            });
            w.Chunk("shdr", [&] {
                for (const SampleHeader& h : headers) {
                    w.Name("sample");
                    w.U32(h.start);
                    w.U32(h.end);
                    w.U32(h.loopStart);
                    w.U32(h.loopEnd);
                    w.U32(h.rate);
                    // The root key and tuning in the header are nominal, since the zones override
                    // them; the 1 at the end marks a mono sample.
                    w.U8(60);
                    w.U8(0);
                    w.U16(0);
                    w.U16(1);
                }
                w.Name("EOS");
                // With the 20-byte name this makes the 46 bytes of a sample header.
                w.Zeros(26);
            });
        });
    });
    result.soundFont = std::move(w.bytes);
    return result;
}

}  // namespace morvane::audio
