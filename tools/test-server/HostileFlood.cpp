#include "HostileFlood.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ServerWire.h"
#include "dispatch/HandledPairList.h"

namespace testserver {

namespace {

using morvane::net::PacketPair;

// The raw reply codes the client hands to its dispatch, by pair.
struct RawRow {
    PacketPair pair;
    int code;
};
constexpr RawRow kRawCodes[] = {
    {{19, 8}, 4},   {{5, 240}, 5}, {{5, 241}, 6}, {{5, 242}, 7}, {{5, 243}, 8},
    {{5, 244}, 12}, {{22, 18}, 9}, {{19, 6}, 10}, {{22, 3}, 11},
};

// The pairs that carry files: a map file, or a part of a data file whose
// records the client reads into its item, NPC, skill or class data.
constexpr PacketPair kMapFiles[] = {{5, 240}, {19, 6}, {19, 8}};
struct DataPartRow {
    PacketPair pair;
    const char* magic;
    int names;
    int dataBytes;
};
constexpr DataPartRow kDataParts[] = {
    {{5, 241}, "MIF", 1, 58},
    {{5, 242}, "MNF", 1, 39},
    {{5, 243}, "MSF", 2, 51},
    {{5, 244}, "MCF", 1, 14},
};

constexpr PacketPair kConnectionPing{1, 8};
// Family 53 is read only after this switch says exactly [0x02].
constexpr PacketPair kProgressionSwitch{53, 220};

// Bytes that decode to the ends of a number: 0 is the digit -1, 252 and 253
// the top digits, 254 ends a number early and 255 separates texts.
constexpr std::array<char, 7> kExtremeBytes = {'\x00', '\x01', '\x02', '\xFC', '\xFD', '\xFE', '\xFF'};

constexpr std::size_t kLongest = 4096;

}  // namespace

std::span<const PacketPair> HostileFlood::Pairs() { return kHandledPairList; }

HostileFlood::HostileFlood(std::uint32_t seed, std::vector<int> playerIds)
    : seed_(seed), playerIds_(std::move(playerIds)), random_(seed) {}

std::string HostileFlood::Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(Below(256));
    return bytes;
}

std::string HostileFlood::Fields() {
    std::string fields;
    for (int n = 1 + Below(16); n > 0; --n) {
        switch (Below(7)) {
            case 0:
                fields += ServerWire::Number(
                    static_cast<std::uint32_t>(
                        playerIds_[static_cast<std::size_t>(Below(static_cast<int>(playerIds_.size())))]),
                    2);
                break;
            case 1:
                fields += ServerWire::Number(static_cast<std::uint32_t>(Below(21)), 1);
                break;
            case 2:
                fields += ServerWire::Number(static_cast<std::uint32_t>(Below(253 * 253)), 2);
                break;
            case 3:
                fields += ServerWire::Number(static_cast<std::uint32_t>(random_()), 4);
                break;
            case 4:
                fields += ServerWire::Number(static_cast<std::uint32_t>(Below(253 * 253 * 253)), 3);
                break;
            case 5:
                fields += '\xFF';
                break;
            default:
                fields += std::string(static_cast<std::size_t>(1 + Below(8)), static_cast<char>('a' + Below(26)));
                break;
        }
    }
    return fields;
}

std::string HostileFlood::DataPart(int names, int dataBytes, const char* magic) {
    // Part 1 of a whole file: its records framed as the client counts them,
    // their names and every value in them drawn at random.
    const int records = 1 + Below(6);
    std::string part(1, '\x02');
    part += magic;
    part += ServerWire::Number(static_cast<std::uint32_t>(Below(253 * 253)), 2);
    part += ServerWire::Number(static_cast<std::uint32_t>(Below(253 * 253)), 2);
    part += ServerWire::Number(static_cast<std::uint32_t>(records), 2);
    part += static_cast<char>(Below(256));
    for (int r = 0; r < records; ++r) {
        std::string namesText;
        for (int n = 0; n < names; ++n) {
            const int length = Below(12);
            part += static_cast<char>(length == 0 ? 254 : length + 1);
            namesText += std::string(static_cast<std::size_t>(length), static_cast<char>('a' + Below(26)));
        }
        part += namesText + Bytes(static_cast<std::size_t>(dataBytes));
    }
    return part;
}

std::string HostileFlood::Payload(const char*& kind) {
    switch (Below(7)) {
        case 0:
            kind = "empty";
            return {};
        case 1:
            kind = "short";
            return Bytes(static_cast<std::size_t>(1 + Below(4)));
        case 2:
            kind = "random";
            return Bytes(static_cast<std::size_t>(5 + Below(40)));
        case 3:
            kind = "long";
            return Bytes(static_cast<std::size_t>(45 + Below(static_cast<int>(kLongest) - 44)));
        case 4: {
            kind = "separators";
            std::string bytes = Bytes(static_cast<std::size_t>(1 + Below(128)));
            for (char& c : bytes)
                if (Below(3) == 0) c = '\xFF';
            return bytes;
        }
        case 5:
            kind = "fields";
            return Fields();
        default: {
            kind = "extremes";
            std::string bytes(static_cast<std::size_t>(1 + Below(48)), '\0');
            for (char& c : bytes) c = kExtremeBytes[static_cast<std::size_t>(Below(kExtremeBytes.size()))];
            return bytes;
        }
    }
}

HostilePacket HostileFlood::Next() {
    if (round_.empty()) {
        round_.resize(Pairs().size());
        for (std::size_t i = 0; i < round_.size(); ++i) round_[i] = i;
        std::shuffle(round_.begin(), round_.end(), random_);
    }
    const std::size_t row = round_.back();
    round_.pop_back();
    covered_.insert(row);

    HostilePacket packet;
    packet.pair = Pairs()[row];
    if (packet.pair.action == kEveryAction) packet.pair.action = Below(256);
    packet.payload = Payload(packet.kind);
    // Half the time the switch opens family 53, so that its rows are read,
    // and a file's pair carries what passes for its file, with random
    // contents, so that the readers behind the first checks are reached.
    if (packet.pair == kProgressionSwitch && Below(2) == 0) {
        packet.payload.assign(1, '\x02');
        packet.kind = "switch-on";
    }
    for (const PacketPair& map : kMapFiles) {
        if (packet.pair == map && Below(2) == 0) {
            packet.payload = "MMF" + (Below(2) == 0 ? Fields() : Bytes(static_cast<std::size_t>(43 + Below(400))));
            packet.kind = "map-file";
        }
    }
    for (const DataPartRow& row : kDataParts) {
        if (packet.pair == row.pair && Below(2) == 0) {
            packet.payload = DataPart(row.names, row.dataBytes, row.magic);
            packet.kind = "data-part";
        }
    }
    for (const RawRow& raw : kRawCodes) {
        if (raw.pair == packet.pair && Below(2) == 0) packet.rawCode = raw.code;
    }
    if (packet.pair == kConnectionPing) ++pingsSent_;
    ++sent_;
    return packet;
}

}  // namespace testserver
