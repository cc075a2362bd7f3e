#include "MediaFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "tests/support/MidiWriter.h"
#include "tests/support/WaveWriter.h"

// --- tunes ------------------------------------------------------------------

namespace {

constexpr int kTicksPerQuarter = 96;
constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kBars = 8;
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDrumChannel = 9;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kCrash = 49;

struct Style {
    int bpm;
    int beats;  // quarters a bar
    bool minor;
    std::array<int, kBars> chords;  // each bar's chord, by the scale degree of its root
    std::array<int, 3> leads;       // General MIDI programs, taken in turn by tune number
    int chordProgram, bassProgram;
    bool drums;
    bool arpeggio;       // chords broken into beats rather than held
    const char* rhythm;  // the lead's bar in eighths: 'x' a note, '-' held, '.' a rest
    // How much louder than written the style is played, in dB: its mastering,
    // which brings each style's loudness through the game's synthesiser at the
    // default music setting up to that of a common General MIDI player.
    double levelDb;
};

// A town, a waltz, a march and a quiet wood.
constexpr Style kStyles[] = {
    {112, 4, false, {0, 4, 5, 3, 0, 4, 3, 0}, {73, 11, 25}, 52, 32, true, false, "x-xxx-x-", 1.0},
    {138, 3, false, {0, 3, 4, 0, 5, 3, 4, 0}, {71, 68, 65}, 46, 45, false, true, "x-x-xx", 2.0},
    {126, 4, true, {0, 5, 2, 6, 0, 3, 4, 0}, {56, 9, 65}, 61, 33, true, false, "x.xxx-xx", 1.7},
    {84, 4, true, {0, 3, 5, 4, 0, 5, 3, 0}, {79, 71, 73}, 89, 32, false, false, "x---x-x-", 1.9},
};
constexpr int kKeys[] = {0, 2, -3, 5, -2, 3, -5, 1, 4, -1};
// How the lead moves from note to note, in scale steps.
constexpr int kContour[] = {2, 1, -1, -2, 1, 2, -3, 1, 1, -2, 2, -1};

struct Timed {
    int tick;
    int order;  // at one tick: settings first, then note-offs, then note-ons
    int status, a, b;
};

class Score {
public:
    // Notes are played levelDb louder than written: the synthesiser's level
    // follows the square of the velocity, so the velocity grows by a factor
    // of 10^(levelDb / 40).
    explicit Score(double levelDb) : velocityScale_(std::pow(10.0, levelDb / 40.0)) {}
    void Setting(int channel, int program, int volume, int pan) {
        events_.push_back({0, 0, 0xC0 | channel, program, 0});
        events_.push_back({0, 0, 0xB0 | channel, 7, volume});
        events_.push_back({0, 0, 0xB0 | channel, 10, pan});
    }
    void Note(int channel, int tick, int length, int key, int velocity) {
        const int played = static_cast<int>(std::lround(velocity * velocityScale_));
        events_.push_back({tick, 2, 0x90 | channel, std::clamp(key, 0, 127), std::clamp(played, 1, 127)});
        events_.push_back({tick + length, 1, 0x80 | channel, std::clamp(key, 0, 127), 0});
    }
    std::vector<std::uint8_t> Bytes(int bpm) {
        std::stable_sort(events_.begin(), events_.end(), [](const Timed& x, const Timed& y) {
            return x.tick != y.tick ? x.tick < y.tick : x.order < y.order;
        });
        morvane::test::MidiWriter w(kTicksPerQuarter);
        w.Tempo(0, static_cast<std::uint32_t>(60000000 / bpm));
        int at = 0;
        for (const Timed& e : events_) {
            const auto delta = static_cast<std::uint32_t>(e.tick - at);
            at = e.tick;
            const int channel = e.status & 15;
            switch (e.status & 0xF0) {
                case 0x90:
                    w.NoteOn(delta, channel, e.a, e.b);
                    break;
                case 0x80:
                    w.NoteOff(delta, channel, e.a);
                    break;
                case 0xB0:
                    w.Control(delta, channel, e.a, e.b);
                    break;
                default:
                    w.Program(delta, channel, e.a);
                    break;
            }
        }
        return w.Bytes();
    }

private:
    double velocityScale_;
    std::vector<Timed> events_;
};

// The key of a scale degree counted from the tonic (negative below it).
int KeyOf(int tonic, const int* scale, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return tonic + 12 * octave + scale[degree - 7 * octave];
}

// The chord tone of the bar nearest to a degree (the lower on a tie).
int NearestChordTone(int degree, int root) {
    int best = degree, bestDistance = 99;
    for (int d = degree - 3; d <= degree + 3; ++d) {
        const int inChord = ((d - root) % 7 + 7) % 7;
        if ((inChord == 0 || inChord == 2 || inChord == 4) && std::abs(d - degree) < bestDistance) {
            best = d;
            bestDistance = std::abs(d - degree);
        }
    }
    return best;
}

}  // namespace

