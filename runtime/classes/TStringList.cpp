/*
 * Keeps strings in a vector and moves them to and from text and files. LoadFromFile reads all
 * bytes before SetText splits them into lines; SaveToFile joins the lines with GetText, writes
 * them to a temporary file and renames that over the target. Both touch the old contents only once
 * the steps that can fail on the file are behind them. Sort and IndexOf share one comparison,
 * AnsiCompareText, so strings that it calls equal are interchangeable to both.
 */
#include "runtime/classes/TStringList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "runtime/classes/ClassesErrors.h"
#include "runtime/compat/Path.h"
#include "runtime/system/Sysutils.h"

namespace Classes {

namespace {

// A single write may take fewer bytes than asked or be interrupted by a signal, so this goes on
// from where the last call stopped.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The same folder means the same file system, which rename needs. Process id and counter keep
// concurrent saves apart: "data/a.txt" in process 812 gives "data/.a.txt.812.0.tmp" first.
std::string TemporaryNameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
}

}  // namespace

TStringList::~TStringList() = default;

void TStringList::Check(int index, int limit) const {
    if (index < 0 || index >= limit) {
        throw EStringListError("List index out of bounds (" + Sysutils::IntToStr(index) + ")");
    }
}

int TStringList::Add(const System::AnsiString& s) {
    strings_.push_back(s);
    return Count() - 1;
}

void TStringList::Insert(int index, const System::AnsiString& s) {
    Check(index, Count() + 1);
    strings_.insert(strings_.begin() + index, s);
}

void TStringList::Delete(int index) {
    Check(index, Count());
    strings_.erase(strings_.begin() + index);
}

System::AnsiString& TStringList::Get(int index) {
    Check(index, Count());
    return strings_[static_cast<std::size_t>(index)];
}

const System::AnsiString& TStringList::Get(int index) const {
    Check(index, Count());
    return strings_[static_cast<std::size_t>(index)];
}

// Both indexes are checked before the swap, so a bad one changes nothing.
void TStringList::Exchange(int i, int j) {
    Check(i, Count());
    Check(j, Count());
    std::swap(strings_[static_cast<std::size_t>(i)], strings_[static_cast<std::size_t>(j)]);
}

int TStringList::IndexOf(const System::AnsiString& s) const {
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        if (Sysutils::AnsiCompareText(strings_[i], s) == 0) return static_cast<int>(i);
    }
    return -1;
}

void TStringList::Clear() { strings_.clear(); }

void TStringList::Sort() {
    // An empty list must not get through: right would be -1 and the pivot index 2147483647.
    if (Count() > 1) QuickSort(0, Count() - 1);
}

// The old framework's quicksort, step for step: lists that collate equal
// come out in the same order as the game has always shown them.
void TStringList::QuickSort(int left, int right) {
    // Recursion handles the left part and the loop carries on with the right one.
    for (;;) {
        int i = left;
        int j = right;
        // Added as unsigned, since the sum of two large indexes could overflow an int.
        int pivot = static_cast<int>((static_cast<unsigned>(left) + static_cast<unsigned>(right)) / 2);
        do {
            while (Sysutils::AnsiCompareText(strings_[i], strings_[pivot]) < 0) ++i;
            while (Sysutils::AnsiCompareText(strings_[j], strings_[pivot]) > 0) --j;
            if (i <= j) {
                std::swap(strings_[i], strings_[j]);
                // The pivot is an index, not a copy, so it must follow its string. With b, c, a
                // the pivot c at 1 is swapped to 2; left at 1, it would name a.
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j) QuickSort(left, j);
        if (i >= right) return;
        left = i;
    }
}

// A string that itself contains a line break comes back from SetText as several.
System::AnsiString TStringList::GetText() const {
    std::string text;
    for (const System::AnsiString& s : strings_) {
        text += s.view();
        text += "\r\n";
    }
    return System::AnsiString(std::move(text));
}

void TStringList::SetText(const System::AnsiString& text) {
    strings_.clear();
    const char* p = text.c_str();  // the text ends at its first NUL
    while (*p != '\0') {
        const char* start = p;
        while (*p != '\0' && *p != '\r' && *p != '\n') ++p;
        strings_.emplace_back(std::string_view(start, static_cast<std::size_t>(p - start)));
        // Skipping CR and then LF makes the pair one line end. "a\r\n\r\nb" gives a, an empty
        // string and b, and a final line end adds no empty string.
        if (*p == '\r') ++p;
        if (*p == '\n') ++p;
    }
}

void TStringList::LoadFromFile(const System::AnsiString& name) {
    std::FILE* file = compat::PathFopen(name.c_str(), "rb");
    if (file == nullptr) throw EFOpenError("Cannot open file " + name);
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    // A read that fails half way would otherwise pass for a shorter file.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw EFOpenError("Cannot open file " + name);
    // Reached only after a complete read, which is why a failed load keeps the old strings.
    SetText(System::AnsiString(std::move(bytes)));
}

// Written beside the target and renamed over it: a full disk or a crash in
// the middle would otherwise leave the old file truncated and the data lost.
void TStringList::SaveToFile(const System::AnsiString& name) const {
    std::string target = compat::ResolvePath(name);
    // A link is kept a link: the file it points at is the one replaced.
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            // realpath allocates its result when given no buffer, so it is freed here.
            std::free(real);
        }
    }
    const std::string temporary = TemporaryNameBeside(target);
    const System::AnsiString text = GetText();

    // O_EXCL makes the open fail rather than write into a file that already exists.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw EFCreateError("Cannot create file " + name);
    struct stat existing {};
    bool ok = true;
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        // The mode given to open is cut by the umask; fchmod sets it exactly.
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;  // keep the old file's permissions
    }
    ok = ok && WriteAll(fd, text.c_str(), static_cast<std::size_t>(text.Length()));
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failure; the other steps are skipped once ok
    // is false.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    // Whichever step failed, the target has not been replaced, and only the temporary file needs
    // removing.
    if (!ok) {
        ::unlink(temporary.c_str());
        throw EFCreateError("Cannot create file " + name);
    }
}

}  // namespace Classes
