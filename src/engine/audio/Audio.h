#pragma once
// The audio device. In a window it is SDL2_mixer: effects on a pool of mixer channels (several at once,
// started at once from memory), music streamed on the mixer's music track. Headless, or when no audio
// device opens, it is a null device: nothing is heard, an effect counts as playing for its clip's length
// in game time and a looping sound until it is stopped, so headless runs behave like real ones.
// Either way every play, stop and volume change is recorded (the last kRecordLimit of them) for tests.
// The device opens on first use; decoding clips needs the mixer, which the null device opens on SDL's
// silent driver.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

enum class AudioKind { Effect, Music };
enum class AudioAction { Play, Stop, Volume };

struct AudioRecord {
    std::string clip;   // the clip's name
    AudioKind kind = AudioKind::Effect;
    AudioAction action = AudioAction::Play;
    float volume = 1;   // 0 to 1, mute included
    bool loop = false;
};

class Audio {
public:
    static constexpr int kEffectChannels = 16;
    static constexpr std::size_t kRecordLimit = 4096;
    using PlaybackId = std::uint64_t;   // 0: nothing is playing

    // Headless runs play into the null device without trying a real one; takes effect at the next open.
    static void UseNullDevice(bool headless);
    // Opens the device now if it is not open yet. True when the mixer can decode clips.
    static bool EnsureOpen();
    static bool IsNullDevice();
    // Frees the mixer; the next use opens it again.
    static void Close();

    // The frame loop's audio phase: once nothing has sounded for a second (on the silent driver: nothing
    // was decoded), closes the device and quits SDL's audio, whose thread would otherwise wake hundreds
    // of times a second to mix silence. The next play or decode opens it again first, so the first sound
    // is heard whole; nothing that plays is cut.
    static void RestWhenQuiet();
    // The game time by which the loop should run a frame for RestWhenQuiet (none: nothing to wait for).
    static std::optional<double> NextRestCheck();
    // The device is closed for silence.
    static bool IsResting();

    // Starts `clip` from its beginning. A streamed clip takes the music track and ends the music before
    // it; an effect takes a free channel, or the one playing longest when all are busy.
    [[nodiscard]] static PlaybackId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    // Ignores an id that has ended or was never given.
    static void Stop(PlaybackId id);
    static void SetVolume(PlaybackId id, float volume);
    static bool IsPlaying(PlaybackId id);

    // The volume over every sound (0 to 1), like a phone's media volume; a sound's own volume is kept.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    static std::vector<AudioRecord> Recorded();
    // How many times a clip of that name was started since the record was last cleared.
    static int PlayCount(std::string_view clip);
    static void ClearRecorded();
};

}  // namespace engine
