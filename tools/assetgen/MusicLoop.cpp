/*
 * Composes a seamless stereo music loop and writes it as an Ogg file. Pads, bass and plucked
 * melody are rendered into separate Synth buffers of one loop length, so they can be panned and
 * the echo fed by the plucks alone. Echo and reverb each run over the loop twice and keep the
 * second turn, which carries their tails across the seam. The mix is scaled to a fixed peak last.
 * The generators are seeded with constants, and the melody depends on the order of the random
 * draws.
 */
#include "MusicLoop.h"

#include "AudioFile.h"
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kBeatFrames = 31500;  // 84 beats a minute at 44100 Hz: a whole number of frames
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 24;           // 24 bars of 4 beats: 68.6 seconds
constexpr int kBarsPerChord = 2;
constexpr double kPeak = 0.5;       // about -6 dBFS: music sits under the effects
constexpr double kPadVoiceAmp = 0.07;
constexpr double kPadAttack = 1.4;
constexpr double kPadRelease = 2.2;
constexpr double kBassAmp = 0.16;
constexpr double kPluckAmp = 0.2;
constexpr double kPluckDecay = 0.5;
constexpr double kPluckLength = 2.4;
constexpr double kEchoFeedback = 0.32;
constexpr double kEchoBeats = 0.75;  // a dotted eighth
constexpr double kReverbWet = 0.22;
constexpr double kPan = 0.72;        // share of a voice in its own side
constexpr std::uint64_t kSeed = 20240521;

// Equal temperament from MIDI note 69 = 440 Hz: 12 steps double the frequency, and note 38 gives
// 73.4 Hz.
double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
// Returns seconds, not frames; at 44100 Hz one beat is 0.714 s.
double beats(double b) { return b * kBeatFrames / double(Synth::kRate); }

// Pitches are MIDI note numbers, turned into hertz by note().
struct Chord {
    int bass;
    std::array<int, 4> pad;
};

// Dmaj9, Bm7, Gmaj9, Asus4(add9): every tone lies in or next to the D major pentatonic.
const std::array<Chord, 4> kChords{{
    {38, {57, 61, 64, 66}},
    {35, {59, 62, 66, 69}},
    {43, {55, 59, 62, 66}},
    {45, {57, 62, 64, 66}},
}};
const std::array<int, 10> kScale{62, 64, 66, 69, 71, 74, 76, 78, 81, 83};

// Rhythms of one bar in eighth notes.
const std::array<std::vector<int>, 6> kRhythms{{
    {0, 3, 4, 6},
    {0, 2, 5},
    {0, 4, 5, 7},
    {1, 3, 4},
    {0, 3, 6},
    {0, 6},
}};

class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : state_(seed) {}
    int next(int bound) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Uses the upper bits because the low bits of such a generator repeat with short periods.
        // bound must be positive; the result lies in 0 .. bound - 1.
        return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(bound));
    }

private:
    std::uint64_t state_;
};

// Runs a stateful filter over two turns of the loop and keeps the second turn, so the filter's
// tail from the end of the loop is already present at its start.
template <typename Filter>
std::vector<float> aroundLoop(const std::vector<float>& in, Filter filter) {
    const std::size_t n = in.size();
    std::vector<float> out(n);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        // The first turn just charges the filter's state. That is enough as long as the tail dies
        // away within one loop.
        const float y = filter(in[i % n]);
        if (i >= n) {
            out[i - n] = y;
        }
    }
    return out;
}

// A feedback delay line with a low-pass in its loop, so high frequencies fade faster. delay must
// be above zero, and feedback below 1 keeps the tail decaying.
class Comb {
public:
    Comb(std::size_t delay, double feedback, double damp) : buf_(delay, 0.0f), fb_(feedback), damp_(damp) {}
    float operator()(float x) {
        const float y = buf_[pos_];
        low_ = static_cast<float>(y * (1 - damp_) + low_ * damp_);
        buf_[pos_] = static_cast<float>(x + low_ * fb_);
        pos_ = (pos_ + 1) % buf_.size();
        return y;
    }

private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
    double fb_;
    double damp_;
    float low_ = 0;
};

class Allpass {
public:
    explicit Allpass(std::size_t delay) : buf_(delay, 0.0f) {}
    float operator()(float x) {
        const float b = buf_[pos_];
        // A single impulse of 1 gives -1 at once, then 1, 0.5, 0.25 at each further pass of the
        // delay.
        const float y = -x + b;
        buf_[pos_] = x + b * 0.5f;
        pos_ = (pos_ + 1) % buf_.size();
        return y;
    }

private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
};

// A small Schroeder room: four damped combs in parallel, then two all-passes.
std::vector<float> reverb(const std::vector<float>& in, std::size_t spread) {
    // The unequal delays keep the combs' echoes from falling together. spread lengthens them all,
    // so two channels get different tails.
    std::array<Comb, 4> combs{Comb(1116 + spread, 0.8, 0.3), Comb(1188 + spread, 0.8, 0.3),
                              Comb(1277 + spread, 0.8, 0.3), Comb(1356 + spread, 0.8, 0.3)};
    Allpass a1(556 + spread);
    Allpass a2(441 + spread);
    return aroundLoop(in, [&](float x) {
        float s = 0;
        for (Comb& c : combs) {
            s += c(x * 0.25f);
        }
        return a2(a1(s));
    });
}

}  // namespace

