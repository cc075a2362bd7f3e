#include "audio/synth/SoundFontBank.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "audio/synth/ByteSpan.h"
#include "runtime/ProjectValues.h"

namespace morvane::audio::synth {
namespace {

struct Chunk {
    bool found = false;
    ByteSpan body;
};

// The children of a RIFF list body; a child that runs past its parent makes
// the whole list unreadable, since its neighbours cannot be trusted either.
bool FindChunks(ByteSpan list, std::span<const char* const> ids, std::span<Chunk> out) {
    std::uint64_t at = 0;
    while (at + 8 <= list.size()) {
        std::uint64_t size = list.U32(at + 4);
        if (!list.Fits(at + 8, size)) return false;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!out[i].found && list.HasTag(at, ids[i])) out[i] = {true, list.Sub(at + 8, size)};
        }
        at += 8 + size + (size & 1);
    }
    return true;
}

// The LIST child of a given type inside the RIFF body.
ByteSpan FindList(ByteSpan body, const char* type, bool& bad) {
    std::uint64_t at = 0;
    while (at + 8 <= body.size()) {
        std::uint64_t size = body.U32(at + 4);
        if (!body.Fits(at + 8, size)) {
            bad = true;
            return {};
        }
        if (body.HasTag(at, "LIST") && size >= 4 && body.HasTag(at + 8, type)) return body.Sub(at + 12, size - 4);
        at += 8 + size + (size & 1);
    }
    return {};
}

struct Zone {
    std::uint32_t firstGen = 0, genEnd = 0;
};

struct RawGen {
    std::uint16_t op;
    std::uint16_t amount;
};

// Generators of one zone laid over a base, the way a zone overrides the one
// below it. Ranges are kept apart so that preset and instrument ranges can be
// intersected.
struct ZoneValues {
    std::array<std::int32_t, kGeneratorCount> gen{};
    std::array<bool, kGeneratorCount> set{};
    std::uint8_t loKey = 0, hiKey = 127, loVel = 0, hiVel = 127;
    int link = -1;           // instrument or sample index, -1 when the zone has none
    std::uint32_t zone = 0;  // among the instrument's zones, the global one not counted
};

void Apply(ZoneValues& z, std::span<const RawGen> gens, std::uint16_t linkOp) {
    for (const RawGen& g : gens) {
        if (g.op == kKeyRange) {
            z.loKey = g.amount & 0xFF;
            z.hiKey = g.amount >> 8;
        } else if (g.op == kVelRange) {
            z.loVel = g.amount & 0xFF;
            z.hiVel = g.amount >> 8;
        } else if (g.op == linkOp) {
            z.link = g.amount;
            return;  // generators after the link are ignored
        } else if (g.op < kGeneratorCount) {
            z.gen[g.op] = static_cast<std::int16_t>(g.amount);
            z.set[g.op] = true;
        }
    }
}

bool IsGlobalZone(std::span<const RawGen> gens, std::uint16_t linkOp) {
    return gens.empty() || gens.back().op != linkOp;
}

// Calls zone with each zone of bags from..to (an instrument's or a preset's)
// laid over the global zone, which is the first one when it names nothing.
template <typename Zone>
void ForEachZone(ZoneValues global, const std::vector<RawGen>& gens, const std::vector<std::uint32_t>& bags,
                 std::uint32_t from, std::uint32_t to, std::uint16_t linkOp, Zone&& zone) {
    for (std::uint32_t b = from; b < to; ++b) {
        std::span<const RawGen> own(gens.data() + bags[b], bags[b + 1] - bags[b]);
        if (b == from && IsGlobalZone(own, linkOp)) {
            Apply(global, own, linkOp);
            global.link = -1;
            continue;
        }
        ZoneValues z = global;
        Apply(z, own, linkOp);
        zone(z);
    }
}

