/*
 * Drives DirectMusic through three process-wide pointers: initialising makes the performance and
 * then the loader, Play stops the current segment, loads the new file and starts it, and releasing
 * gives everything back. Initialize has to succeed before music can sound; while a pointer it
 * needs is null, a call into DirectMusic is skipped. The stored path and request flag tell what
 * was asked for, not what is heard.
 */
#include "audio/Dx_MidiPlayer.h"

#include <algorithm>

#include "audio/music/CoCreateInstance.h"
#include "runtime/win32/SystemInfo.h"

namespace {

IDirectMusicPerformance* gPerformance = nullptr;
IDirectMusicLoader* gLoader = nullptr;
IDirectMusicSegment* gSegment = nullptr;

}  // namespace

Dx_MidiPlayer::~Dx_MidiPlayer() { ReleaseDirectMusic(); }

bool Dx_MidiPlayer::InitDirectMusic() {
    if (CoInitialize(nullptr) != S_OK) return false;
    if (CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, 3, IID_IDirectMusicPerformance,
                         reinterpret_cast<void**>(&gPerformance)) != S_OK) {
        return false;
    }
    // Init has to come before AddPort, whose null argument asks for the default port. Whatever an
    // early failure leaves behind stays in the pointers until ReleaseDirectMusic.
    if (gPerformance->Init(nullptr, nullptr, nullptr) != S_OK) return false;
    if (gPerformance->AddPort(nullptr) != S_OK) return false;
    return CoCreateInstance(CLSID_DirectMusicLoader, nullptr, 3, IID_IDirectMusicLoader,
                            reinterpret_cast<void**>(&gLoader)) == S_OK;
}

bool Dx_MidiPlayer::Initialize() {
    if (initialized_) return true;
    initialized_ = InitDirectMusic();
    playRequested_ = false;
    return initialized_;
}

void Dx_MidiPlayer::ReleaseDirectMusic() {
    // The segment goes first because unloading its instruments needs the live performance;
    // CoUninitialize comes last, after the interfaces are released.
    if (gSegment) {
        gSegment->SetParam(GUID_Unload, 0xFFFFFFFFu, 0, 0, gPerformance);
        gSegment->Release();
        gSegment = nullptr;
    }
    if (gLoader) {
        gLoader->Release();
        gLoader = nullptr;
    }
    if (gPerformance) {
        gPerformance->CloseDown();
        gPerformance->Release();
        gPerformance = nullptr;
    }
    CoUninitialize();
}

void Dx_MidiPlayer::SetVolume(int percent) {
    // Without a performance there is nothing to set (and nothing to dereference).
    if (!gPerformance) return;
    // The curve is squared: 100 gives x = 0 and volume 100, 50 gives x = 35 and -1125, 0 gives x =
    // 70 and -4800. Percentages outside 0 to 100 count as the nearer end.
    int p = std::max(percent, 0);
    int t = p <= 100 ? 100 - p : 0;
    int x = t * 70 / 100;
    std::int32_t volume = 100 - x * x;
    gPerformance->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof volume);
}

void Dx_MidiPlayer::Play(const System::AnsiString& path) {
    if (IsSegmentPlaying()) StopSegment();
    path_ = path;
    LoadSegment(path);
    PlaySegment();
    playRequested_ = true;
}

bool Dx_MidiPlayer::LoadSegment(const System::AnsiString& path) {
    if (!gLoader) return false;
    char directory[260];
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    // A length of the buffer size or more means that the directory did not fit.
    if (length == 0 || length >= sizeof directory) return false;
    char16_t wideDirectory[260];
    if (MultiByteToWideChar(0, 0, directory, -1, wideDirectory, 260) == 0) return false;
    if (gLoader->SetSearchDirectory(GUID_DirectMusicAllTypes, wideDirectory, false) != S_OK) return false;

    DMUS_OBJECTDESC description{};
    description.dwSize = kObjectDescSize;
    description.guidClass = CLSID_DirectMusicSegment;
    if (MultiByteToWideChar(0, 0, path.c_str(), -1, description.wszFileName, DMUS_MAX_FILENAME) == 0) return false;
    description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME;
    IDirectMusicSegment* loaded = nullptr;
    if (gLoader->GetObject(&description, IID_IDirectMusicSegment, reinterpret_cast<void**>(&loaded)) != S_OK) {
        return false;
    }
    // The replaced segment is let go here; the performance keeps its own
    // reference while it is still the one playing.
    if (gSegment) gSegment->Release();
    gSegment = loaded;
    // The segment must be marked as a MIDI file before the download, so that the instruments
    // fetched suit one. A failure from here on returns false with the new segment already in
    // place.
    if (gSegment->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFFu, 0, 0, gPerformance) != S_OK) return false;
    return gSegment->SetParam(GUID_Download, 0xFFFFFFFFu, 0, 0, gPerformance) == S_OK;
}

bool Dx_MidiPlayer::PlaySegment() { return gPerformance && gPerformance->PlaySegment(gSegment, 0, 0, nullptr) == S_OK; }

bool Dx_MidiPlayer::StopSegment() { return gPerformance && gPerformance->Stop(gSegment, nullptr, 0, 0) == S_OK; }

bool Dx_MidiPlayer::IsSegmentPlaying() { return gPerformance && gPerformance->IsPlaying(gSegment, nullptr) == S_OK; }

void Dx_MidiPlayer::Stop() {
    playRequested_ = false;
    // IsSegmentPlaying is false without a performance, so gPerformance needs no check of its own.
    if (IsSegmentPlaying()) gPerformance->Stop(gSegment, nullptr, 0, 0);
}
