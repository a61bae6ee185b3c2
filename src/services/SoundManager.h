#pragma once
// Plays the game's short sound effects. The sixteen effect files are decoded once, when the manager
// starts (before its first frame), so a request only starts a sound already in memory. An effect is
// named by its file name without extension; an unknown name plays nothing. Each request plays on the
// first of the manager's audio sources that is silent, adding a source when all are busy, so effects
// requested together all sound. Callers go through Speaker, which honours the sound switch.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

class SoundManager : public Singleton<SoundManager> {
public:
    std::vector<std::string> audioFileList;   // the effect files, in load order
    std::map<std::string, std::shared_ptr<engine::AudioClip>> cachedAudios;   // effect name -> decoded clip
    std::vector<engine::Ref<engine::AudioSource>> sourceList;                // the sources made for effects

    void Awake() override;
    void Start() override;

    void PlaySound(const std::string& audioFileName);

private:
    void LoadEffects();
    bool loaded_ = false;
};
