#include "tests/support/WordFilterWriter.h"

#include <filesystem>
#include <fstream>

#include "data/ByteScrambler.h"
#include "data/FileController.h"
#include "runtime/ProjectValues.h"
#include "tests/support/FileBytes.h"

namespace morvane::test {

std::string WordFilterWriter::Scrambled(std::string_view plain) {
    return ByteScrambler::Scramble(morvane::values::kWordFilterMultiple, plain);
}

bool WordFilterWriter::Write(const std::string& folder, std::string_view plain) {
    const std::filesystem::path path = folder + "/" + FileBytes::HostPath(FileController::GetDataFilePath(3).view());
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = Scrambled(plain);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace morvane::test
