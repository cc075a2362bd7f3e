#pragma once
// The handler of every packet the server sends, by family and action. A pair
// without a handler is ignored: no reply, no log.

#include <array>
#include <cstdint>
#include <string>

#include "data/pub/Receiver.h"
#include "dispatch/DownloadWatch.h"
#include "dispatch/PacketTable.h"
#include "dispatch/WarpWatch.h"
#include "runtime/system/AnsiString.h"

class PacketProcessor {
public:
    // Dispatches by the game's table of handled pairs.
    PacketProcessor();
    // Dispatches by another table, which must outlive the processor; tests
    // give one whose handlers record what reaches them.
    explicit PacketProcessor(const PacketTable& table) : table_(&table) {}
    PacketProcessor(const PacketProcessor&) = delete;
    PacketProcessor& operator=(const PacketProcessor&) = delete;

    // Handles one server packet: runs the handler of its pair, if it has one
    // and its gate is open. A handler that reads past the end of the payload
    // stops there; the packet is dropped with one line on standard error and
    // the connection goes on.
    void DispatchPacket(int action, int family, System::AnsiString payload);

    static int DecodeNumber(System::AnsiString field);
    static System::AnsiString EncodeNumber(unsigned int value, int width);
    // Hundredths of a percent as "12.34%", "12.3%" or "12%".
    static System::AnsiString FormatPercent(int value);
    static char ByteToChar(unsigned char b) { return static_cast<char>(b); }

    // Sums and differences of payload numbers are worked in 64 bits and kept
    // as the int the game holds, stopping at its ends instead of wrapping.
    static int Saturated(int64_t value);
    // A four-byte count (experience, an amount) as the unsigned number the
    // server sends: above the largest int it stays at the largest instead of
    // coming out negative.
    static int UnsignedField(int decoded);

    // Adds the players, NPCs and ground items of a nearby-entities payload
    // to the world; those already known stay as they are.
    void ParseNearbyEntities(System::AnsiString payload);
    void ParseOnlinePlayers(System::AnsiString payload);
    void ParseOnlineNames(System::AnsiString payload);
    void ParsePartyMembers(System::AnsiString list);

    // Changes one player's equipment, hair, skin or gender as an appearance
    // change gives it; the equipment and barber replies pass theirs too.
    void ApplyAppearanceChange(System::AnsiString payload);

    // Fills the three character-selection players from a character list.
    void ParseCharacterList(System::AnsiString list);

    // The character, its inventory and its spells, as entering the world
    // gives them.
    void ParseWelcomeCharacter(System::AnsiString payload);
    void ParseInventory(System::AnsiString text);
    void ParseSpellList(System::AnsiString text);

    // Opens the paperdoll window with a character's paperdoll reply.
    void ParsePaperdoll(System::AnsiString payload);
    // Opens the book window with a player's book reply.
    void ParseBook(System::AnsiString payload);

    // Ends a wait for the server's files that has gone on too long.
    DownloadWatch downloadWatch;

    // The parts of the data files the server sends during play, in this
    // order: items, NPCs, skills, classes.
    std::array<morvane::pub::Receiver, 4> receivers;

    // Gives up a warp the server never completes.
    WarpWatch warpWatch;

    // One line on standard error about a packet dropped or refused, unless
    // the last such line is less than a second old: a server that sends
    // garbage cannot flood it.
    void ReportDropped(const std::string& line);

    // Lines written about dropped packets, and those left out because the
    // last line was too recent.
    int MalformedLines() const { return malformedLines_; }
    int MalformedSilenced() const { return malformedSilenced_; }

private:
    bool GateOpen(morvane::net::PacketPair pair) const;
    void ReportMalformed(morvane::net::PacketPair pair, std::size_t length);

    const PacketTable* table_;
    int malformedLines_ = 0;
    int malformedSilenced_ = 0;
    uint64_t lastMalformedLineMs_ = 0;  // on the host's clock
};
