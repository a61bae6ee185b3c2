/*
 * Loads a fixed list of effect files into a map of decoded clips and plays them by name through a
 * pool of audio sources. Awake fills the list, which Start then needs for loading. PlaySound finds
 * the clip, takes an idle source or adds one, and plays; added sources stay in the pool for later
 * requests.
 */
#include "services/SoundManager.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/core/Log.h"

namespace {
constexpr const char* kSoundFolder = "Sound";
constexpr float kEffectVolumeScale = 1.0f;
}  // namespace

void SoundManager::Awake() {
    audioFileList = {
        "match.mp3",          "pickup.mp3",          "se_blockani.wav",   "se_blockdown.wav",
        "se_blockreset.wav",  "se_blockup.wav",      "se_blockwrong.wav", "se_btnclick.wav",
        "se_clearpopup.wav",  "se_dailyreward.wav",  "se_gethint.wav",    "se_hintin.wav",
        "se_packageclear.wav", "se_questcomp.wav",   "se_questreward.wav", "se_usehint.wav",
    };
}

void SoundManager::Start() { LoadEffects(); }

void SoundManager::LoadEffects() {
    if (loaded_) return;
    // Set before loading, so a file that fails is not tried again by a later call.
    loaded_ = true;
    cachedAudios.clear();
    sourceList.clear();
    const std::filesystem::path folder = engine::Application::streamingAssetsPath() / kSoundFolder;
    // The key is the file name without folder or extension, so se_btnclick.wav is found as
    // se_btnclick. Two files differing only in extension would share a key, and the later would
    // win.
    for (const std::string& file : audioFileList) {
        // AudioClip logs a file that is missing or does not decode; the effect then plays nothing.
        if (auto clip = engine::AudioClip::Load(folder / file))
            cachedAudios[std::filesystem::path(file).stem().string()] = std::move(clip);
    }
    engine::Log::Info("SoundManager loaded " + std::to_string(cachedAudios.size()) + " of " +
                      std::to_string(audioFileList.size()) + " effects");
}

void SoundManager::PlaySound(const std::string& audioFileName) {
    // Uses find because indexing the map would add an empty clip under an unknown name.
    auto it = cachedAudios.find(audioFileName);
    if (it == cachedAudios.end()) {
        engine::Log::Warning("SoundManager PlaySound: no effect named " + audioFileName +
                             (loaded_ ? "" : " (effects not loaded yet)"));
        return;
    }
    // Main thread only, so choosing and adding a source needs no lock.
    std::erase_if(sourceList, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    engine::AudioSource* source = nullptr;
    // Handles to destroyed sources were dropped above, so each candidate can be used without a
    // null test.
    for (auto& candidate : sourceList)
        if (!candidate->isPlaying()) {
            source = candidate.get();
            break;
        }
    // With three sources all playing, a fourth request adds a fourth source.
    if (!source) {
        source = gameObject()->AddComponent<engine::AudioSource>();
        sourceList.push_back(engine::Ref<engine::AudioSource>::FromRaw(source));
    }
    source->PlayOneShot(it->second, kEffectVolumeScale);
}
