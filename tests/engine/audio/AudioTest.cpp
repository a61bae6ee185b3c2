/*
 * Drives the engine's audio through scripted playbacks and compares what it recorded, logged or
 * mixed with what was expected. The fixture writes a short tone, loads it and attaches a source,
 * and most tests then advance game time on the null device and read the list of audio records. Two
 * helpers write files with chosen header fields, to show that bad formats are refused at load with
 * a log line. The last test swaps in SDL's disk driver, which runs in real time, and measures the
 * sound in the file it leaves; it has to put the null device back for the tests after it.
 */
#include <gtest/gtest.h>



#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/TestEnvironment.h"

namespace {
constexpr int kRate = 22050;
constexpr double kClipSeconds = 0.25;

// A mono 16-bit tone of a known length, so lengths and game-time playback can be checked exactly.
std::filesystem::path WriteWav(const std::filesystem::path& file, double seconds) {
    // The cast drops the fraction: 0.25 s at 22050 Hz is 5512.5, so 5512 frames are written and
    // the true length is 0.24998 s. Length checks therefore need a small tolerance.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<std::int16_t> samples(frames);
    // A sawtooth from -5000 to 4800 that repeats every 50 frames. Its first sample is not zero,
    // which the disk driver test relies on to find where the tone begins.
    for (std::uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<std::int16_t>((i % 50) * 200 - 5000);
    auto put32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 8 + 16 for the format
    // chunk and 8 for the data chunk's header make 36, plus two bytes per frame.
    put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    // Format tag 1 is plain PCM; the 1 after it is the channel count. The byte rate and the frame
    // size of 2 below must agree with one channel of 16 bits.
    put16(out, 1);
    put16(out, 1);
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), frames * 2);
    return file;
}

// Member order matters: the environment comes first because the tone is written into its data
// folder and the source is created in it. The records are cleared in SetUp, after all members are
// built, so a test counts its own playbacks alone.
struct AudioTest : ::testing::Test {
    TestEnvironment env;
    std::shared_ptr<engine::AudioClip> tone = engine::AudioClip::Load(WriteWav(env.dataDir() / "tone.wav", kClipSeconds));
    engine::AudioSource* source = engine::GameObject::Create("Source")->AddComponent<engine::AudioSource>();
    void SetUp() override {
        ASSERT_TRUE(tone);
        engine::Audio::ClearRecorded();
    }
    static std::vector<engine::AudioRecord> Records() { return engine::Audio::Recorded(); }
};
}  // namespace

TEST_F(AudioTest, HeadlessIsTheNullDeviceAndClipsKnowTheirLength) {
    EXPECT_TRUE(engine::Audio::IsNullDevice());
    EXPECT_EQ(tone->name(), "tone");
    EXPECT_FALSE(tone->isStreamed());
    EXPECT_NEAR(tone->length(), kClipSeconds, 1e-3);
}

// The checks sit on both sides of the clip's end: 0.20 s in it still plays, at 0.30 s it has
// ended. A clip that runs out by itself adds no Stop record, hence the single entry.
TEST_F(AudioTest, AnEffectPlaysForItsLengthInGameTime) {
    source->PlayOneShot(tone, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    env.AdvanceSeconds(kClipSeconds - 0.05);
    EXPECT_TRUE(source->isPlaying());
    env.AdvanceSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].clip, "tone");
    EXPECT_EQ(records[0].kind, engine::AudioKind::Effect);
    EXPECT_EQ(records[0].action, engine::AudioAction::Play);
    EXPECT_FLOAT_EQ(records[0].volume, 0.5f);
}

TEST_F(AudioTest, ALoopingClipPlaysUntilStoppedAndPlayRestartsIt) {
    source->SetClip(tone);
    source->loop = true;
    source->Play();
    // Four clip lengths, one second in all, so a source that ignored the loop flag would have gone
    // quiet by now.
    env.AdvanceSeconds(kClipSeconds * 4);
    EXPECT_TRUE(source->isPlaying());
    source->Play();   // again from the start: the first playback ends
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    std::vector<engine::AudioAction> actions;
    for (const auto& r : Records()) actions.push_back(r.action);
    EXPECT_EQ(actions, (std::vector<engine::AudioAction>{engine::AudioAction::Play, engine::AudioAction::Stop,
                                                         engine::AudioAction::Play, engine::AudioAction::Stop}));
    EXPECT_EQ(engine::Audio::PlayCount("tone"), 2);
}

// A record carries the source's volume times the volume of the one-shot, here 0.5 x 0.5 = 0.25 and
// 0.5 x 1 = 0.5. Changing the mute adds a record for each playback still sounding, so unmuting
// adds two. These values are exact in binary, which is why the floats can be compared for
// equality.
TEST_F(AudioTest, VolumeAndMuteApplyToWhatIsPlaying) {
    source->SetVolume(0.5f);
    source->PlayOneShot(tone, 0.5f);
    source->SetMute(true);
    source->PlayOneShot(tone);
    source->SetMute(false);
    std::vector<float> volumes;
    for (const auto& r : Records()) volumes.push_back(r.volume);
    // play 0.25; mute -> 0; play 0 while muted; unmute -> both back to their own volume
    EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.0f, 0.0f, 0.25f, 0.5f}));
}