// Generators that only an instrument zone may set; a preset zone's value is ignored.
bool InstrumentOnly(std::uint16_t op) {
    switch (op) {
        case kStartAddrsOffset:
        case kEndAddrsOffset:
        case kStartloopAddrsOffset:
        case kEndloopAddrsOffset:
        case kStartAddrsCoarseOffset:
        case kEndAddrsCoarseOffset:
        case kStartloopAddrsCoarseOffset:
        case kEndloopAddrsCoarseOffset:
        case kKeynum:
        case kVelocity:
        case kSampleModes:
        case kExclusiveClass:
        case kOverridingRootKey:
        case kInstrument:
        case kSampleId:
        case kKeyRange:
        case kVelRange:
            return true;
        default:
            return false;
    }
}

// Reads a bag table (4-byte records) and checks that its generator indices
// rise and stay inside the generator table.
bool ReadBags(ByteSpan bags, std::size_t genCount, std::vector<std::uint32_t>& out) {
    if (bags.size() % 4 != 0 || bags.size() < 4) return false;
    std::size_t n = bags.size() / 4;
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = bags.U16(i * 4);
        if (out[i] > genCount || (i > 0 && out[i] < out[i - 1])) return false;
    }
    return true;
}

bool ReadGens(ByteSpan gens, std::vector<RawGen>& out) {
    if (gens.size() % 4 != 0 || gens.size() < 4) return false;
    std::size_t n = gens.size() / 4;
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = {gens.U16(i * 4), gens.U16(i * 4 + 2)};
    return true;
}

}  // namespace

std::array<std::int32_t, kGeneratorCount> SoundFontBank::DefaultGenerators() {
    std::array<std::int32_t, kGeneratorCount> g{};
    g[kInitialFilterFc] = 13500;
    for (auto op : {kDelayModLfo, kDelayVibLfo, kDelayModEnv, kAttackModEnv, kHoldModEnv, kDecayModEnv, kReleaseModEnv,
                    kDelayVolEnv, kAttackVolEnv, kHoldVolEnv, kDecayVolEnv, kReleaseVolEnv}) {
        g[op] = -12000;
    }
    g[kKeyRange] = 127 << 8;
    g[kVelRange] = 127 << 8;
    g[kKeynum] = -1;
    g[kVelocity] = -1;
    g[kScaleTuning] = 100;
    g[kOverridingRootKey] = -1;
    return g;
}

