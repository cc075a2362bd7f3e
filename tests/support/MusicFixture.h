#pragma once
// Puts the process-wide music player, bank chooser and mixer music slot into
// a known state: no system DLS bank, no embedded bank and an empty runtime
// asset folder (each can be filled in), and a clock the test moves by hand.

#include <chrono>
#include <string>

#include "audio/music/Music.h"
#include "runtime/res/OwnResource.h"
#include "tests/support/TempFolder.h"

namespace morvane::test {

class MusicFixture {
public:
    MusicFixture();
    ~MusicFixture();

    // Where the bank chooser looks, inside the temporary folder.
    std::string SystemBankPath() const;  // .../System32/drivers/gm.dls
    std::string AssetBankPath() const;   // .../runtime/music/GeneralUser-GS.sf2
    void Embed(const std::vector<uint8_t>& bank);

    void Advance(double seconds) {
        now_ += std::chrono::duration_cast<audio::Music::Clock::duration>(std::chrono::duration<double>(seconds));
    }

    TempFolder folder;

private:
    audio::Music::Clock::time_point now_{};
    std::vector<uint8_t> embedded_;
    res::OwnResource row_{};
    std::string savedRoot_, savedAssets_;
    bool hadRoot_ = false, hadAssets_ = false;
};

}  // namespace morvane::test