TEST_F(AudioTest, AnInactiveSourcePlaysNothingAndDeactivatingStopsIt) {
    source->PlayOneShot(tone);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    engine::LogCapture log;
    source->PlayOneShot(tone);
    EXPECT_TRUE(log.Contains("not active and enabled"));
    // The refused playback shows up in the log but not here: the two records are the first Play
    // and the Stop caused by deactivating the object.
    auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].action, engine::AudioAction::Stop);
}

TEST_F(AudioTest, OneMusicAtATime) {
    auto music = engine::AudioClip::LoadStreamed(env.dataDir() / "tone.wav");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isStreamed());
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::AudioSource>();
    source->SetClip(music);
    source->loop = true;
    source->Play();
    other->SetClip(music);
    other->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    // This call must leave no trace in the records, so the count below stays at three: Play, Stop
    // of the first source, Play of the second.
    source->PlayOneShot(music);   // streamed clips do not overlap
    auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, engine::AudioKind::Music);
    EXPECT_EQ(records[1].action, engine::AudioAction::Stop);
    EXPECT_EQ(records[2].action, engine::AudioAction::Play);
}

TEST_F(AudioTest, MissingOrUndecodableFilesGiveNoClipAndALogLine) {
    std::ofstream(env.dataDir() / "junk.wav") << "not a sound";
    struct Case { const char* file; const char* logged; };
    for (const Case& c : {Case{"absent.wav", "no sound file"}, Case{"junk.wav", "cannot decode"}}) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::AudioClip::Load(env.dataDir() / c.file)) << c.file;
        EXPECT_FALSE(engine::AudioClip::LoadStreamed(env.dataDir() / c.file)) << c.file;
        // Two lines because Load and LoadStreamed each report the failure once. The capture is
        // made anew per file, so counts do not add up across cases.
        EXPECT_EQ(log.Count(c.logged), 2u) << c.file;
    }
}

namespace {
// A WAV file whose format chunk says what it is told to; a second of silence follows.
std::filesystem::path WriteWavClaiming(const std::filesystem::path& file, std::uint16_t channels, std::uint32_t rate,
                                       std::uint16_t align, std::uint16_t bits) {
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = 44100;
    out.write("RIFF", 4);
    put32(36 + bytes);
    out.write("WAVE", 4);
    // A reader that expects the format chunk right after "WAVE" fails here; it has to step over
    // this chunk by its size of 4.
    out.write("LIST", 4);   // a chunk before the format, as some editors write
    put32(4);
    out.write("INFO", 4);
    out.write("fmt ", 4);
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * align);
    put16(align);
    put16(bits);
    out.write("data", 4);
    put32(bytes);
    out << std::string(bytes, '\0');
    return file;
}

// The first page of an Ogg Vorbis stream whose identification header claims `channels`.
std::filesystem::path WriteOggClaiming(const std::filesystem::path& file, unsigned char channels) {
    std::string page = "OggS";
    // The 20 zero bytes cover the position, serial number, page number and checksum. The checksum
    // is thus not a real one, so these files suit a check of the header fields, not a full decode.
    page += std::string(1, '\0') + std::string(1, '\x02') + std::string(20, '\0');   // version, first page, ...
    page += std::string(1, '\x01') + std::string(1, '\x1e');                       // one segment of 30 bytes
    std::string id = "\x01vorbis";
    id += std::string(4, '\0');                          // version
    id += static_cast<char>(channels);
    // The length is passed explicitly because the literal holds zero bytes, at which a plain C
    // string would end. With it the packet adds up to the 30 bytes announced above: 7 + 4 + 1 + 4
    // + 12 + 2.
    id += std::string("\x44\xac\x00\x00", 4);            // 44100
    id += std::string(12, '\0') + "\xb8\x01";            // bit rates, block sizes, framing
    std::ofstream(file, std::ios::binary) << page << id << std::string(64, '\0');
    return file;
}
}  // namespace

