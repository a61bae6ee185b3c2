#pragma once

#include <cstdint>
#include <vector>

// A mono sample buffer with the few instruments the game's sounds are built from. Times are in
// seconds, frequencies in hertz, amplitudes linear. Writing past the end either stops (a one-shot
// sound) or wraps to the start (a loop), so a loop has no seam.
class Synth {
public:
    static constexpr int kRate = 44100;

    struct Partial {
        double ratio;
        double amp;
        double decayScale;  // the partial's decay time relative to the note's
    };

    Synth(std::size_t frames, bool wrap, std::uint64_t seed);

    // A struck note: partials with exponential decay after a short attack.
    void bell(double start, double freq, double amp, double decay, const std::vector<Partial>& partials,
              double attack = 0.003, double length = 0.0);
    // A held note with a raised-cosine attack and release; `glideTo` slides the pitch over the note.
    void tone(double start, double length, double freq, double amp, double attack, double release,
              double glideTo = 0.0, double detuneCents = 0.0, double secondHarmonic = 0.0);
    // Band-passed noise whose centre slides from f0 to f1, shaped by a smooth bump envelope.
    void noise(double start, double length, double amp, double f0, double f1, double q);

    void normalize(double peak);
    // Short raised-cosine fades at both ends, so a one-shot starts and stops at silence.
    void fadeEdges(double fadeIn, double fadeOut);
    double peak() const;
    void add(const Synth& other, double gain);

    std::vector<float>& samples() { return data_; }
    const std::vector<float>& samples() const { return data_; }
    std::size_t frames() const { return data_.size(); }

private:
    void put(long long index, double value);
    double white();

    std::vector<float> data_;
    bool wrap_;
    std::uint64_t rng_;
};
