#include "runtime/compat/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/system/Exception.h"

namespace compat {

namespace {

// One entry of a listing: its name folded to lower case, then as on disk.
using Entry = std::pair<std::string, std::string>;

// One directory as last listed, sorted by folded name and then by name, so
// that a look-up is a binary search and, when two entries differ only in
// case, the same one wins on every run.
struct Listing {
    std::vector<Entry> entries;
    timespec modified{};
    timespec listedAt{};
};

struct DirectoryCache {
    std::mutex mutex;
    std::string workingDirectory;
    std::unordered_map<std::string, Listing> directories;
};

DirectoryCache& Cache() {
    static DirectoryCache* cache = new DirectoryCache;  // never destroyed: files are opened during exit
    return *cache;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

std::string Folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = FoldAscii(c);
    return out;
}

timespec Modified(const std::string& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) return timespec{};
    return info.st_mtim;
}

Listing List(const std::string& directory) {
    Listing listing;
    listing.modified = Modified(directory);
    clock_gettime(CLOCK_REALTIME, &listing.listedAt);
    if (DIR* dir = ::opendir(directory.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") listing.entries.emplace_back(Folded(name), name);
        }
        ::closedir(dir);
    }
    std::sort(listing.entries.begin(), listing.entries.end());
    return listing;
}

// A miss may only mean the file appeared after the listing. The folder's
// modification time says so, but file systems stamp it with a coarse clock,
// so a listing made within a second of that stamp is not trusted either.
bool MayBeStale(const Listing& listing, const std::string& directory) {
    const timespec now = Modified(directory);
    if (now.tv_sec != listing.modified.tv_sec || now.tv_nsec != listing.modified.tv_nsec) return true;
    return listing.listedAt.tv_sec <= listing.modified.tv_sec + 1;
}

// The entry spelled exactly as asked, else the first that differs only in case.
std::optional<std::string> Match(const Listing& listing, std::string_view name) {
    Entry key(Folded(name), std::string());
    auto first = std::lower_bound(listing.entries.begin(), listing.entries.end(), key);
    if (first == listing.entries.end() || first->first != key.first) return std::nullopt;
    key.second = name;
    const auto exact = std::lower_bound(first, listing.entries.end(), key);
    if (exact != listing.entries.end() && *exact == key) return exact->second;
    return first->second;
}

std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

void DropCacheIfMoved(DirectoryCache& cache) {
    // The cache holds names relative to the current directory, which start-up changes.
    const std::string cwd = CurrentDirectory();
    if (cwd != cache.workingDirectory) {
        cache.directories.clear();
        cache.workingDirectory = cwd;
    }
}

struct Found {
    std::optional<std::string> entry;
    bool fromOldListing = false;  // the match came from a listing made before this call
};

// The entry of directory whose name equals name ignoring case.
Found FindEntry(const std::string& directory, std::string_view name) {
    DirectoryCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    DropCacheIfMoved(cache);
    auto it = cache.directories.find(directory);
    if (it == cache.directories.end()) {
        it = cache.directories.emplace(directory, List(directory)).first;
    } else if (auto found = Match(it->second, name)) {
        return Found{std::move(found), true};
    } else if (MayBeStale(it->second, directory)) {
        it->second = List(directory);
    } else {
        return Found{};
    }
    return Found{Match(it->second, name), false};
}

void Forget(const std::string& directory) {
    DirectoryCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.directories.erase(directory);
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

// One case-insensitive walk over the components of a relative name. Each
// match taken from an older listing is noted (its folder and its path), so
// that a listing overtaken by renames can be checked afterwards.
std::string Search(const std::string& name, std::vector<std::pair<std::string, std::string>>& oldMatches) {
    std::vector<std::string> resolved;
    bool searching = true;  // once a component is missing, the rest cannot exist either
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part = std::string_view(name).substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        if (searching) {
            const std::string directory = resolved.empty() ? std::string(".") : Join(resolved);
            Found found = FindEntry(directory, part);
            if (found.entry) {
                resolved.push_back(std::move(*found.entry));
                if (found.fromOldListing) oldMatches.emplace_back(directory, Join(resolved));
                continue;
            }
            searching = false;
        }
        resolved.emplace_back(part);
    }
    std::string out = resolved.empty() ? std::string(".") : Join(resolved);
    if (name.back() == '/' && out != ".") out += '/';
    return out;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Names reach this hook from files and packets; a relative one must never
// leave the data folder, or a "..\\..\\" in a received name would let the
// server read or overwrite files of the user's. A ".." with nothing left to
// climb out of is dropped, as a shell does at "/".
std::string StayInside(const std::string& name) {
    std::vector<std::string_view> kept;
    std::size_t depth = 0;
    bool dropped = false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part = std::string_view(name).substr(start, end - start);
        start = end + 1;
        if (part == "..") {
            if (depth == 0) {
                dropped = true;
                continue;
            }
            --depth;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        kept.push_back(part);
    }
    if (!dropped) return name;
    std::string out;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '/';
        out += kept[i];
    }
    while (!out.empty() && out.front() == '/') out.erase(out.begin());
    return out;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
    std::string name(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/') return name;
    name = StayInside(name);
    if (name.empty()) return ".";
    if (Exists(name)) return name;

    std::vector<std::pair<std::string, std::string>> oldMatches;
    std::string out = Search(name, oldMatches);
    if (oldMatches.empty() || Exists(out)) return out;
    // Nothing there: a folder or file matched from an older listing may have
    // been removed or renamed since. Forget those listings and walk again.
    bool forgotten = false;
    for (const auto& [directory, matched] : oldMatches) {
        if (!Exists(matched)) {
            Forget(directory);
            forgotten = true;
        }
    }
    if (!forgotten) return out;
    oldMatches.clear();
    return Search(name, oldMatches);
}

void ClearPathCache() {
    DirectoryCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.directories.clear();
    cache.workingDirectory.clear();
}

std::FILE* PathFopen(const char* name, const char* mode) {
    return std::fopen(ResolvePath(name != nullptr ? name : "").c_str(), mode);
}

int PathRemove(const char* name) { return std::remove(ResolvePath(name != nullptr ? name : "").c_str()); }

int PathAccess(const char* name, int mode) { return ::access(ResolvePath(name != nullptr ? name : "").c_str(), mode); }

int LegacyFprintf(std::FILE* stream, const char* format, ...) {
    if (stream == nullptr) throw Sysutils::EAccessViolation("Access violation: fprintf to a null stream");
    va_list args;
    va_start(args, format);
    const int written = std::vfprintf(stream, format, args);
    va_end(args);
    return written;
}

int LegacyFclose(std::FILE* stream) { return stream == nullptr ? -1 : std::fclose(stream); }

}  // namespace compat
