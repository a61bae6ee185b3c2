/*
 * Runs the background music and lets effects through to SoundManager only when the sound setting
 * is on. CreateObject assembles the speaker and activates it, which runs Awake; a speaker made
 * without its sources gets them from BuildMissingParts. Awake applies the saved music setting, and
 * PlayMusicPlay later puts the track on the music source and applies the setting again.
 */
#include "services/Speaker.h"

#include <filesystem>

#include "ads/AdSdk.h"
#include "data/DataSetting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "services/SoundManager.h"

namespace {
constexpr float kMusicVolume = 0.6f;   // under the effects, which play at full volume
constexpr const char* kMusicPath = "Resources/Music/music_play";
constexpr const char* kMusicExtensions[] = {".ogg", ".mp3", ".wav"};
constexpr const char* kClickEffect = "se_btnclick";

// Tries the extensions in order, so the .ogg file wins if several exist. The error code overload
// makes a path that cannot be examined count as absent instead of throwing.
std::shared_ptr<engine::AudioClip> LoadMusic() {
    const std::filesystem::path base = engine::Resources::Root() / kMusicPath;
    std::error_code ec;
    for (const char* ext : kMusicExtensions) {
        std::filesystem::path file = base;
        // Appends to the file name itself; the slash operator would make the extension a separate
        // path element.
        file += ext;
        if (std::filesystem::is_regular_file(file, ec)) return engine::AudioClip::LoadStreamed(file);
    }
    engine::Log::Warning("Speaker: no music file " + base.string() + ".ogg, .mp3 or .wav; playing no music");
    return nullptr;
}

engine::Ref<engine::AudioSource> AddSource(engine::GameObject* object, bool loop, float volume) {
    auto* source = object->AddComponent<engine::AudioSource>();
    source->loop = loop;
    source->SetVolume(volume);
    return engine::Ref<engine::AudioSource>::FromRaw(source);
}
}  // namespace

engine::GameObject* Speaker::CreateObject(engine::GameObject* parent) {
    // Assembled inactive, so that the speaker's start-up in Awake finds its parts in place.
    engine::GameObject* object = engine::GameObject::Create(kObjectName, parent);
    object->SetActive(false);
    auto music = AddSource(object, true, kMusicVolume);
    auto sound = AddSource(object, false, 1.0f);
    auto* speaker = object->AddComponent<Speaker>();
    speaker->mMusic = music;
    speaker->mSound = sound;
    speaker->mMusicPlay = LoadMusic();
    object->SetActive(true);
    return object;
}

void Speaker::BuildMissingParts() {
    // Returns even if there is no music clip, so a file that CreateObject failed to find is not
    // searched for again.
    if (mMusic && mSound) return;
    engine::Log::Info("Speaker: built its audio sources and music on '" + gameObject()->name + "'");
    if (!mMusic) mMusic = AddSource(gameObject(), true, kMusicVolume);
    if (!mSound) mSound = AddSource(gameObject(), false, 1.0f);
    if (!mMusicPlay) mMusicPlay = LoadMusic();
}

void Speaker::Awake() {
    BuildMissingParts();
    mMusic->SetEnabled(true);
    mSound->SetEnabled(true);
    DataSetting* settings = DataSetting::Instance();
    // Without settings the music counts as off, which also mutes the ads through SetGameMusic.
    SetGameMusic(settings && settings->GetGameMusic());
}

void Speaker::PlayAudio(const std::string& clipname) {
    DataSetting* settings = DataSetting::Instance();
    // Missing settings count as sound off.
    if (!settings || !settings->GetGameSound()) return;
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(clipname);
}

void Speaker::PlayBtnClickAudio() { PlayAudio(kClickEffect); }

void Speaker::SetGameMusic(bool isOn) {
    if (isOn) {
        if (mMusic) mMusic->Play();
        return;
    }
    if (mMusic) mMusic->Stop();
    // Reached even when there is no music source, so the ad service is still told.
    if (AdSdk* ads = AdSdk::Instance()) ads->SetMute();
}

void Speaker::PlayMusicPlay() {
    // Leaves a track that is already set alone, so calling this again does not restart it.
    if (!mMusic || mMusic->clip() == mMusicPlay) return;
    mMusic->SetClip(mMusicPlay);
    DataSetting* settings = DataSetting::Instance();
    // Needed after the clip change, because the Play call in Awake came before the source had this
    // track.
    SetGameMusic(settings && settings->GetGameMusic());
}
