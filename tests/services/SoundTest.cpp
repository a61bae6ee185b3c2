/*
 * Checks which effects and music are played by reading the audio layer's record of actions, the
 * state of the sources and the log. The effect tests call SoundManager directly once started() has
 * run a frame, because its clips are loaded during that frame. The music and switch tests mostly
 * go through speaker(), which creates a Speaker if the scene has none. Tests that change the
 * resource root or restart the environment do so before they ask for a speaker, so the music is
 * looked up in the new state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "data/DataSetting.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "services/SoundManager.h"
#include "services/Speaker.h"
#include "support/TestEnvironment.h"

namespace {
using engine::Audio;
using engine::AudioAction;
using engine::AudioKind;

const std::vector<std::string> kEffects{
    "match",        "pickup",          "se_blockani",   "se_blockdown",  "se_blockreset", "se_blockup",
    "se_blockwrong", "se_btnclick",    "se_clearpopup", "se_dailyreward", "se_gethint",   "se_hintin",
    "se_packageclear", "se_questcomp", "se_questreward", "se_usehint"};

// The shipped effects and music, heard through the null device.
struct SoundTest : ::testing::Test {
    TestEnvironment env;
    // The record is reached through static calls rather than through env, so it is emptied here
    // for the counts to start from zero.
    void SetUp() override { Audio::ClearRecorded(); }
    static SoundManager& sounds() { return *SoundManager::Instance(); }
    // The sound manager after its start, with its effects loaded.
    SoundManager& started() {
        // Called for its side effect: the manager has to exist before the frame that loads its
        // clips is stepped.
        sounds();
        env.StepFrames(1);
        return sounds();
    }
    // The main scene's speaker, after the first frame (the sound manager has loaded its effects).
    Speaker& speaker() {
        // A later call in the same test finds the existing speaker and steps no further frame, so
        // calling speaker() repeatedly does not move time.
        if (!Speaker::applicationIsQuitting() && engine::SceneManager::FindObjectOfType<Speaker>() == nullptr) {
            Speaker::CreateObject(nullptr);
            started();
        }
        return *Speaker::Instance();
    }
    static int EffectPlays() {
        int n = 0;
        // The comparison yields 0 or 1, so n counts the effect plays of all clips together and
        // leaves out music and stops.
        for (const auto& r : Audio::Recorded()) n += r.kind == AudioKind::Effect && r.action == AudioAction::Play;
        return n;
    }
    // Keeps the recorded order, so a test can compare a whole sequence such as Play, Stop, Play
    // and also notice an extra action.
    static std::vector<AudioAction> MusicActions() {
        std::vector<AudioAction> out;
        for (const auto& r : Audio::Recorded())
            if (r.kind == AudioKind::Music) out.push_back(r.action);
        return out;
    }
};
}  // namespace

TEST_F(SoundTest, TheSixteenEffectsAreLoadedOnceBeforeTheFirstFrame) {
    // Instance() alone loads nothing; the cache fills during the frame stepped next.
    EXPECT_TRUE(sounds().cachedAudios.empty());
    env.StepFrames(1);
    std::set<std::string> names;
    for (const auto& [name, clip] : sounds().cachedAudios) {
        names.insert(name);
        EXPECT_GT(clip->length(), 0.0) << name;
    }
    EXPECT_EQ(names, std::set<std::string>(kEffects.begin(), kEffects.end()));
    // Holds on to the loaded clip: a reload in the next three frames would put another object
    // under the same name and fail the comparison.
    auto first = sounds().cachedAudios.at("match");
    env.StepFrames(3);
    EXPECT_EQ(sounds().cachedAudios.at("match"), first);
}

TEST_F(SoundTest, EffectsAskedForTogetherPlayOnSeparateSourcesThatAreReused) {
    started();
    sounds().PlaySound("match");
    sounds().PlaySound("pickup");
    // Must stop the test on failure, as the next lines index entries 0 and 1.
    ASSERT_EQ(sounds().sourceList.size(), 2u);
    EXPECT_TRUE(sounds().sourceList[0]->isPlaying());
    EXPECT_TRUE(sounds().sourceList[1]->isPlaying());
    EXPECT_EQ(Audio::PlayCount("match"), 1);
    EXPECT_EQ(Audio::PlayCount("pickup"), 1);
    // Sized by "match" alone, so "pickup" has to end by then too. If it were still sounding, the
    // two clicks below would need a third source and the size check would fail.
    env.AdvanceSeconds(sounds().cachedAudios.at("match")->length() + 0.1);
    sounds().PlaySound("se_btnclick");
    sounds().PlaySound("se_btnclick");
    EXPECT_EQ(sounds().sourceList.size(), 2u);   // both silent again: no new source
    EXPECT_EQ(Audio::PlayCount("se_btnclick"), 2);
}

TEST_F(SoundTest, AnUnknownEffectPlaysNothing) {
    started();
    // Lookup needs the exact name: an added extension or other letter case does not find "match".
    for (const char* name : {"se_nothing", "match.mp3", "", "MATCH"}) sounds().PlaySound(name);
    EXPECT_EQ(EffectPlays(), 0);
    EXPECT_TRUE(sounds().sourceList.empty());
}

TEST_F(SoundTest, TheSoundSwitchSilencesEveryEffectWhileTheMusicPlays) {
    speaker().PlayMusicPlay();
    ASSERT_TRUE(speaker().mMusicPlay);
    DataSetting::Instance()->SetGameSound(false);
    // Sixteen names and then the button click make 17 requests while the switch is off, none of
    // which may be recorded as a play.
    for (const std::string& name : kEffects) speaker().PlayAudio(name);
    speaker().PlayBtnClickAudio();
    EXPECT_EQ(EffectPlays(), 0);
    EXPECT_TRUE(speaker().mMusic->isPlaying());
    EXPECT_EQ(MusicActions(), std::vector<AudioAction>{AudioAction::Play});

    DataSetting::Instance()->SetGameSound(true);
    speaker().PlayBtnClickAudio();
    // The click was asked for twice while the sound was off and once after, so a count of 1 also
    // shows that silenced requests are not kept and played later.
    EXPECT_EQ(Audio::PlayCount("se_btnclick"), 1);
}

TEST_F(SoundTest, MusicOffStopsItAndMutesAdsForTheRestOfTheRun) {
    speaker().PlayMusicPlay();
    EXPECT_FALSE(AdSdk::Instance()->IsMute());
    speaker().SetGameMusic(false);
    EXPECT_FALSE(speaker().mMusic->isPlaying());
    EXPECT_TRUE(AdSdk::Instance()->IsMute());
    speaker().SetGameMusic(true);
    EXPECT_TRUE(speaker().mMusic->isPlaying());
    // Turning the music on again brings back the music but leaves the ads muted.
    EXPECT_TRUE(AdSdk::Instance()->IsMute());
    EXPECT_EQ(MusicActions(), (std::vector<AudioAction>{AudioAction::Play, AudioAction::Stop, AudioAction::Play}));
    EXPECT_EQ(Audio::Recorded().front().clip, "music_play");
}

TEST_F(SoundTest, ScreensStartTheMusicOnceAndOnlyWhenItIsOn) {
    struct Case { bool musicOn; std::vector<AudioAction> actions; bool muted; };
    for (const Case& c : std::vector<Case>{{true, {AudioAction::Play}, false}, {false, {}, true}}) {
        // Stored before the restart, so that the new run begins with the setting already in place.
        DataSetting::Instance()->SetGameMusic(c.musicOn);
        env.Restart();
        // SetUp runs once for the whole loop, so each case needs its own empty record.
        Audio::ClearRecorded();
        speaker().PlayMusicPlay();
        speaker().PlayMusicPlay();   // already current: nothing
        EXPECT_EQ(MusicActions(), c.actions) << c.musicOn;
        // Holds in both cases: with the music off the clip is still assigned, and only the playing
        // is left out.
        EXPECT_EQ(speaker().mMusic->clip(), speaker().mMusicPlay);
        EXPECT_EQ(AdSdk::Instance()->IsMute(), c.muted) << c.musicOn;
    }
}

TEST_F(SoundTest, WithoutAMusicFileTheGameRunsSilentlyAndSaysSo) {
    engine::Resources::SetRoot(env.dataDir() / "no-assets");
    engine::LogCapture log;
    speaker().PlayMusicPlay();
    EXPECT_TRUE(log.Contains("Speaker: no music file"));
    EXPECT_FALSE(speaker().mMusic->isPlaying());
    EXPECT_TRUE(MusicActions().empty());
}

TEST_F(SoundTest, ASpeakerMadeOnFirstUseBuildsItsOwnParts) {
    // Bypasses the fixture's speaker(), so no frame has run and mMusic must be usable as soon as
    // Instance() returns.
    Speaker* made = Speaker::Instance();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->mMusic);
    EXPECT_TRUE(made->mMusic->loop);
    made->PlayMusicPlay();
    EXPECT_TRUE(made->mMusic->isPlaying());
}

// A damaged music_play.wav (no .ogg beside it) whose header says zero channels: logged, no music, no crash.
TEST_F(SoundTest, AMusicFileWithNoChannelsPlaysNoMusic) {
    const auto root = env.dataDir() / "damaged-assets";
    std::filesystem::create_directories(root / "Resources/Music");
    {
        // The inner scope closes the stream, so the whole file is on disk before the speaker looks
        // for it.
        std::ofstream out(root / "Resources/Music/music_play.wav", std::ios::binary);
        const unsigned char header[44] = {'R', 'I', 'F', 'F', 36 + 64, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                          16, 0, 0, 0, 1, 0, 0, 0 /* channels */, 0x22, 0x56, 0, 0, 0x44, 0xac, 0, 0,
                                          2, 0, 16, 0, 'd', 'a', 't', 'a', 64, 0, 0, 0};
        // Written with an explicit length because the header contains zero bytes, which would end
        // a C string early.
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out << std::string(64, '\1');
    }
    engine::Resources::SetRoot(root);
    engine::LogCapture log;
    speaker().PlayMusicPlay();
    // Gives a delayed start five frames to show itself before the checks.
    env.StepFrames(5);
    EXPECT_TRUE(log.Contains("not playing")) << "the damaged file is named in the log";
    EXPECT_TRUE(log.Contains("0 channels"));
    EXPECT_FALSE(speaker().mMusic->isPlaying());
    EXPECT_TRUE(MusicActions().empty());
}
