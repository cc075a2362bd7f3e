#pragma once
// Server packets handed to the dispatcher one after another on a headless
// main form in one screen mode: whatever the handlers read, the form must be
// left standing.
//
// Input: frames of an action byte, a family byte, a length byte and that
// many payload bytes (fewer at the end of the input).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "dispatch/PacketProcessor.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "tests/support/HeadlessForm.h"
#include "world/Effects.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace morvane::fuzz {

// Hands the input's frames to the form's dispatcher, one after another.
inline void DispatchInput(TMainForm& form, std::string_view input) {
    std::size_t at = 0;
    while (at + 3 <= input.size()) {
        const int action = static_cast<unsigned char>(input[at]);
        const int family = static_cast<unsigned char>(input[at + 1]);
        const std::size_t length = static_cast<unsigned char>(input[at + 2]);
        at += 3;
        const std::string_view payload = input.substr(at, length);
        at += payload.size();
        form.Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
}

inline void DispatchFrames(const std::uint8_t* data, std::size_t size, int screenMode) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    morvane::test::HeadlessForm form;
    form.With<Client>().With<AnimationController>().With<Edits>().With<Players>().With<Effects>();
    form.With<StringContainer>().With<SfxController>().With<MapController>().With<Npcs>().With<MapItems>();
    ItemValues items("./pub/", 0);
    form->ItemValues = &items;
    form->client->SetActive(true);
    form->Client->sendMultiple = 3;
    form->AnimationController->SetScreenMode(screenMode);

    DispatchInput(form.Form(), input);
    form->ItemValues = nullptr;
}

}  // namespace morvane::fuzz
