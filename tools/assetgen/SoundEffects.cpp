/*
 * Builds each effect from a few bells, tones and noise bursts mixed into a one-shot Synth buffer,
 * then scales and fades it. Every recipe follows the same path: make the buffer, add the notes,
 * pass it to finish. The renderers table ties file names to recipes, render looks a name up there,
 * and writeAll goes through fileNames and picks the encoder by extension. A new effect therefore
 * needs an entry in both lists.
 */
#include "SoundEffects.h"

#include "AudioFile.h"
#include "Synth.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using Partials = std::vector<Synth::Partial>;

// Peak levels: the effects heard all the time sit well below the rest; everything stays under
// -1 dBFS, and the MP3s keep extra room because the encoder can overshoot a little.
constexpr double kQuietPeak = 0.40;   // click, pickup
constexpr double kSoftPeak = 0.55;    // match, dialog pop, board sounds
constexpr double kRewardPeak = 0.70;  // fanfares and rewards
// In seconds; at 44100 samples a second these come to 88 samples in and 661 out.
constexpr double kFadeIn = 0.002;
constexpr double kFadeOut = 0.015;

// Note frequencies (equal temperament, A4 = 440 Hz).
double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
// MIDI note numbers, so adding 12 raises a note by an octave and C6 is C5 + 12.
constexpr int C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83;
constexpr int C6 = 84, D6 = 86, E6 = 88, Fs6 = 90, G6 = 91, A6 = 93, B6 = 95;

// A warm chime: nearly harmonic overtones that die away faster than the fundamental.
const Partials kChime{{1.0, 1.0, 1.0}, {2.0, 0.28, 0.55}, {3.0, 0.08, 0.35}, {4.16, 0.05, 0.2}};
// A glassy bell with the inharmonic overtones of a small metal bar.
const Partials kGlass{{1.0, 1.0, 1.0}, {2.76, 0.22, 0.45}, {5.4, 0.07, 0.25}};
// The body modes of a small hardwood block.
const Partials kWood{{1.0, 1.0, 1.0}, {2.17, 0.5, 0.55}, {3.42, 0.25, 0.35}};

// A one-shot buffer: 0.8 seconds give 35280 samples, and whatever a note would play beyond them is
// dropped. The seed matters only to recipes that use noise.
Synth make(double seconds, std::uint64_t seed) {
    return Synth(static_cast<std::size_t>(seconds * Synth::kRate), false, seed);
}

// Sets the loudest sample to the given peak, so the amplitudes in a recipe only balance its parts
// against each other. The fades come second and can only lower samples, so the peak is never
// exceeded.
std::vector<float> finish(Synth& s, double peak) {
    s.normalize(peak);
    s.fadeEdges(kFadeIn, kFadeOut);
    return s.samples();
}

// Pickup: a short, dry clack of two tiles touching.
std::vector<float> pickup() {
    Synth s = make(0.14, 11);
    s.bell(0.0, 1180, 1.0, 0.016, kWood, 0.0008);
    // Left alone this part would ring for about 0.2 seconds, longer than the buffer; the fade-out
    // in finish closes the cut tail without a click.
    s.bell(0.0, 520, 0.5, 0.022, {{1.0, 1.0, 1.0}}, 0.0008);
    s.noise(0.0, 0.006, 0.5, 3000, 2200, 1.2);
    return finish(s, kQuietPeak);
}

// Match: a bright rising fifth, soft attack and a quick ring-out.
std::vector<float> match() {
    Synth s = make(0.8, 12);
    s.bell(0.0, note(C6), 0.8, 0.16, kChime, 0.004);
    s.bell(0.085, note(G6), 0.7, 0.2, kChime, 0.004);
    return finish(s, kSoftPeak);
}

// Button click: a tiny, soft tick.
std::vector<float> btnclick() {
    Synth s = make(0.06, 13);
    s.bell(0.0, 1900, 1.0, 0.006, {{1.0, 1.0, 1.0}, {1.9, 0.3, 0.5}}, 0.0006);
    s.noise(0.0, 0.004, 0.25, 5000, 4000, 1.0);
    return finish(s, kQuietPeak);
}

