// Resume lines come from the server: any line must parse, and the session
// must come out of it with a window inside its range. A resume-result line
// fed to a resumer must leave it in one of its three states.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/resume/Line.h"
#include "net/resume/Resumer.h"
#include "net/resume/Session.h"

namespace {

// Connects at once and then hands out one line.
class OneLineTransport : public morvane::net::Transport {
public:
    explicit OneLineTransport(std::string line) : line_(std::move(line)) {}
    bool Connect(std::string_view, int) override { return true; }
    void Close() override {}
    int Send(std::string_view bytes) override { return static_cast<int>(bytes.size()); }
    bool SendText(std::string_view) override { return true; }
    std::vector<morvane::net::TransportEvent> Poll() override {
        std::vector<morvane::net::TransportEvent> events(2);
        events[0].kind = morvane::net::TransportEvent::Connected;
        events[1].kind = morvane::net::TransportEvent::TextLine;
        events[1].bytes = line_;
        return events;
    }
    bool Connected() const override { return true; }

private:
    std::string line_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace morvane::net::resume;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Line line = ParseLine(text);
    for (const auto& [key, value] : line.keys)
        if (key.empty()) std::abort();

    Session& session = Session::Instance();
    session.OnServerLine(text);
    if (session.window < Session::kMinWindow || session.window > Session::kMaxWindow) std::abort();

    const std::string copy(text);
    Resumer resumer([&copy] { return std::make_unique<OneLineTransport>(copy); }, "h", 1, "native", Grant{"c", "t", 30},
                    Loaded{}, 0);
    const int state = resumer.Poll(250);
    if (state < Resumer::Trying || state > Resumer::Failed) std::abort();
    // A failure always names its reason, but for the server's own reason,
    // which may be empty.
    const bool emptyServerReason = line.word == "resume-result" && line.Key("reason") == std::optional<std::string>("");
    if (state == Resumer::Failed && resumer.Reason().empty() && !emptyServerReason) std::abort();
    return 0;
}
