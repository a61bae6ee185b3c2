/*
 * Drives sounds through Audio by playback id. main_ holds the id of the clip's playback, with 0
 * for none, and oneShots_ pairs each overlapping sound with its own scale. Play and PlayOneShot
 * pass through Usable first, while Stop does not, so OnDisable can still silence a source that is
 * already inactive.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

bool AudioSource::Usable(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource: ") + operation + " ignored, the source on '" +
                 (gameObject() ? gameObject()->name : std::string()) + "' is not active and enabled");
    return false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // The exchange zeroes main_ while handing its old id to Stop, so no later call acts on a
    // stopped playback.
    if (main_) Audio::Stop(std::exchange(main_, 0));
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (main_) Audio::SetVolume(main_, Effective(1));
    for (const OneShot& shot : oneShots_) Audio::SetVolume(shot.id, Effective(shot.scale));
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    // Sends the unchanged volume again so that Effective, which now sees the new mute_, reaches
    // the sounding ids.
    SetVolume(volume_);
}

void AudioSource::Play() {
    if (!Usable("Play")) return;
    if (main_) Audio::Stop(std::exchange(main_, 0));
    if (clip_) main_ = Audio::Play(clip_, Effective(1), loop);
}

void AudioSource::Stop() {
    if (main_) Audio::Stop(std::exchange(main_, 0));
    for (const OneShot& shot : oneShots_) Audio::Stop(shot.id);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !Usable("PlayOneShot")) return;
    if (clip->isStreamed()) {
        Log::Warning("AudioSource: PlayOneShot refused for the streamed clip " + clip->name());
        return;
    }
    // Forget the shots that have ended, so the list stays as short as what is sounding.
    std::erase_if(oneShots_, [](const OneShot& shot) { return !Audio::IsPlaying(shot.id); });
    // An id of 0 is not recorded. The scale is kept for SetVolume: at volume 0.5 a shot of scale
    // 0.5 plays at 0.25, and raising the volume to 1 brings it to 0.5.
    if (Audio::PlaybackId id = Audio::Play(clip, Effective(volumeScale), false)) oneShots_.push_back({id, volumeScale});
}

bool AudioSource::isPlaying() const {
    if (main_ && Audio::IsPlaying(main_)) return true;
    std::erase_if(oneShots_, [](const OneShot& shot) { return !Audio::IsPlaying(shot.id); });
    return !oneShots_.empty();
}

}  // namespace engine