// Dialog pop: an airy rising whoosh ending in a round pop.
std::vector<float> blockani() {
    Synth s = make(0.38, 14);
    s.noise(0.0, 0.24, 0.5, 500, 2600, 1.6);
    // The pop enters at 0.17 seconds while the noise is still dying away, so the two overlap. Its
    // pitch slides from 420 to 880 Hz, a little over an octave.
    s.tone(0.17, 0.09, 420, 0.8, 0.004, 0.07, 880);
    s.bell(0.2, note(E6), 0.25, 0.06, kChime, 0.003);
    return finish(s, kSoftPeak);
}

// A wooden knock with a plain low sine beneath it for weight.
std::vector<float> blockdown() {
    Synth s = make(0.18, 15);
    s.bell(0.0, 640, 1.0, 0.03, kWood, 0.001);
    s.bell(0.0, 180, 0.6, 0.04, {{1.0, 1.0, 1.0}}, 0.002);
    return finish(s, kSoftPeak);
}

// A quick upward slide, with a light wooden tick just after its start.
std::vector<float> blockup() {
    Synth s = make(0.2, 16);
    s.tone(0.0, 0.16, 520, 0.8, 0.005, 0.12, 1100);
    s.bell(0.02, 1300, 0.3, 0.02, kWood, 0.001);
    return finish(s, kSoftPeak);
}

// Noise alone, its centre falling from 2600 to 500 Hz, the reverse of the sweep in blockani.
std::vector<float> blockreset() {
    Synth s = make(0.34, 17);
    s.noise(0.0, 0.3, 0.6, 2600, 500, 1.4);
    return finish(s, kSoftPeak);
}

// Wrong move: two low, rounded notes falling a third; never harsh.
std::vector<float> blockwrong() {
    Synth s = make(0.32, 18);
    // The two zeros switch off glide and detune to reach the last argument, a second harmonic at a
    // quarter of the fundamental's level. The note ends at 0.11 seconds, 20 ms before the next
    // begins.
    s.tone(0.0, 0.11, 233, 0.8, 0.006, 0.05, 0, 0, 0.25);
    s.tone(0.13, 0.16, 196, 0.8, 0.006, 0.09, 0, 0, 0.25);
    return finish(s, kSoftPeak);
}

// A C major chord climbed one note every 75 ms; the notes ring on over each other.
std::vector<float> clearpopup() {
    Synth s = make(1.1, 19);
    const int notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        s.bell(i * 0.075, note(notes[i]), 0.7, 0.25, kChime);
    }
    return finish(s, kRewardPeak);
}

std::vector<float> dailyreward() {
    Synth s = make(1.3, 20);
    const int notes[] = {G5, B5, D6, G6};
    for (int i = 0; i < 4; ++i) {
        s.bell(i * 0.09, note(notes[i]), 0.7, 0.28, kChime);
    }
    const int sparkle[] = {B6, G6, D6 + 12, B6 + 12, G6 + 12};
    for (int i = 0; i < 5; ++i) {
        // The highest of these, B6 + 12, lies near 3951 Hz. Its 5.4 partial would land at about
        // 21300 Hz, above the limit in Synth::bell, and is left out there.
        s.bell(0.38 + i * 0.06, note(sparkle[i]), 0.18, 0.08, kGlass);
    }
    return finish(s, kRewardPeak);
}

// Two glass notes a fourth apart, over a faint band of noise that rises with them.
std::vector<float> gethint() {
    Synth s = make(0.8, 21);
    s.bell(0.0, note(E6), 0.7, 0.2, kGlass);
    s.bell(0.11, note(A6), 0.7, 0.28, kGlass);
    s.noise(0.0, 0.35, 0.12, 3000, 8000, 2.0);
    return finish(s, kRewardPeak);
}

// Five quick notes of a pentatonic scale, 45 ms apart, so the last one starts at 0.18 seconds.
std::vector<float> hintin() {
    Synth s = make(0.7, 22);
    const int notes[] = {C6, D6, E6, G6, A6};
    for (int i = 0; i < 5; ++i) {
        s.bell(i * 0.045, note(notes[i]), 0.5, 0.12, kGlass);
    }
    return finish(s, kSoftPeak);
}

// A held C major chord with a softer attack, then a run over it that reaches the C two octaves
// above C5 at 0.40 seconds.
std::vector<float> packageclear() {
    Synth s = make(1.6, 23);
    for (int n : {C5, E5, G5}) {
        s.bell(0.0, note(n), 0.5, 0.4, kChime, 0.006);
    }
    const int run[] = {G5, C6, E6, G6, C6 + 12};
    for (int i = 0; i < 5; ++i) {
        s.bell(0.12 + i * 0.07, note(run[i]), 0.45, 0.25, kChime);
    }
    return finish(s, kRewardPeak);
}