MusicLoop::Stereo MusicLoop::render() {
    const std::size_t frames = static_cast<std::size_t>(kBars) * kBeatsPerBar * kBeatFrames;
    Synth padA(frames, true, kSeed);
    Synth padB(frames, true, kSeed + 1);
    Synth bass(frames, true, kSeed + 2);
    Synth pluckA(frames, true, kSeed + 3);
    Synth pluckB(frames, true, kSeed + 4);
    const double chordBeats = kBarsPerChord * kBeatsPerBar;

    for (int c = 0; c < kBars / kBarsPerChord; ++c) {
        // Twelve slots of two bars run through the four chords three times, so the loop ends on a
        // complete progression.
        const Chord& chord = kChords[c % kChords.size()];
        const double start = beats(c * chordBeats);
        for (std::size_t v = 0; v < chord.pad.size(); ++v) {
            // Alternate chord tones go to two buffers, which are panned to opposite sides in the
            // mix.
            Synth& side = v % 2 == 0 ? padA : padB;
            // The length passed is 8 beats plus 1.76 s, so a chord is still fading when the next
            // begins.
            side.tone(start, beats(chordBeats) + kPadRelease * 0.8, note(chord.pad[v]), kPadVoiceAmp, kPadAttack,
                      kPadRelease, 0, 4.0 + v, 0.12);
        }
        // Beats 0 and 4 open the two bars at full level; 3.5 and 7 are softer pick-ups at 0.55 of
        // it.
        for (double b : {0.0, 3.5, 4.0, 7.0}) {
            const double amp = (b == 0.0 || b == 4.0) ? kBassAmp : kBassAmp * 0.55;
            bass.bell(start + beats(b), note(chord.bass), amp, 0.9, {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.4}}, 0.012, 3.0);
        }
    }

    // The melody: sparse at the ends of the loop, fuller in the middle, so the return is gentle.
    Lcg rng(kSeed);
    int pos = 4;
    const std::vector<Synth::Partial> kalimba{{1.0, 1.0, 1.0}, {2.0, 0.16, 0.4}, {5.9, 0.05, 0.12}};
    for (int bar = 0; bar < kBars; ++bar) {
        // Bars 0 to 3 and 20 to 23 use the two-note rhythm, and the odd ones among them stay
        // silent.
        const bool sparse = bar < 4 || bar >= kBars - 4;
        const std::vector<int>& rhythm = sparse ? kRhythms[5] : kRhythms[rng.next(5)];
        const bool restBar = sparse && bar % 2 == 1;
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            const int step = rng.next(5) - 2;  // -2 .. 2 scale steps
            // Keeps the random walk off the two ends of the scale: indices 1 to 8 of 0 to 9.
            pos = std::clamp(pos + step, 1, static_cast<int>(kScale.size()) - 2);
            // The step is drawn before the rest is checked, so the walk moves on through silent
            // bars. Swapping the two would change the melody after them.
            if (restBar) {
                continue;
            }
            const double t = beats(bar * kBeatsPerBar + rhythm[k] * 0.5);
            // Notes on the first and third beat get full weight, others 0.75; the random factor
            // runs from 0.85 to 1.
            const double velocity = (rhythm[k] % 4 == 0 ? 1.0 : 0.75) * (0.85 + 0.03 * rng.next(6));
            Synth& side = (bar + static_cast<int>(k)) % 2 == 0 ? pluckA : pluckB;
            side.bell(t, note(kScale[pos]), kPluckAmp * velocity, kPluckDecay, kalimba, 0.004, kPluckLength);
        }
    }

    // Ping-pong echo on the plucks.
    const std::size_t echo = static_cast<std::size_t>(kEchoBeats * kBeatFrames);
    std::vector<float> echoL(frames, 0.0f);
    std::vector<float> echoR(frames, 0.0f);
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        const std::size_t n = i % frames;
        // Adding frames first keeps the unsigned subtraction from wrapping below zero. The echo is
        // 23625 frames, so frame 0 reads from near the end of the loop, which is still silent on
        // the first turn and filled on the second.
        const std::size_t back = (n + frames - echo) % frames;
        // Each side feeds on the other's past output, so repeats swap sides, each at 0.32 of the
        // one before.
        echoL[n] = static_cast<float>(pluckA.samples()[n] * kPan + pluckB.samples()[n] * (1 - kPan) +
                                      kEchoFeedback * echoR[back]);
        echoR[n] = static_cast<float>(pluckB.samples()[n] * kPan + pluckA.samples()[n] * (1 - kPan) +
                                      kEchoFeedback * echoL[back]);
    }

    Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
    for (std::size_t i = 0; i < frames; ++i) {
        const float a = padA.samples()[i];
        const float b = padB.samples()[i];
        const float lo = bass.samples()[i];
        out.left[i] = static_cast<float>(a * kPan + b * (1 - kPan) + lo + echoL[i]);
        out.right[i] = static_cast<float>(b * kPan + a * (1 - kPan) + lo + echoR[i]);
    }
    // Both reverbs are computed from the dry mix before the loop below adds them into it.
    const std::vector<float> wetL = reverb(out.left, 0);
    const std::vector<float> wetR = reverb(out.right, 23);
    double peak = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        out.left[i] += static_cast<float>(kReverbWet * wetL[i]);
        out.right[i] += static_cast<float>(kReverbWet * wetR[i]);
        // One peak for both channels, so that scaling keeps the stereo balance.
        peak = std::max({peak, static_cast<double>(std::fabs(out.left[i])), static_cast<double>(std::fabs(out.right[i]))});
    }
    // Skipped for silence, where the gain would divide by zero. A peak of 1.25 gives a gain of
    // 0.4.
    if (peak > 0) {
        const float gain = static_cast<float>(kPeak / peak);
        for (std::size_t i = 0; i < frames; ++i) {
            out.left[i] *= gain;
            out.right[i] *= gain;
        }
    }
    return out;
}

// Renders the whole loop anew on each call and passes on the writer's result.
bool MusicLoop::write(const std::filesystem::path& file) {
    const Stereo music = render();
    return AudioFile::writeOgg(file, music.left, music.right);
}
