// The packet layer against plain copying: frames built, scrambled and handed
// to the socket, and a received stream split, unflipped, unscrambled and
// handed on, each compared with memcpy of the same bytes in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/ByteScrambler.h"
#include "net/Client.h"
#include "net/TClientSocket.h"

namespace {

// A connected transport that keeps nothing of what it is given.
class SinkTransport : public morvane::net::Transport {
public:
    bool Connect(std::string_view, int) override { return true; }
    void Close() override {}
    int Send(std::string_view bytes) override {
        sent += bytes.size();
        return static_cast<int>(bytes.size());
    }
    std::vector<morvane::net::TransportEvent> Poll() override { return {}; }
    bool Connected() const override { return true; }
    std::size_t sent = 0;
};

constexpr int kFrames = 1000;
// Frames of a received stream: at most 1000, and below the client's limit of
// 400,000 buffered bytes, past which it drops the connection.
int StreamFrames(std::size_t payloadSize) {
    return static_cast<int>(std::min<std::size_t>(kFrames, 390000 / (payloadSize + 4)));
}

// A stream of server frames with payloads of the given size, as the client
// with receive multiple 5 reads them.
std::string ServerStream(std::size_t payloadSize) {
    std::string payload(payloadSize, '\0');
    for (std::size_t i = 0; i < payloadSize; ++i) payload[i] = static_cast<char>(1 + i % 250);
    std::string stream;
    for (int f = 0; f < StreamFrames(payloadSize); ++f) {
        const std::string plain = std::string("\x08\x01", 2) + payload;
        const System::AnsiString wire = Client::FlipHighBits(System::AnsiString(ByteScrambler::Scramble(5, plain)));
        stream += Client::EncodeNumber(static_cast<unsigned>(wire.Length()), 2).str() + wire.str();
    }
    return stream;
}

void BM_SendFrames(benchmark::State& state) {
    auto* sink = new SinkTransport();
    Scktcomp::TClientSocket socket(nullptr, sink);
    socket.Address = "127.0.0.1";
    socket.Port = 8078;
    socket.SetActive(true);
    Client client;
    client.AttachSocket(&socket);
    client.SetConnectionKeys(10, 5, 2);
    const System::AnsiString payload(std::string(static_cast<std::size_t>(state.range(0)), 'a'));
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) client.SendPacket(3, 6, payload);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(static_cast<std::int64_t>(sink->sent));
}

void BM_ReceiveFrames(benchmark::State& state) {
    const std::string stream = ServerStream(static_cast<std::size_t>(state.range(0)));
    Client client;
    client.SetConnectionKeys(0, 5, 2);
    std::size_t handed = 0;
    client.PacketHandOff = [&](int, int, const System::AnsiString& p) { handed += p.view().size(); };
    const System::AnsiString data(stream);
    for (auto _ : state) {
        client.ReceiveData(nullptr, data);
    }
    benchmark::DoNotOptimize(handed);
    state.SetItemsProcessed(state.iterations() * StreamFrames(static_cast<std::size_t>(state.range(0))));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

void BM_MemcpySameBytes(benchmark::State& state) {
    const std::string stream = ServerStream(static_cast<std::size_t>(state.range(0)));
    std::vector<char> target(stream.size());
    for (auto _ : state) {
        std::memcpy(target.data(), stream.data(), stream.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * StreamFrames(static_cast<std::size_t>(state.range(0))));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

}  // namespace

BENCHMARK(BM_SendFrames)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(BM_ReceiveFrames)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(BM_MemcpySameBytes)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK_MAIN();