// The three notes of a D major chord, rising 90 ms apart.
std::vector<float> questcomp() {
    Synth s = make(0.9, 24);
    const int notes[] = {D6, Fs6, A6};
    for (int i = 0; i < 3; ++i) {
        s.bell(i * 0.09, note(notes[i]), 0.7, 0.22, kChime);
    }
    return finish(s, kRewardPeak);
}

// Reward: a coin-like two-step ping.
std::vector<float> questreward() {
    Synth s = make(0.6, 25);
    // The last argument caps the note at 80 ms, where its decay alone would let it last about 0.46
    // seconds. It therefore stops 10 ms after the second note starts.
    s.bell(0.0, note(B5), 0.6, 0.05, kGlass, 0.002, 0.08);
    s.bell(0.07, note(E6), 0.8, 0.22, kGlass);
    return finish(s, kRewardPeak);
}

// A rising rush of noise with two notes struck together at 0.12 seconds, the lower one at half the
// level.
std::vector<float> usehint() {
    Synth s = make(0.7, 26);
    s.noise(0.0, 0.3, 0.25, 1200, 6000, 1.8);
    s.bell(0.12, note(A6), 0.7, 0.22, kGlass);
    s.bell(0.12, note(E6), 0.35, 0.22, kChime);
    return finish(s, kSoftPeak);
}

// Built on the first call and then shared. The keys carry the extension, so a lookup needs the
// full file name.
const std::map<std::string, std::function<std::vector<float>()>>& renderers() {
    static const std::map<std::string, std::function<std::vector<float>()>> table{
        {"match.mp3", match},
        {"pickup.mp3", pickup},
        {"se_blockani.wav", blockani},
        {"se_blockdown.wav", blockdown},
        {"se_blockreset.wav", blockreset},
        {"se_blockup.wav", blockup},
        {"se_blockwrong.wav", blockwrong},
        {"se_btnclick.wav", btnclick},
        {"se_clearpopup.wav", clearpopup},
        {"se_dailyreward.wav", dailyreward},
        {"se_gethint.wav", gethint},
        {"se_hintin.wav", hintin},
        {"se_packageclear.wav", packageclear},
        {"se_questcomp.wav", questcomp},
        {"se_questreward.wav", questreward},
        {"se_usehint.wav", usehint},
    };
    return table;
}

}  // namespace

// The list writeAll works through; a renderer whose name is not here can be rendered but is not
// written by it.
const std::vector<std::string>& SoundEffects::fileNames() {
    static const std::vector<std::string> names{
        "match.mp3",          "pickup.mp3",          "se_blockani.wav",   "se_blockdown.wav",
        "se_blockreset.wav",  "se_blockup.wav",      "se_blockwrong.wav", "se_btnclick.wav",
        "se_clearpopup.wav",  "se_dailyreward.wav",  "se_gethint.wav",    "se_hintin.wav",
        "se_packageclear.wav", "se_questcomp.wav",   "se_questreward.wav", "se_usehint.wav",
    };
    return names;
}

// Synthesizes anew on each call; the fixed seeds make the noise repeat exactly.
std::vector<float> SoundEffects::render(const std::string& fileName) {
    const auto& table = renderers();
    const auto it = table.find(fileName);
    if (it == table.end()) {
        return {};
    }
    return it->second();
}

bool SoundEffects::writeAll(const std::filesystem::path& soundDir) {
    bool ok = true;
    for (const std::string& name : fileNames()) {
        const std::vector<float> samples = render(name);
        const std::filesystem::path path = soundDir / name;
        // Empty is how render marks an unknown name; every recipe returns a buffer of fixed,
        // non-zero length.
        if (samples.empty()) {
            std::fprintf(stderr, "assetgen: no sound is defined for %s\n", name.c_str());
            ok = false;
        } else if (path.extension() == ".mp3") {
            // The write stands before ok so that it still runs after an earlier failure.
            ok = AudioFile::writeMp3(path, samples) && ok;
        } else {
            ok = AudioFile::writeWav(path, samples) && ok;
        }
    }
    return ok;
}
