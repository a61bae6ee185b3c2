#include "AssetsFolder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kFullScale = 32768.0;
constexpr double kMaxPeak = 0.95;       // clearly below full scale after decoding
constexpr double kMinPeak = 0.05;       // and clearly audible
constexpr double kMaxEffectSeconds = 2.0;
constexpr double kEdgeLevel = 0.01;     // an effect starts and ends within 1% of silence: no click
constexpr int kEdgeFrames = 16;
constexpr double kMinMusicSeconds = 60.0;
constexpr double kSeamWindowSeconds = 0.25;
constexpr double kSeamEdgeSeconds = 0.05;
constexpr double kMinSeamLevel = 0.25;

const std::vector<std::string> kEffects{
    "match.mp3",          "pickup.mp3",          "se_blockani.wav",   "se_blockdown.wav",
    "se_blockreset.wav",  "se_blockup.wav",      "se_blockwrong.wav", "se_btnclick.wav",
    "se_clearpopup.wav",  "se_dailyreward.wav",  "se_gethint.wav",    "se_hintin.wav",
    "se_packageclear.wav", "se_questcomp.wav",   "se_questreward.wav", "se_usehint.wav",
};

// Opens the mixer on the silent driver at the rate and layout the files use, so a loaded chunk
// holds the decoded samples unchanged.
class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // Decoded 16-bit interleaved stereo samples of a file, empty if it does not decode.
    static std::vector<std::int16_t> decode(const fs::path& file) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
        if (chunk == nullptr) {
            ADD_FAILURE() << file << ": " << Mix_GetError();
            return {};
        }
        const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        std::vector<std::int16_t> out(s, s + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return out;
    }

    static double peak(const std::vector<std::int16_t>& s) {
        int p = 0;
        for (std::int16_t v : s) {
            p = std::max(p, std::abs(static_cast<int>(v)));
        }
        return p / kFullScale;
    }
};

TEST_F(SoundTest, EveryEffectDecodesIsShortAndPeaksBelowFullScale) {
    const fs::path dir = AssetsFolder::root() / "StreamingAssets" / "Sound";
    for (const std::string& name : kEffects) {
        const std::vector<std::int16_t> s = decode(dir / name);
        ASSERT_FALSE(s.empty()) << name;
        const double seconds = double(s.size()) / kChannels / kRate;
        EXPECT_LT(seconds, kMaxEffectSeconds) << name;
        EXPECT_LT(peak(s), kMaxPeak) << name;
        EXPECT_GT(peak(s), kMinPeak) << name;
    }
}

TEST_F(SoundTest, EveryEffectStartsAndEndsAtSilence) {
    const fs::path dir = AssetsFolder::root() / "StreamingAssets" / "Sound";
    for (const std::string& name : kEffects) {
        const std::vector<std::int16_t> s = decode(dir / name);
        ASSERT_GT(s.size(), 2u * kEdgeFrames * kChannels) << name;
        const std::vector<std::int16_t> head(s.begin(), s.begin() + kEdgeFrames * kChannels);
        const std::vector<std::int16_t> tail(s.end() - kEdgeFrames * kChannels, s.end());
        EXPECT_LT(peak(head), kEdgeLevel) << name << " starts with a click";
        EXPECT_LT(peak(tail), kEdgeLevel) << name << " ends with a click";
    }
}

TEST_F(SoundTest, EffectFilesAreOfTheFormatTheirNamesSay) {
    const fs::path dir = AssetsFolder::root() / "StreamingAssets" / "Sound";
    for (const std::string& name : kEffects) {
        std::FILE* f = std::fopen((dir / name).c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        unsigned char head[36] = {};
        const std::size_t got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        ASSERT_EQ(got, sizeof head) << name;
        if (fs::path(name).extension() == ".wav") {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 4), "RIFF") << name;
            // 16-bit PCM, or IMA ADPCM (4 bits a sample), which SDL decodes as well.
            const int format = head[20] | head[21] << 8;
            const int bits = head[34] | head[35] << 8;
            EXPECT_TRUE((format == 1 && bits == 16) || (format == 0x11 && bits == 4))
                << name << " is format " << format << " with " << bits << " bits a sample";
        } else {
            // An MPEG audio frame (or an ID3 tag before one).
            const bool frameSync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
            EXPECT_TRUE(frameSync || std::string(reinterpret_cast<char*>(head), 3) == "ID3") << name;
        }
    }
}

TEST_F(SoundTest, MusicIsALoopOfAMinuteOrMoreThatJoinsWithoutAClick) {
    const fs::path file = AssetsFolder::root() / "Resources" / "Music" / "music_play.ogg";
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
    EXPECT_GE(Mix_MusicDuration(music), kMinMusicSeconds);
    Mix_FreeMusic(music);

    const std::vector<std::int16_t> s = decode(file);
    const std::size_t frames = s.size() / kChannels;
    ASSERT_GE(frames, static_cast<std::size_t>(kMinMusicSeconds * kRate));
    EXPECT_LT(peak(s), kMaxPeak);
    const std::size_t window = static_cast<std::size_t>(kSeamWindowSeconds * kRate);
    for (int c = 0; c < kChannels; ++c) {
        auto at = [&](std::size_t frame) { return double(s[frame * kChannels + c]); };
        // The step from the last sample to the first must be no larger than the steps the music
        // itself makes around the join.
        double largestStep = 0;
        for (std::size_t i = 1; i < window; ++i) {
            largestStep = std::max({largestStep, std::fabs(at(i) - at(i - 1)),
                                    std::fabs(at(frames - i) - at(frames - i - 1))});
        }
        const double seam = std::fabs(at(0) - at(frames - 1));
        EXPECT_LE(seam, largestStep * 1.5 + 2) << "channel " << c;

        // Nor may the music fade out and in around the join, or pause there: just before and just
        // after it, it plays at a good share of its usual level.
        auto rms = [&](std::size_t from, std::size_t count) {
            double sum = 0;
            for (std::size_t i = from; i < from + count; ++i) {
                sum += at(i) * at(i);
            }
            return std::sqrt(sum / count);
        };
        const std::size_t edge = static_cast<std::size_t>(kSeamEdgeSeconds * kRate);
        const double overall = rms(0, frames);
        ASSERT_GT(overall, 0);
        EXPECT_GT(rms(0, edge) / overall, kMinSeamLevel) << "channel " << c << " starts quietly";
        EXPECT_GT(rms(frames - edge, edge) / overall, kMinSeamLevel) << "channel " << c << " ends quietly";
    }
}

}  // namespace
