#pragma once
// What the game calls for sound. It plays effects through the SoundManager only while the sound switch
// is on, and runs the background music by the music switch. Switching the music off also mutes ad videos
// for the rest of the run.
//
// It sits on a main-scene object with its two audio sources and its music clip (CreateObject builds
// it); one made on first use elsewhere builds the same parts on its own object.
#include <memory>

#include "base/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

class Speaker : public Singleton<Speaker> {
public:
    static constexpr const char* kObjectName = "Speaker";

    engine::Ref<engine::AudioSource> mMusic;   // plays the background music, looping
    engine::Ref<engine::AudioSource> mSound;   // enabled at start; effects do not go through it
    std::shared_ptr<engine::AudioClip> mMusicPlay;   // the music of the game's screens; null without a file

    // Builds the speaker's object under `parent` (a scene root when null) and returns it.
    static engine::GameObject* CreateObject(engine::GameObject* parent);

    void Awake() override;

    void PlayAudio(const std::string& clipname);
    void PlayBtnClickAudio();
    // On: starts the music. Off: stops it and mutes ad videos.
    void SetGameMusic(bool isOn);
    // Makes the screens' music current and applies the music switch; nothing when it already is.
    void PlayMusicPlay();

private:
    void BuildMissingParts();
};
