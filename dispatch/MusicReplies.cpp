/*
 * Handles the server's messages about the map's music, the jukebox and notes played by others. Map
 * music and jukebox songs share one pattern, in which the current music is stopped and the new one
 * queued, while a note is played at once along with a motion of its player. Payloads are read
 * front to back and checked with RequireWhole, which throws on a cut one. The jukebox window is
 * opened, marked busy or closed as the answers come in, and sound still works when the window is
 * missing.
 */
#include "dispatch/MusicReplies.h"

#include <stdexcept>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "dispatch/GoldUpdate.h"
#include "dispatch/LockerReplies.h"
#include "interface/Edits.h"
#include "net/PayloadReader.h"
#include "windows/JukeboxController.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kBusyDialog = 107;
constexpr int kOpenedText = 280, kOpenedKind = 4;
constexpr int kBoughtSound = 26;
// A playing text shorter than this names no requester.
constexpr std::size_t kShortestPlayingText = 4;
// Notes of an old sender come without their instrument: its number follows
// from the instrument value.
constexpr int kFirstInstrumentValue = 49, kSecondInstrumentValue = 50;
constexpr std::size_t kNoteWithInstrumentBytes = 6;

JukeboxController* Jukebox() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->jukebox : nullptr;
}

AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

void TypingOff() {
    // Typed text is no longer taken once this is 0; nothing here sets it back.
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

// A cut answer is dropped before anything changes: its missing bytes would
// read as zeros.
void RequireWhole(const PayloadReader& fields, const char* what) {
    if (fields.Failed()) throw std::out_of_range(what);
}

}  // namespace

void MusicReplies::JukeboxBusy(PacketProcessor&, PacketPair, const AnsiString&) {
    JukeboxController* jukebox = Jukebox();
    // An answer that comes after the window was closed shows no box. Jukebox() finds its result
    // through AnimationController, so a non-null jukebox also means that the controller used below
    // exists.
    if (jukebox == nullptr || jukebox->open == 0) return;
    if (MainForm->AnimationController->game != nullptr)
        MainForm->AnimationController->game->ShowMessageBox(1, 0, DialogText(kBusyDialog, false),
                                                            DialogText(kBusyDialog, true));
    TypingOff();
}

void MusicReplies::SongBought(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int gold = LockerReplies::ReadAmount(fields, 4);
    // The four bytes of gold must all be there before UpdateGold runs; a cut payment would
    // otherwise show a wrong balance. The window closes only after a whole answer.
    RequireWhole(fields, "song payment cut short");
    UpdateGold(gold);
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kBoughtSound);
    if (JukeboxController* jukebox = Jukebox()) jukebox->Close();
}

void MusicReplies::MapMusic(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // Unlike in the other handlers, the change comes before the check: leaving the old map's music
    // matters even when the new number is missing.
    if (MainForm->SfxController != nullptr) MainForm->SfxController->StopMusic();
    PayloadReader fields(payload.view());
    const int music = fields.Number(1);
    // The music stays stopped when no number came.
    RequireWhole(fields, "map music without its number");
    if (MainForm->SfxController != nullptr) MainForm->SfxController->QueueMusic(music);
}

void MusicReplies::JukeboxSongStart(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int song = fields.Number(2);
    RequireWhole(fields, "jukebox song cut short");
    if (MainForm->SfxController != nullptr) {
        // The running music is stopped before the song is queued, and only after the song number
        // is known to be whole, so a cut packet does not silence the map.
        MainForm->SfxController->StopMusic();
        MainForm->SfxController->QueueJukeboxSong(song);
    }
    if (JukeboxController* jukebox = Jukebox()) jukebox->MarkBusy();
}

void MusicReplies::JukeboxOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (payload.Length() < 2) return;
    PayloadReader fields(payload.view());
    const int id = fields.Number(2);
    const std::string_view rest = fields.Rest();
    // What follows the two-byte id is the playing text. A payload of 5 bytes leaves 3, too few,
    // and opens the jukebox as free with no text; one of 6 leaves 4 and opens it as busy with that
    // text shown.
    const bool busy = rest.size() >= kShortestPlayingText;
    if (JukeboxController* jukebox = Jukebox())
        jukebox->Open(id, busy ? 1 : 0, 0, busy ? AnsiString(rest) : AnsiString());
    if (MainForm->AnimationController != nullptr && MainForm->AnimationController->panelOwner != nullptr &&
        MainForm->StringContainer != nullptr)
        MainForm->AnimationController->panelOwner->ShowStatusMessage(kOpenedKind,
                                                                     MainForm->StringContainer->GetText(kOpenedText));
}

int MusicReplies::NoteInstrument(const AnsiString& payload) {
    PayloadReader fields(payload.view());
    // Length alone decides: from six bytes on, the sixth is the instrument, whatever the value in
    // byte 4 says. In a shorter note, 49 gives instrument 1, 50 gives 2 and the rest give 0.
    if (fields.Size() >= kNoteWithInstrumentBytes) return fields.NumberAt(6, 1);
    const int value = fields.NumberAt(4, 1);
    return value == kFirstInstrumentValue ? 1 : (value == kSecondInstrumentValue ? 2 : 0);
}

void MusicReplies::PlayerNote(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int player = fields.Number(2);
    const int direction = fields.Number(1);
    // Must stay although its result is dropped: without it the reader would take the instrument
    // value for the note.
    fields.Number(1);  // the instrument value, read with the instrument
    const int note = fields.Number(1);
    RequireWhole(fields, "played note cut short");
    // NoteInstrument gets the whole payload because it reads by position, apart from how far this
    // reader has come. A five-byte note passes the check above and takes the instrument from its
    // value.
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlayInstrumentNote(NoteInstrument(payload), note);
    if (MainForm->Players != nullptr) MainForm->Players->StartAttack(player, direction, 1);
}