std::vector<std::uint8_t> MediaFiles::Tune(int number) {
    const int n = std::max(number, 1) - 1;
    const Style& style = kStyles[n % 4];
    const int tonic = 60 + kKeys[(n / 4) % 10];
    const int* scale = style.minor ? kMinor : kMajor;
    const int bar = style.beats * kTicksPerQuarter;
    constexpr int kLead = 0, kChords = 1, kBass = 2;

    Score score(style.levelDb);
    score.Setting(kLead, style.leads[static_cast<std::size_t>((n / 4) % 3)], 112, 72);
    score.Setting(kChords, style.chordProgram, 84, 44);
    score.Setting(kBass, style.bassProgram, 104, 64);
    if (style.drums) score.Setting(kDrumChannel, 0, 96, 64);

    int degree = 7 + 2 * (n % 3);  // the lead starts near the octave above the tonic
    int step = n % 5;
    const int eighths = 2 * style.beats;
    for (int b = 0; b < kBars; ++b) {
        const int root = style.chords[static_cast<std::size_t>(b)];
        const int start = b * bar;
        // The lead: chord tones on the bar's first note, scale steps between.
        for (int i = 0; i < eighths; ++i) {
            if (style.rhythm[i] != 'x') continue;
            int length = 1;
            while (i + length < eighths && style.rhythm[i + length] == '-') ++length;
            degree += kContour[static_cast<std::size_t>(step++) % std::size(kContour)];
            if (i == 0) degree = NearestChordTone(degree, root);
            if (degree < 4 || degree > 13) degree = NearestChordTone(degree < 4 ? degree + 7 : degree - 7, root);
            score.Note(kLead, start + i * kEighth, length * kEighth - 4, KeyOf(tonic, scale, degree), 100);
        }
        // The chords, held or broken into the beats.
        for (int t = 0; t < 3; ++t) {
            const int key = KeyOf(tonic - 12, scale, root + 2 * t);
            if (style.arpeggio) {
                for (int beat = t; beat < style.beats; beat += 3)
                    score.Note(kChords, start + beat * kTicksPerQuarter, bar - beat * kTicksPerQuarter, key, 72);
            } else {
                score.Note(kChords, start, bar - 8, key, 64);
            }
        }
        // The bass: the root on the first beat, the fifth half-way in a long bar.
        score.Note(kBass, start, 2 * kTicksPerQuarter - 8, KeyOf(tonic - 24, scale, root), 96);
        if (style.beats == 4) {
            score.Note(kBass, start + 2 * kTicksPerQuarter, 2 * kTicksPerQuarter - 8,
                       KeyOf(tonic - 24, scale, root + 4), 88);
        }
        if (style.drums) {
            for (int beat = 0; beat < style.beats; ++beat) {
                const int at = start + beat * kTicksPerQuarter;
                score.Note(kDrumChannel, at, kEighth, beat % 2 == 0 ? kKick : kSnare, beat % 2 == 0 ? 104 : 92);
                score.Note(kDrumChannel, at, kEighth / 2, kClosedHat, 64);
                score.Note(kDrumChannel, at + kEighth, kEighth / 2, kClosedHat, 52);
            }
            if (b == 0) score.Note(kDrumChannel, start, bar, kCrash, 80);
        }
    }
    // The ending: the tonic, held for a bar.
    const int end = kBars * bar;
    score.Note(kLead, end, bar, KeyOf(tonic, scale, 7), 96);
    for (int t = 0; t < 3; ++t) score.Note(kChords, end, bar, KeyOf(tonic - 12, scale, 2 * t), 64);
    score.Note(kBass, end, bar, tonic - 24, 96);
    if (style.drums) {
        score.Note(kDrumChannel, end, bar, kCrash, 88);
        score.Note(kDrumChannel, end, kEighth, kKick, 104);
    }
    return score.Bytes(style.bpm);
}

// --- sound effects ------------------------------------------------------------

namespace {

constexpr int kSoundRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// A small noise source of its own, so that every run writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

std::vector<double> Silence(double seconds) {
    return std::vector<double>(static_cast<std::size_t>(seconds * kSoundRate));
}

double Time(std::size_t i) { return static_cast<double>(i) / kSoundRate; }

// A decaying sine whose pitch glides exponentially from one frequency to another.
void AddTone(std::vector<double>& s, double from, double to, double start, double decay, double level) {
    double phase = 0.0;
    const double length = Time(s.size());
    for (std::size_t i = static_cast<std::size_t>(start * kSoundRate); i < s.size(); ++i) {
        const double t = Time(i) - start;
        const double hz = from * std::pow(to / from, std::min(t / length, 1.0));
        phase += kTwoPi * hz / kSoundRate;
        s[i] += level * std::exp(-t / decay) * std::sin(phase);
    }
}

// Noise through a one-pole low-pass (smaller smoothing: darker), shaped by
// a quick rise and an exponential fall.
void AddNoise(std::vector<double>& s, Noise& noise, double smoothing, double start, double rise, double decay,
              double level) {
    double low = 0.0;
    for (std::size_t i = static_cast<std::size_t>(start * kSoundRate); i < s.size(); ++i) {
        const double t = Time(i) - start;
        low += smoothing * (noise.Next() - low);
        const double envelope = t < rise ? t / rise : std::exp(-(t - rise) / decay);
        s[i] += level * envelope * low;
    }
}

// Scaled to peak at the given level below full scale.
std::vector<std::uint8_t> Pcm(std::vector<double> s, double peakDb) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    const double scale = peak > 0.0 ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> samples(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The last few milliseconds fade out, so that no effect ends in a click.
        const double tail = std::min(1.0, static_cast<double>(s.size() - i) / (0.004 * kSoundRate));
        samples[i] = static_cast<std::int16_t>(std::lround(s[i] * scale * tail));
    }
    return morvane::test::WaveWriter::Pcm16(kSoundRate, 1, samples);
}

}  // namespace

