#include "tests/support/TempFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace morvane::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "morvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempFolder::PathOf(std::string_view relative) const { return path_ + "/" + std::string(relative); }

std::string TempFolder::Write(std::string_view relative, std::string_view bytes) const {
    const fs::path file = PathOf(relative);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

void TempFolder::MakeFolder(std::string_view relative) const { fs::create_directories(PathOf(relative)); }

std::string TempFolder::Read(std::string_view relative) const {
    std::ifstream in(PathOf(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(std::string_view relative) const {
    std::error_code ignored;
    return fs::exists(PathOf(relative), ignored);
}

CurrentFolder::CurrentFolder(const std::string& path) : previous_(fs::current_path().string()) {
    fs::current_path(path);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

}  // namespace morvane::test
