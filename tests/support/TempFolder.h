#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Tests make their files and folder trees here.

#include <string>
#include <string_view>

namespace morvane::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The absolute path, without a trailing "/".
    const std::string& Path() const { return path_; }
    std::string PathOf(std::string_view relative) const;

    // Writes a file (making the folders above it); returns its absolute path.
    std::string Write(std::string_view relative, std::string_view bytes) const;
    void MakeFolder(std::string_view relative) const;
    // The whole file, or an empty text when it cannot be read.
    std::string Read(std::string_view relative) const;
    bool Exists(std::string_view relative) const;

private:
    std::string path_;
};

// Makes a folder the current directory for the object's lifetime.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& path);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string previous_;
};

}  // namespace morvane::test
