/*
 * Adds notes and filtered noise sample by sample into one float buffer. The instruments bell, tone
 * and noise all mix through put, which alone decides whether a position outside the buffer wraps
 * or is dropped. Nothing is clipped along the way, so overlapping notes may exceed 1 until
 * normalize scales the result. Fades belong after that, and noise calls share one generator, so
 * their order affects the samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kSilence = 1e-4;  // a decaying note stops once it is this quiet
constexpr double kMaxBellSeconds = 8.0;

// A raised cosine from 0 to 1, held flat outside that range: 0.5 gives 0.5, and anything from 1 up
// gives 1.
double smoothStep(double x) { return x <= 0 ? 0 : (x >= 1 ? 1 : 0.5 - 0.5 * std::cos(kPi * x)); }
}  // namespace

// The generator would stay at zero for ever if it started there; setting the lowest bit rules that
// out.
Synth::Synth(std::size_t frames, bool wrap, std::uint64_t seed) : data_(frames, 0.0f), wrap_(wrap), rng_(seed | 1) {}

void Synth::put(long long index, double value) {
    const long long n = static_cast<long long>(data_.size());
    if (n == 0) {
        return;
    }
    if (wrap_) {
        // In a loop of 100 samples, 103 lands on 3. The remainder of a negative index is negative
        // in C++, so -5 needs the correction below to become 95.
        index %= n;
        if (index < 0) {
            index += n;
        }
    } else if (index < 0 || index >= n) {
        return;
    }
    data_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

double Synth::white() {
    // xorshift64*: the same sequence on every machine.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t v = rng_ * 0x2545F4914F6CDD1DULL;
    // The top 53 bits fill a double exactly, giving a value from 0 up to but not including 1,
    // which is then stretched to start at -1.
    return (static_cast<double>(v >> 11) / static_cast<double>(1ULL << 53)) * 2.0 - 1.0;
}

void Synth::bell(double start, double freq, double amp, double decay, const std::vector<Partial>& partials,
                 double attack, double length) {
    double longest = 0;
    for (const Partial& p : partials) {
        longest = std::max(longest, decay * p.decayScale);
    }
    // The slowest partial sets the length: it takes about 9.21 decay times to fall to kSilence, so
    // a decay of 0.2 with a 3 ms attack lasts some 1.845 seconds.
    double seconds = std::min(kMaxBellSeconds, attack + longest * std::log(1.0 / kSilence));
    // Zero means no cap, and a positive length can only shorten the note.
    if (length > 0) {
        seconds = std::min(seconds, length);
    }
    const long long first = std::llround(start * kRate);
    const long long count = std::llround(seconds * kRate);
    const double release = std::min(0.02, seconds * 0.2);
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The attack must be above zero, since the first sample divides by it. The release brings
        // the note to silence even where a cap cuts it short.
        const double env = smoothStep(t / attack) * smoothStep((seconds - t) / release);
        double v = 0;
        for (const Partial& p : partials) {
            const double f = freq * p.ratio;
            // Partials from 19845 Hz up are skipped; beyond half the sample rate, 22050 Hz, they
            // would fold back as false lower tones.
            if (f >= kRate * 0.45) {
                continue;
            }
            v += p.amp * std::exp(-t / (decay * p.decayScale)) * std::sin(2 * kPi * f * t);
        }
        put(first + i, amp * env * v);
    }
}

void Synth::tone(double start, double length, double freq, double amp, double attack, double release,
                 double glideTo, double detuneCents, double secondHarmonic) {
    const long long first = std::llround(start * kRate);
    const long long count = std::llround(length * kRate);
    // 1200 cents make an octave, so the second voice's frequency is a fixed ratio of the first's.
    const double detune = std::pow(2.0, detuneCents / 1200.0);
    double phaseA = 0;
    double phaseB = 0;
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The slide is even in pitch rather than in hertz: from 420 to 880 Hz it passes about 608
        // Hz halfway.
        const double f = glideTo > 0 ? freq * std::pow(glideTo / freq, t / length) : freq;
        // The phase is summed step by step because the frequency may change; computing it from
        // frequency times time would bend the glide.
        phaseA += 2 * kPi * f / kRate;
        phaseB += 2 * kPi * f * detune / kRate;
        const double env = smoothStep(t / attack) * smoothStep((length - t) / release);
        double v = std::sin(phaseA);
        if (detuneCents != 0) {
            // Averaging the two voices keeps their sum within 1.
            v = 0.5 * (v + std::sin(phaseB));
        }
        v += secondHarmonic * std::sin(2 * phaseA);
        put(first + i, amp * env * v);
    }
}

void Synth::noise(double start, double length, double amp, double f0, double f1, double q) {
    const long long first = std::llround(start * kRate);
    const long long count = std::llround(length * kRate);
    // Topology-preserving state-variable filter, band-pass output.
    double ic1 = 0;
    double ic2 = 0;
    const double k = 1.0 / q;
    for (long long i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / count;
        const double fc = f0 * std::pow(f1 / f0, x);
        // The cap keeps the tangent's argument below a quarter turn, where it would run off to
        // infinity.
        const double g = std::tan(kPi * std::min(fc, kRate * 0.45) / kRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v0 = white();
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both states are updated only after v1 and v2 have been worked out from the old ones.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        const double env = std::sin(kPi * x) * std::sin(kPi * x);
        // The band-pass output has a gain of q at its centre, so multiplying by k brings that back
        // to 1 whatever the width.
        put(first + i, amp * env * v1 * k);
    }
}

void Synth::normalize(double target) {
    const double p = peak();
    // A silent buffer has nothing to scale and would divide by zero.
    if (p <= 0) {
        return;
    }
    const float gain = static_cast<float>(target / p);
    for (float& s : data_) {
        s *= gain;
    }
}

void Synth::fadeEdges(double fadeIn, double fadeOut) {
    const std::size_t n = data_.size();
    // Each fade is limited to the buffer's length. In a very short sound the two overlap and both
    // factors apply.
    const std::size_t in = std::min(n, static_cast<std::size_t>(fadeIn * kRate));
    const std::size_t out = std::min(n, static_cast<std::size_t>(fadeOut * kRate));
    for (std::size_t i = 0; i < in; ++i) {
        data_[i] *= static_cast<float>(smoothStep(static_cast<double>(i) / in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        data_[n - 1 - i] *= static_cast<float>(smoothStep(static_cast<double>(i) / out));
    }
}

double Synth::peak() const {
    double p = 0;
    for (float s : data_) {
        p = std::max(p, static_cast<double>(std::fabs(s)));
    }
    return p;
}

// Mixes from the first sample over the shorter of the two lengths; it does not wrap, even in a
// loop.
void Synth::add(const Synth& other, double gain) {
    const std::size_t n = std::min(data_.size(), other.data_.size());
    for (std::size_t i = 0; i < n; ++i) {
        data_[i] += static_cast<float>(gain * other.data_[i]);
    }
}
