/*
 * Looks up, reads, rewrites and renames files, resolving each name through the path hook at the
 * moment of use, so nothing is kept between calls. Failures come back as a state, an empty
 * optional or false; the std::filesystem queries take an error_code so that a file system error
 * does not throw. Replace depends on its order: write the sibling file, close it, and only then
 * rename it over the target.
 */
#include "data/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/compat/Path.h"

using System::AnsiString;

namespace {

std::filesystem::path Resolved(const AnsiString& name) {
    return std::filesystem::path(compat::ResolvePath(name.view()));
}

}  // namespace

DataFile::State DataFile::Probe(const AnsiString& name) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(Resolved(name), error);
    // This test comes before the one on error because status() may also set the error code for a
    // missing path. The other way round, a missing file would be reported as Other.
    if (status.type() == std::filesystem::file_type::not_found) return State::Missing;
    if (error) return State::Other;
    return status.type() == std::filesystem::file_type::regular ? State::File : State::Other;
}

bool DataFile::Exists(const AnsiString& name) {
    std::error_code error;
    return std::filesystem::exists(Resolved(name), error);
}

bool DataFile::FolderExists(const AnsiString& name) {
    std::error_code error;
    return std::filesystem::is_directory(Resolved(name), error);
}

std::optional<std::string> DataFile::Read(const AnsiString& name) {
    std::FILE* file = std::fopen(Resolved(name).c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error, so only ferror tells a complete
    // file from a partial one. An empty file gives an empty string, not nullopt.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

bool DataFile::Replace(const AnsiString& name, const std::string& bytes) {
    std::filesystem::path target = Resolved(name);
    std::filesystem::path temporary = target;
    // += adds the text without a separator, so "a/b.dat" becomes "a/b.dat.tmp" in the same folder,
    // where a rename needs no copying between file systems.
    temporary += ".tmp";
    std::error_code error;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), error);
        if (error) {
            std::fprintf(stderr, "Morvane: could not create the folder of %s: %s\n", name.c_str(),
                         error.message().c_str());
            return false;
        }
    }
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "Morvane: could not write %s: %s\n", name.c_str(), std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Kept at once because fclose may overwrite errno before the message is printed.
    int savedErrno = errno;
    // fclose flushes what is still buffered, so a full disk may show only here; its result counts
    // as much as that of fwrite.
    bool closed = std::fclose(file) == 0;
    if (!closed) savedErrno = errno;
    if (written && closed && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    if (written && closed) savedErrno = errno;
    std::remove(temporary.c_str());
    std::fprintf(stderr, "Morvane: could not write %s: %s; the old file is kept\n", name.c_str(),
                 std::strerror(savedErrno));
    return false;
}

bool DataFile::Rename(const AnsiString& from, const AnsiString& to) {
    std::filesystem::path target = Resolved(to);
    std::error_code error;
    // The error is not examined: if the folder could not be made, the rename below fails and gives
    // false.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    return std::rename(Resolved(from).c_str(), target.c_str()) == 0;
}
