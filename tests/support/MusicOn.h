#pragma once
// Gives a headless main form a sound controller that plays music: music on
// in its settings, and a song of ten seconds under each map music number
// asked for, long enough to still play when a test looks.

#include <initializer_list>

#include "tests/support/HeadlessForm.h"

namespace morvane::test {

// Makes the form's SfxController (it must not have one yet); false when the
// music player could not start.
bool WithMusicOn(HeadlessForm& form, std::initializer_list<int> songs);

}  // namespace morvane::test
