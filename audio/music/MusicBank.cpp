/*
 * Finds a sound bank step by step and attaches the resulting synthesiser to the music player. Poll
 * drives it all: the first call tries the system bank, then the embedded one, then starts a fetch,
 * and later calls look whether the fetch is done. Once loaded or silent, Poll does nothing until
 * Reset.
 */
#include "audio/music/MusicBank.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "audio/music/Music.h"
#include "audio/synth/SoundFontSynthesizer.h"
#include "runtime/ProjectValues.h"
#include "runtime/asset/Asset.h"
#include "runtime/compat/Path.h"
#include "runtime/legacy/RuntimeAssets.h"

namespace morvane::audio {

MusicBank& MusicBank::Bank() {
    static MusicBank bank;
    return bank;
}

void MusicBank::Reset() {
    state_ = kUntried;
    assetPath_.clear();
    synthesizer_.reset();
}

bool MusicBank::Use(std::shared_ptr<Synthesizer> synthesizer) {
    // Null means that the bank did not load; the state stays as it was and the caller tries the
    // next choice.
    if (!synthesizer) return false;
    synthesizer_ = std::move(synthesizer);
    Music::Instance().AttachSynthesizer(synthesizer_);
    state_ = kLoaded;
    return true;
}

void MusicBank::Poll() {
    if (state_ == kLoaded || state_ == kSilent) return;
    if (state_ == kUntried) {
        assetPath_ = compat::ResolvePath(legacy::RuntimeAssetPath(values::kMusicBankAsset));

        // Without the variable, the usual Windows directory is assumed.
        const char* root = std::getenv("SystemRoot");
        std::string systemBank = std::string(root ? root : "C:\\Windows") + "\\System32\\drivers\\gm.dls";
        std::vector<std::uint8_t> bytes;
        morvane::asset::ReadFile(compat::ResolvePath(systemBank), bytes);
        if (!bytes.empty()) {
            if (Use(SoundFontSynthesizer::Create(bytes, GmDlsVoicing()))) return;
            std::fputs("morvane: music: the player's gm.dls did not load\n", stderr);
        }

        res::OwnResourceBytes embedded = legacy::EmbeddedRuntimeSoundFont();
        if (embedded.data && embedded.size > 0) {
            if (Use(SoundFontSynthesizer::Create(std::span(embedded.data, embedded.size), SoundFontVoicing{}))) return;
            std::fputs("morvane: music: the embedded SoundFont did not load\n", stderr);
        }

        morvane::asset::StartFetch(assetPath_);
        // Runs on into the check below, so a fetch that is already complete is used in this same
        // call.
        state_ = kFetchPending;
    }
    std::vector<std::uint8_t> bytes;
    int fetched = morvane::asset::TakeFetched(assetPath_, bytes);
    // 1 means still under way, so the state stays pending and the next poll asks again; 0 means
    // the bytes are here, and anything else ends in silence.
    if (fetched == 1) return;
    std::shared_ptr<Synthesizer> synthesizer;
    if (fetched == 0) synthesizer = SoundFontSynthesizer::CreateOwning(std::move(bytes), SoundFontVoicing{});
    if (Use(std::move(synthesizer))) return;
    std::fprintf(stderr, "morvane: music: no bank at %s; the music stays silent\n", assetPath_.c_str());
    state_ = kSilent;
}

}  // namespace morvane::audio
