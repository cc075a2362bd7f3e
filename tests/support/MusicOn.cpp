/*
 * Writes one short song under each requested music path, turns music on and only then creates the
 * sound controller, so that it starts with both in place.
 */
#include "tests/support/MusicOn.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileController.h"
#include "tests/support/MidiWriter.h"

namespace morvane::test {

bool WithMusicOn(HeadlessForm& form, std::initializer_list<int> songs) {
    // 1920 ticks at 96 a quarter note and the default tempo.
    const std::vector<uint8_t> song = MidiWriter().NoteOn(0, 0, 60, 100).NoteOff(1920, 0, 60).Bytes();
    for (const int n : songs) {
        std::string path = FileController::GetMusicPath(n).str();
        // The game's paths may use backslashes, which are not separators on every platform.
        std::replace(path.begin(), path.end(), '\\', '/');
        form.Folder().Write(path, std::string(song.begin(), song.end()));
    }
    form.With<::Config>();
    form.Settings().SetMusicEnabled(50);
    form.With<::SfxController>();
    // A volume of zero also counts as failure.
    return form->SfxController->MidiPlayer().Initialized() && form->SfxController->GetMusicVolume() > 0;
}

}  // namespace morvane::test