std::vector<std::uint8_t> MediaFiles::Sound(Effect effect, int variant) {
    const double lift = std::pow(2.0, (variant % 7 - 3) / 12.0);  // up to three semitones either way
    Noise noise(static_cast<std::uint32_t>(variant) * 16u + static_cast<std::uint32_t>(effect));
    std::vector<double> s;
    double peakDb = -8.0;  // blows and spells; the small sounds of the interface and of feet lower
    switch (effect) {
        case Effect::kClick:
            s = Silence(0.03);
            AddTone(s, 2200.0 * lift, 1800.0 * lift, 0.0, 0.004, 1.0);
            AddNoise(s, noise, 0.8, 0.0, 0.0005, 0.002, 0.3);
            peakDb = -14.0;
            break;
        case Effect::kStep:
            s = Silence(0.12);
            AddNoise(s, noise, 0.12 * lift, 0.0, 0.003, 0.02, 1.0);
            AddNoise(s, noise, 0.3 * lift, 0.045, 0.002, 0.012, 0.35);  // the scuff of the heel
            peakDb = -12.0;
            break;
        case Effect::kHit:
            s = Silence(0.2);
            AddTone(s, 160.0 * lift, 55.0 * lift, 0.0, 0.06, 1.0);
            AddNoise(s, noise, 0.5, 0.0, 0.001, 0.012, 0.8);
            break;
        case Effect::kSwing:
            s = Silence(0.28);
            AddNoise(s, noise, 0.25 * lift, 0.0, 0.11, 0.03, 0.7);
            AddTone(s, 140.0 * lift, 60.0 * lift, 0.14, 0.05, 1.0);
            AddNoise(s, noise, 0.6, 0.14, 0.001, 0.01, 0.6);
            break;
        case Effect::kSpell:
            s = Silence(0.65);
            for (double partial : {1.0, 1.5, 2.01})
                AddTone(s, 320.0 * lift * partial, 960.0 * lift * partial, 0.0, 0.3, 0.5 / partial);
            for (int spark = 0; spark < 6; ++spark)
                AddTone(s, 2400.0 + 300.0 * spark * lift, 2600.0 + 300.0 * spark * lift, 0.05 + 0.09 * spark, 0.03,
                        0.25);
            break;
        case Effect::kChime:
            s = Silence(0.7);
            for (int note = 0; note < 3; ++note) {
                const double hz = 660.0 * lift * std::pow(2.0, (note == 0 ? 0 : note == 1 ? 4 : 7) / 12.0);
                for (double partial : {1.0, 2.76, 5.4})
                    AddTone(s, hz * partial, hz * partial, 0.09 * note, 0.25 / partial, 0.6 / partial);
            }
            break;
        case Effect::kRefuse:
            s = Silence(0.3);
            for (double start : {0.0, 0.15}) {
                for (int harmonic = 1; harmonic <= 7; harmonic += 2)
                    AddTone(s, 150.0 * lift * harmonic, 150.0 * lift * harmonic, start, 0.05, 1.0 / harmonic);
            }
            break;
        case Effect::kSplash:
            s = Silence(0.45);
            AddNoise(s, noise, 0.7, 0.0, 0.005, 0.12, 1.0);
            for (int bubble = 0; bubble < 4; ++bubble)
                AddTone(s, 500.0 * lift + 140.0 * bubble, 900.0 * lift + 200.0 * bubble, 0.08 + 0.07 * bubble, 0.03,
                        0.4);
            break;
    }
    return Pcm(std::move(s), peakDb);
}

std::vector<std::uint8_t> MediaFiles::PluckedNote() {
    constexpr int kRate = 22050, kSamples = kRate * 3 / 10;
    constexpr double kHz = 220.0, kPeak = 8000.0, kFadePerSecond = 12.0;
    const double step = 2.0 * std::acos(-1.0) * kHz / kRate;
    std::vector<std::int16_t> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(kPeak * std::exp(-kFadePerSecond * t) * std::sin(step * i));
    }
    return morvane::test::WaveWriter::Pcm16(kRate, 1, samples);
}
