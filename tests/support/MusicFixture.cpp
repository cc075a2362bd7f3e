/*
 * Isolates a test from the machine's music setup by pointing two environment variables into a
 * temporary folder and resetting the shared music objects. The destructor undoes this, dropping
 * references to the fixture before its members go.
 */
#include "tests/support/MusicFixture.h"

#include <cstdlib>
#include <span>

#include "audio/Mixer.h"
#include "audio/music/MusicBank.h"
#include "runtime/res/OwnResources.h"

namespace morvane::test {
namespace {

void Keep(const char* name, std::string& saved, bool& had) {
    const char* v = std::getenv(name);
    // Unset and empty are told apart, so that Restore can remove a variable that was not there
    // before.
    had = v != nullptr;
    if (v) saved = v;
}

void Restore(const char* name, const std::string& saved, bool had) {
    if (had) {
        setenv(name, saved.c_str(), 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

MusicFixture::MusicFixture() {
    Keep("SystemRoot", savedRoot_, hadRoot_);
    Keep("MORVANE_RUNTIME_ASSETS", savedAssets_, hadAssets_);
    folder.MakeFolder("windows/System32/drivers");
    folder.MakeFolder("runtime/music");
    setenv("SystemRoot", folder.PathOf("windows").c_str(), 1);
    setenv("MORVANE_RUNTIME_ASSETS", folder.PathOf("runtime").c_str(), 1);
    res::OwnResources::Install({});
    audio::Music::Instance().Reset();
    // The callback reads now_ through this, so the destructor must replace it before the fixture
    // is gone.
    audio::Music::Instance().SetClock([this] { return now_; });
    audio::MusicBank::Bank().Reset();
}

MusicFixture::~MusicFixture() {
    audio::Music::Instance().Reset();
    audio::Music::Instance().SetClock(nullptr);
    audio::MusicBank::Bank().Reset();
    audio::Mixer::Instance().SetMusic(nullptr);
    audio::Mixer::Instance().SetMusicVolume(0);
    res::OwnResources::Install({});
    Restore("SystemRoot", savedRoot_, hadRoot_);
    Restore("MORVANE_RUNTIME_ASSETS", savedAssets_, hadAssets_);
}

std::string MusicFixture::SystemBankPath() const { return folder.PathOf("windows/System32/drivers/gm.dls"); }
std::string MusicFixture::AssetBankPath() const { return folder.PathOf("runtime/music/GeneralUser-GS.sf2"); }

void MusicFixture::Embed(const std::vector<uint8_t>& bank) {
    embedded_ = bank;
    // The row points into embedded_, so its pointers are taken after the assignment, which may
    // move the buffer. Both are members so that they outlive this call.
    row_ = {201, 1, embedded_.data(), embedded_.data() + embedded_.size()};
    res::OwnResources::Install(std::span<const res::OwnResource>(&row_, 1));
}

}  // namespace morvane::test
