#include "tests/support/WaveWriter.h"

#include <fstream>

namespace morvane::test {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

WaveWriter& WaveWriter::Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::vector<uint8_t> body;
    const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    Put16(body, tag);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * align);
    Put16(body, align);
    Put16(body, bits);
    return Chunk("fmt ", body);
}

WaveWriter& WaveWriter::Chunk(const std::string& id, const std::vector<uint8_t>& body,
                              std::optional<uint32_t> declaredSize) {
    for (std::size_t i = 0; i < 4; ++i) chunks_.push_back(i < id.size() ? static_cast<uint8_t>(id[i]) : ' ');
    Put32(chunks_, declaredSize.value_or(static_cast<uint32_t>(body.size())));
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    if (body.size() % 2 == 1 && !declaredSize) chunks_.push_back(0);  // RIFF pads odd chunks to an even length
    return *this;
}

WaveWriter& WaveWriter::Data(const std::vector<uint8_t>& body, std::optional<uint32_t> declaredSize) {
    return Chunk("data", body, declaredSize);
}

WaveWriter& WaveWriter::Data16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> body;
    for (int16_t s : samples) Put16(body, static_cast<uint16_t>(s));
    return Data(body);
}

std::vector<uint8_t> WaveWriter::Bytes() const {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put32(out, static_cast<uint32_t>(4 + chunks_.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
}

bool WaveWriter::Save(const std::string& path) const {
    const auto bytes = Bytes();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::vector<uint8_t> WaveWriter::Pcm16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples) {
    return WaveWriter().Format(1, channels, rate, 16).Data16(samples).Bytes();
}

}  // namespace morvane::test
