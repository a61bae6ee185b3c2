#pragma once
// A component that plays clips: one main clip (Play / Stop, optionally looping) and any number of
// overlapping one-shots. Volume and mute apply at once to everything it is playing. Disabling or
// destroying the source stops all of its sounds; a source that is not active and enabled plays nothing.
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop = false;
    float volume() const { return volume_; }
    void SetVolume(float volume);   // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts the clip from its beginning (again, when it is playing).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever else plays, at volume() * volumeScale. A streamed clip is refused.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // The clip or a one-shot is still sounding.
    bool isPlaying() const;

    void OnDisable() override { Stop(); }

private:
    float Effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    bool Usable(const char* operation) const;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    Audio::PlaybackId main_ = 0;
    struct OneShot {
        Audio::PlaybackId id;
        float scale;
    };
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
