#pragma once
// The state of one MIDI channel of the SoundFont kit. The synthesiser reads
// and writes gain, pitch wheel and tuning directly; every change that should
// reach sounding voices goes through the kit's operations.

namespace morvane::audio::synth {

struct KitChannel {
    int presetIndex = -1;  // -1: no preset, notes are ignored
    int bank = 0;
    float pan = 0.5f;     // 0 left, 0.5 centre, 1 right
    float gainDb = 0.0f;  // added to every voice's level
    int volume14 = 16383;
    int expression14 = 16383;
    int pan14 = 8192;
    int pitchWheel = 8192;    // 0..16383
    float pitchRange = 2.0f;  // semitones at full wheel
    float tuning = 0.0f;      // semitones
    float coarseTuning = 0.0f;
    float fineTuning = 0.0f;
    bool sustain = false;
    // Registered (RPN) or non-registered (NRPN) parameter selection; -1: none.
    int rpnMsb = 127, rpnLsb = 127;
    bool nrpn = false;
    int dataMsb = 0;
};

}  // namespace morvane::audio::synth