// A damaged music file that decodes to zero channels once killed the game with a division by zero in
// the mixer: the header is checked before the mixer sees it.
TEST_F(AudioTest, FilesWhoseHeaderSaysNoChannelsNeverReachTheMixer) {
    const auto dir = env.dataDir();
    struct Case { std::filesystem::path file; const char* logged; };
    for (const Case& c : {Case{WriteWavClaiming(dir / "zero.wav", 0, 22050, 2, 16), "0 channels"},
                          Case{WriteWavClaiming(dir / "many.wav", 40, 22050, 80, 16), "40 channels"},
                          Case{WriteWavClaiming(dir / "norate.wav", 1, 0, 2, 16), "sample rate of 0"},
                          Case{WriteWavClaiming(dir / "noframe.wav", 2, 22050, 0, 16), "frame size of 0"},
                          Case{WriteOggClaiming(dir / "zero.ogg", 0), "0 channels"}}) {
        // A capture per case also keeps the messages apart, since "40 channels" contains the text
        // "0 channels". The count of 2 comes from the two loads; CheckFormat returns its reason
        // without logging that text.
        engine::LogCapture log;
        EXPECT_NE(engine::AudioClip::CheckFormat(c.file), "") << c.file;
        EXPECT_FALSE(engine::AudioClip::LoadStreamed(c.file)) << c.file;
        EXPECT_FALSE(engine::AudioClip::Load(c.file)) << c.file;
        EXPECT_EQ(log.Count(c.logged), 2u) << c.file;
    }
    // The counterpart: the same writers with sensible values must pass, which shows that the
    // refusals come from the altered field and not from the rest of the file.
    EXPECT_EQ(engine::AudioClip::CheckFormat(WriteWavClaiming(dir / "fine.wav", 1, 22050, 2, 16)), "");
    EXPECT_EQ(engine::AudioClip::CheckFormat(WriteOggClaiming(dir / "fine.ogg", 2)), "");
    EXPECT_TRUE(engine::AudioClip::LoadStreamed(dir / "fine.wav"));
}

// A device that stands for a real one: SDL's disk driver mixes in real time into a file, so what was heard
// can be read back. Nothing sounding for a second closes it; the next effect opens it again and is heard
// from its first sample.
TEST_F(AudioTest, ASilentDeviceClosesAndTheNextEffectOpensItAndIsHeardWhole) {
    const std::filesystem::path heard = env.dataDir() / "heard.raw";
    // The variables have to be set before the device is reopened, since SDL reads them when it
    // starts the driver.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    engine::Audio::Close();
    engine::Audio::UseNullDevice(false);
    // Undoes the switch in a destructor, so it also happens when a failed ASSERT or the skip below
    // returns early. Otherwise later tests would run on the disk driver.
    struct Restore {
        ~Restore() {
            engine::Audio::Close();
            engine::Audio::UseNullDevice(true);
            unsetenv("SDL_AUDIODRIVER");
            unsetenv("SDL_DISKAUDIOFILE");
        }
    } restore;
    if (engine::Audio::IsNullDevice()) GTEST_SKIP() << "SDL's disk audio driver does not open here";
    auto clip = engine::AudioClip::Load(env.dataDir() / "tone.wav");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->isDecoded()) << "an effect's samples are made when it plays, not kept from the load";
    // Frames of game time until the device rests; the mixer plays in real time, so the loop sleeps a little.
    auto untilResting = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!engine::Audio::IsResting() && std::chrono::steady_clock::now() < deadline) {
            env.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return engine::Audio::IsResting();
    };
    ASSERT_TRUE(untilResting()) << "a device that nothing plays on stays open";
    EXPECT_EQ(engine::Application::SecondsUntilDue(), std::numeric_limits<double>::infinity())
        << "a resting device asks for no frames";

    // Music that loops keeps it open however long it plays; stopped, it rests again.
    auto music = engine::AudioClip::LoadStreamed(env.dataDir() / "tone.wav");
    ASSERT_TRUE(music);
    EXPECT_FALSE(engine::Audio::IsResting());
    const auto looping = engine::Audio::Play(music, 1, true);
    ASSERT_NE(looping, 0u);
    // Well past the second of silence after which the device closes, so staying open must be due
    // to the loop.
    env.AdvanceSeconds(3);
    EXPECT_FALSE(engine::Audio::IsResting());
    EXPECT_TRUE(engine::Audio::IsPlaying(looping));
    engine::Audio::Stop(looping);
    ASSERT_TRUE(untilResting());

    // Removed while the device is closed, so that the file read below holds the one effect and
    // none of the music before it.
    std::filesystem::remove(heard);
    const auto id = engine::Audio::Play(clip, 1, false);
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(engine::Audio::IsResting());
    EXPECT_TRUE(engine::Audio::IsPlaying(id));
    EXPECT_TRUE(clip->isDecoded());
    ASSERT_TRUE(untilResting());   // closing writes out the last buffer
    EXPECT_FALSE(clip->isDecoded()) << "at rest the effect's samples are given back";
    std::vector<std::int16_t> frames;   // the left channel of the 16-bit stereo output
    {
        std::ifstream raw(heard, std::ios::binary);
        std::int16_t lr[2];
        while (raw.read(reinterpret_cast<char*>(lr), sizeof lr)) frames.push_back(lr[0]);
    }
    // Silence is trimmed from both ends; zeros inside the tone do not matter. last.base() points
    // one past the last sounding frame, so the distance counts both ends. At the output's 44100 Hz
    // a whole clip is about 11025 frames, and the tolerance of 0.01 s allows 441 either way.
    auto first = std::find_if(frames.begin(), frames.end(), [](std::int16_t v) { return v != 0; });
    auto last = std::find_if(frames.rbegin(), frames.rend(), [](std::int16_t v) { return v != 0; });
    ASSERT_NE(first, frames.end()) << "nothing was heard";
    const double heardSeconds = static_cast<double>(std::distance(first, last.base())) / 44100;
    EXPECT_NEAR(heardSeconds, kClipSeconds, 0.01) << "the effect was not heard whole";
}
