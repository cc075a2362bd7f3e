// What reaches the game through the main form's wiring, in process: the real
// main form against the local test server. A door's sound is measured from
// where the character stands, a large gold drop asks first, and the map's
// song stays behind when the player logs out to the menus.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "audio/Mixer.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileController.h"
#include "data/ScreenModes.h"
#include "data/StringContainer.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "tests/support/FileBytes.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"
#include "tests/support/WaveWriter.h"
#include "tools/datagen/SyntheticWorld.h"
#include "world/MapController.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kPassword[] = "Secret12";
// The sound a closing door makes, written at a rate of its own so that it is
// told from the opening door's sound, which plays at the same volume.
constexpr int kDoorCloseSound = 23;
constexpr int kDoorCloseRate = 12345;
constexpr int kGold = 1;

class SurroundingsInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
    }
    void Enter(const char* account) {
        ASSERT_TRUE(EnterQuietWorld(game, {account, kPassword, std::string(account) + "@example.org"},
                                    {0, "Roamer", 0, 1, 1, 0}));
    }

    TMainForm& Form() { return game.Form(); }
    GameController& Game() { return *Form().AnimationController->game; }
    // The volumes of the effect buffers that hold the door's closing sound.
    std::vector<int> DoorCloseVolumes() {
        std::vector<int> volumes;
        for (TDx_SoundBuffer* b : {Form().SoundBuffer2, Form().SoundBuffer3, Form().SoundBuffer4, Form().SoundBuffer5,
                                   Form().SoundBuffer6, Form().SoundBuffer7})
            if (b->GetVoice() && b->GetVoice()->GetClip()->sampleRate == kDoorCloseRate)
                volumes.push_back(b->GetVolume());
        return volumes;
    }
    // What the audio device's pulls would do, which the fake host does not
    // make: played sounds run to their end and give their buffers back.
    static void PullAudio() {
        static std::array<int16_t, 2 * 2048> block;
        morvane::audio::Mixer::Instance().Render(block);
    }
    static bool Has(const std::vector<int>& values, int v) {
        for (int x : values)
            if (x == v) return true;
        return false;
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

std::string Presses(const char* key, int count) {
    std::string steps;
    for (int i = 0; i < count; ++i) steps += std::string("key:") + key + "\nwait:600\n";
    return steps;
}

TEST_F(SurroundingsInProcess, TheDoorBesideTheCharacterClosesAtTheVolumeOfOneCell) {
    const auto wave = morvane::test::WaveWriter::Pcm16(kDoorCloseRate, 1, std::vector<int16_t>(kDoorCloseRate, 0));
    ASSERT_TRUE(morvane::test::FileBytes::Write(
        game.DataFolder() + "/" +
            morvane::test::FileBytes::HostPath(FileController::GetClientSoundPath(kDoorCloseSound).view()),
        std::string(wave.begin(), wave.end())));
    Enter("doorman");
    ASSERT_EQ(Form().Config->GetSoundVolume(), 100) << "positional volumes play as they are";
    // From the entry down a row, west to the wall, up beside the door in
    // the west wall at (0, 10) and into it: the character stands at (1, 10).
    game.Steps(Presses("Down", 1) + Presses("Left", 10) + Presses("Up", 2) + Presses("Left", 2));
    ASSERT_TRUE(game.RunUntilLog("world door x=0 y=10", 3000)) << game.ServerLog();
    MapController& map = *Form().MapController;
    ASSERT_EQ(map.GetCenterX(), 1);
    ASSERT_EQ(map.GetCenterY(), 10);
    ASSERT_FALSE(Has(DoorCloseVolumes(), -200));
    // The door shuts after its 24 game steps.
    // The walk's own sounds hold every effect buffer until they have played.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            PullAudio();
            return Has(DoorCloseVolumes(), -200);
        },
        6000))
        << "one cell away: -200; measured from the map's corner it would be -2000";
    EXPECT_FALSE(Has(DoorCloseVolumes(), -2000));
}

TEST_F(SurroundingsInProcess, TheFirstLargeGoldDropAsksAndTheNextGoesOut) {
    Enter("spender");
    auto drops = [&] {
        const std::string log = game.ServerLog();
        int n = 0;
        for (std::size_t at = log.find("name=SendDropItem"); at != std::string::npos;
             at = log.find("name=SendDropItem", at + 1))
            ++n;
        return n;
    };
    // At level 1 the box asks from 2,000 gold on. The demo character carries
    // 25, so the server refuses what it is sent; what matters is what goes.
    PacketOperator& requests = Form().Client->Requests();
    requests.SendDropItem(kGold, 1999, -1, -1);
    ASSERT_TRUE(game.RunUntil([&] { return drops() == 1; }, 3000)) << game.ServerLog();
    EXPECT_EQ(Game().messageBoxOpen, 0);

    requests.SendDropItem(kGold, 2000, -1, -1);
    game.Run(500);
    EXPECT_EQ(drops(), 1) << "the large drop only asks";
    ASSERT_EQ(Game().messageBoxOpen, 1);
    EXPECT_EQ(Game().messageTitle, Form().StringContainer->GetDialogText(61, false));
    EXPECT_FALSE(Game().messageTitle.IsEmpty());

    requests.SendDropItem(kGold, 2000, -1, -1);
    EXPECT_TRUE(game.RunUntil([&] { return drops() == 2; }, 3000)) << "asked once, the same drop goes out";
}

TEST_F(SurroundingsInProcess, AfterALogoutTheMapsSongDoesNotComeBackInTheMenus) {
    Enter("listener");
    SfxController& sfx = *Form().SfxController;
    // The town's own song, which repeats (music mode 3), takes over from
    // the menu's on entry.
    MapController& map = *Form().MapController;
    EXPECT_EQ(map.GetMusicMode(), 3);
    ASSERT_TRUE(
        game.RunUntil([&] { return sfx.GetQueuedMusic() == SyntheticWorld::kTownSong && sfx.IsMusicPlaying(); }, 10000))
        << "the town's song plays in game";

    // The exit button, then the box's left button.
    game.Click(608, 341);
    ASSERT_TRUE(game.RunUntil([&] { return Game().messageBoxOpen != 0; }, 2000));
    game.Run(200);
    game.Click(Game().messageBoxLeft + 130, Game().messageBoxTop + 95);
    ASSERT_TRUE(
        game.RunUntil([&] { return Form().AnimationController->GetScreenMode() == ScreenModes::kMenus; }, 5000));
    EXPECT_EQ(map.GetMusicMode(), 0);
    // Longer than the music step's retry delay of 30 sound updates.
    EXPECT_FALSE(game.RunUntil([&] { return sfx.IsMusicPlaying(); }, 8500)) << "the old song came back";
}

}  // namespace
