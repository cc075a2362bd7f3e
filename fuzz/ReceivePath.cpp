// Arbitrary server bytes into the client's receive path: frame reassembly
// over several reads, raw replies, the bit flip and unscrambling, and the
// hand-off of every packet. The first byte is the receive multiple (0 too),
// the second sets the size of the reads.

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/Client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static Client* client = [] {
        auto* c = new Client();
        c->PacketHandOff = [](int action, int family, const System::AnsiString& payload) {
            if (action < 0 || action > 255 || family < 0 || family > 255) __builtin_trap();
            volatile std::size_t n = payload.view().size();
            (void)n;
        };
        return c;
    }();
    client->HandleDisconnect();  // an empty buffer and clean flags for every input
    client->SetConnectionKeys(0, data[0], 0);
    const std::size_t chunk = data[1] % 64 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    std::size_t left = size - 2;
    while (left > 0) {
        const std::size_t n = left < chunk ? left : chunk;
        const int buffered = client->ReceiveData(nullptr, System::AnsiString(bytes, n));
        if (buffered < 0 || static_cast<std::size_t>(buffered) != client->ReceiveBuffer().size()) __builtin_trap();
        bytes += n;
        left -= n;
    }
    return 0;
}