int SoundFontBank::FindPreset(int bank, int program) const {
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (presets[i].bank == bank && presets[i].program == program) return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<SoundFontBank> SoundFontBank::Load(std::span<const std::uint8_t> bytes) {
    return Parse(bytes, nullptr);
}

std::unique_ptr<SoundFontBank> SoundFontBank::LoadOwning(std::vector<std::uint8_t>&& bytes) {
    return Parse(bytes, &bytes);
}

std::unique_ptr<SoundFontBank> SoundFontBank::Parse(std::span<const std::uint8_t> bytes,
                                                    std::vector<std::uint8_t>* keep) {
    ByteSpan file(bytes);
    if (file.size() < 12 || !file.HasTag(0, "RIFF") || !file.HasTag(8, "sfbk")) return nullptr;
    ByteSpan body = file.Sub(12, std::uint64_t{file.U32(4)} >= 4 ? std::uint64_t{file.U32(4)} - 4 : 0);
    bool bad = false;
    ByteSpan info = FindList(body, "INFO", bad);
    ByteSpan sdta = FindList(body, "sdta", bad);
    ByteSpan pdta = FindList(body, "pdta", bad);
    if (bad || pdta.empty()) return nullptr;

    // Version 3 banks hold compressed samples, which this reader cannot play.
    static constexpr const char* kInfoIds[] = {"ifil"};
    Chunk ifil[1];
    if (!FindChunks(info, kInfoIds, ifil)) return nullptr;
    if (ifil[0].found && ifil[0].body.U16(0) >= 3) return nullptr;

    static constexpr const char* kSdtaIds[] = {"smpl"};
    Chunk smpl[1];
    if (!FindChunks(sdta, kSdtaIds, smpl) || !smpl[0].found) return nullptr;

    static constexpr const char* kPdtaIds[] = {"phdr", "pbag", "pgen", "inst", "ibag", "igen", "shdr"};
    Chunk c[7];
    if (!FindChunks(pdta, kPdtaIds, c)) return nullptr;
    for (const Chunk& k : c) {
        if (!k.found) return nullptr;
    }
    ByteSpan phdr = c[0].body, pbag = c[1].body, pgen = c[2].body, inst = c[3].body, ibag = c[4].body, igen = c[5].body,
             shdr = c[6].body;
    if (phdr.size() % 38 || phdr.size() < 38 * 2 || inst.size() % 22 || inst.size() < 22 * 2 || shdr.size() % 46 ||
        shdr.size() < 46) {
        return nullptr;
    }

    std::vector<RawGen> presetGens, instGens;
    std::vector<std::uint32_t> presetBags, instBags;
    if (!ReadGens(pgen, presetGens) || !ReadGens(igen, instGens)) return nullptr;
    // The last record of each table is the terminal one and is never a zone of its own.
    if (!ReadBags(pbag, presetGens.size() - 1, presetBags) || !ReadBags(ibag, instGens.size() - 1, instBags)) {
        return nullptr;
    }

    auto bank = std::make_unique<SoundFontBank>();

    // Sample data. In place it needs 16-bit alignment and guard room inside
    // the file (the chunks after the samples); otherwise it is copied once,
    // with zeros after it.
    std::size_t sampleCount = smpl[0].body.size() / 2;
    const std::uint8_t* raw = smpl[0].body.data();
    const bool inPlace =
        keep != nullptr && std::endian::native == std::endian::little && sampleCount > 0 &&
        reinterpret_cast<std::uintptr_t>(raw) % alignof(std::int16_t) == 0 &&
        static_cast<std::size_t>(bytes.data() + bytes.size() - raw) >= 2 * (sampleCount + SoundFontBank::kGuardSamples);
    if (inPlace) {
        bank->data_ = {reinterpret_cast<const std::int16_t*>(raw), sampleCount + SoundFontBank::kGuardSamples};
    } else {
        bank->copied_.resize(sampleCount + SoundFontBank::kGuardSamples, 0);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bank->copied_.data(), raw, 2 * sampleCount);
        } else {
            for (std::size_t i = 0; i < sampleCount; ++i) {
                bank->copied_[i] = static_cast<std::int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
            }
        }
        bank->data_ = bank->copied_;
    }

    // Sample headers; one that lies outside the data or is a ROM sample is
    // kept as an empty sample so that indices stay valid, and plays nothing.
    std::size_t headerCount = shdr.size() / 46 - 1;
    std::vector<bool> playable(headerCount, false);
    bank->samples.resize(headerCount);
    for (std::size_t i = 0; i < headerCount; ++i) {
        std::uint64_t at = i * 46;
        SoundFontSample s;
        std::uint32_t start = shdr.U32(at + 20), end = shdr.U32(at + 24);
        std::uint32_t loopStart = shdr.U32(at + 28), loopEnd = shdr.U32(at + 32);
        s.rate = shdr.U32(at + 36);
        s.originalPitch = shdr.U8(at + 40);
        s.pitchCorrection = static_cast<std::int8_t>(shdr.U8(at + 41));
        std::uint16_t type = shdr.U16(at + 44);
        bool rom = (type & 0x8000) != 0;
        if (!rom && start < end && end <= sampleCount && s.rate > 0 && s.rate <= 1000000) {
            s.start = start;
            s.end = end;
            if (loopStart >= start && loopStart < loopEnd && loopEnd <= end) {
                s.loopStart = loopStart;
                s.loopEnd = loopEnd;
            }
            playable[i] = true;
        }
        if (s.originalPitch > 127) s.originalPitch = 60;
        bank->samples[i] = s;
    }

    // Instrument zones, each as its combined generator values and sample.
    std::size_t instCount = inst.size() / 22 - 1;
    std::vector<std::vector<ZoneValues>> instZones(instCount);
    std::vector<std::uint32_t> instZoneCount(instCount, 0);
    for (std::size_t i = 0; i < instCount; ++i) {
        std::uint32_t bagFrom = inst.U16(i * 22 + 20), bagTo = inst.U16((i + 1) * 22 + 20);
        if (bagFrom > bagTo || bagTo >= instBags.size()) continue;  // zones pointing nowhere
        ZoneValues global;
        global.gen = DefaultGenerators();
        ForEachZone(global, instGens, instBags, bagFrom, bagTo, kSampleId, [&](ZoneValues& z) {
            z.zone = instZoneCount[i]++;
            if (z.link < 0 || static_cast<std::size_t>(z.link) >= headerCount || !playable[z.link]) return;
            instZones[i].push_back(z);
        });
    }

    // Calls zone with each preset zone of preset p that names an instrument.
    std::size_t presetCount = phdr.size() / 38 - 1;
    auto forEachZone = [&](std::size_t p, auto&& zone) {
        std::uint32_t bagFrom = phdr.U16(p * 38 + 24), bagTo = phdr.U16((p + 1) * 38 + 24);
        if (bagFrom > bagTo || bagTo >= presetBags.size()) return;
        ForEachZone(ZoneValues{}, presetGens, presetBags, bagFrom, bagTo, kInstrument, [&](const ZoneValues& pz) {
            if (pz.link >= 0 && static_cast<std::size_t>(pz.link) < instCount) zone(pz);
        });
    };

    // Every preset zone plays each zone of its instrument, so a bank of a
    // megabyte could ask for billions of regions, more memory than there is.
    std::uint64_t regionCount = 0;
    for (std::size_t p = 0; p < presetCount; ++p) {
        forEachZone(p,
                    [&](const ZoneValues& pz) { regionCount += instZones[static_cast<std::size_t>(pz.link)].size(); });
    }
    if (regionCount > values::kMaxSoundFontRegions) return nullptr;

    bank->presets.reserve(presetCount);
    for (std::size_t p = 0; p < presetCount; ++p) {
        SoundFontPreset preset;
        const char* name = reinterpret_cast<const char*>(phdr.data() + p * 38);
        preset.name.assign(name, strnlen(name, 20));
        preset.program = phdr.U16(p * 38 + 20);
        preset.bank = phdr.U16(p * 38 + 22);
        std::uint32_t reached = 0;  // zones of the instruments before this preset zone's
        forEachZone(p, [&](const ZoneValues& pz) {
            const auto link = static_cast<std::size_t>(pz.link);
            for (const ZoneValues& iz : instZones[link]) {
                SoundFontRegion r;
                r.index = reached + iz.zone;
                r.loKey = std::max(pz.loKey, iz.loKey);
                r.hiKey = std::min(pz.hiKey, iz.hiKey);
                r.loVel = std::max(pz.loVel, iz.loVel);
                r.hiVel = std::min(pz.hiVel, iz.hiVel);
                if (r.loKey > r.hiKey || r.loVel > r.hiVel) continue;
                r.sample = static_cast<std::uint32_t>(iz.link);
                r.gen = iz.gen;
                for (std::uint16_t op = 0; op < kGeneratorCount; ++op) {
                    if (pz.set[op] && !InstrumentOnly(op)) r.gen[op] += pz.gen[op];
                }
                preset.regions.push_back(r);
            }
            reached += instZoneCount[link];
        });
        bank->presets.push_back(std::move(preset));
    }
    // Moving a vector keeps its buffer, so the view into it stays good.
    if (inPlace) bank->file_ = std::move(*keep);
    return bank;
}

}  // namespace morvane::audio::synth
