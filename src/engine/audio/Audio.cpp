#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 512;   // about 12 ms at 44.1 kHz: a tap is heard at once
// Nothing is heard through the silent driver, which is open only so that clips decode; its thread wakes
// once a buffer to mix silence, so a longer buffer lets a still game rest (11 wake-ups a second, not 86).
// Closing waits for up to three of the thread's sleeps, so it stays short enough not to hold up a quit
// (0.2 s). A power of two: SDL converts any other size through a stream, and its thread then never sleeps.
constexpr int kSilentChunkFrames = 4096;
constexpr const char* kSilentDriver = "dummy";
// Once nothing has sounded (or, on the silent driver, nothing has been decoded) for this long, the device
// is closed and SDL's audio quit, so that its thread stops waking to mix silence; the next sound opens it
// again before it plays. Long enough that taps in a row do not reopen it each time.
constexpr double kQuietBeforeRest = 1.0;

struct Playback {
    std::shared_ptr<const AudioClip> clip;
    AudioKind kind = AudioKind::Effect;
    bool loop = false;
    int channel = -1;      // mixer channel of an effect on the real device
    double endTime = 0;    // game time at which a sound on the null device ends
};

struct State {
    bool tried = false;
    bool mixer = false;          // the mixer is open (on a real or the silent driver)
    bool nullDevice = true;
    bool ownsSubsystem = false;  // we initialised SDL's audio and quit it on Close
    bool headless = true;        // no real device is tried (set by the frame loop's display)
    bool resting = false;        // the mixer is closed for silence and opens again on the next use
    double quietSince = -1;      // game time since which nothing has needed the mixer (-1: it is needed)
    Audio::PlaybackId nextId = 1;
    std::map<Audio::PlaybackId, Playback> playing;
    std::array<Audio::PlaybackId, Audio::kEffectChannels> channelOwner{};
    Audio::PlaybackId musicOwner = 0;
    std::deque<AudioRecord> record;
    float master = 1;        // over every sound
    float musicVolume = 1;   // the music's own volume, before the master volume
};

State& S() {
    static State state;
    return state;
}

int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

void Record(const Playback& p, AudioAction action, float volume) {
    auto& record = S().record;
    record.push_back({p.clip->name(), p.kind, action, std::clamp(volume, 0.0f, 1.0f), p.loop});
    while (record.size() > Audio::kRecordLimit) record.pop_front();
}

// ALSA's own reports (a missing card, an unknown PCM: half a dozen lines for one failed open) would go
// to standard error around the game's one warning; they go to the log instead, below the warnings.
void AlsaReport(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    std::string report = std::string(file ? file : "?") + ":" + std::to_string(line) + " (" +
                         (function ? function : "?") + ") " + text;
    if (err != 0) report += std::string(": ") + std::strerror(err < 0 ? -err : err);
    Log::Info("Audio: ALSA " + Log::Outside(report));
}

// libasound is looked up at run time, as SDL itself does, so the game neither links nor needs ALSA. The
// library stays loaded: SDL's later dlopen shares it, and the handler with it.
void RouteAlsaReportsToTheLog() {
    static bool done = false;
    if (done) return;
    done = true;
#ifdef __EMSCRIPTEN__
    return;   // the page's sound is the browser's, and it loads no libraries
#endif
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(AlsaReport);
}

// Opens the mixer, on `driver` when given, else on SDL's choice.
bool OpenMixer(const char* driver, std::string& error) {
    State& s = S();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (rc != 0) {
            error = SDL_GetError();
            return false;
        }
        s.ownsSubsystem = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    const int chunk = driver ? kSilentChunkFrames : kChunkFrames;
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutputChannels, chunk, nullptr, 0) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSubsystem = false;
        return false;
    }
    Mix_AllocateChannels(Audio::kEffectChannels);
    return true;
}

// Opens the mixer again after a rest, on the same driver, with the volumes it had.
bool Wake() {
    State& s = S();
    std::string error;
    s.resting = false;
    s.quietSince = -1;
    if (OpenMixer(s.nullDevice ? kSilentDriver : nullptr, error)) {
        if (!s.nullDevice) {
            Mix_MasterVolume(MixerVolume(s.master));
            Mix_VolumeMusic(MixerVolume(s.musicVolume * s.master));
        }
        return true;
    }
    s.mixer = false;
    if (s.nullDevice) {
        Log::Warning("Audio: the mixer does not open again (" + error + "); no sound can be loaded");
        return false;
    }
    // The device went away meanwhile: sounds are recorded from now on, as when none opened at all.
    Log::Warning("Audio: the audio device does not open again (" + error + "); sounds are recorded, not played");
    s.nullDevice = true;
    s.mixer = OpenMixer(kSilentDriver, error);
    return s.mixer;
}

// Something sounds on the mixer: a channel, or music.
// Paused music counts: closing the device would end it.
bool Sounding() { return Mix_Playing(-1) > 0 || Mix_PlayingMusic(); }

bool Alive(Audio::PlaybackId id, const Playback& p) {
    const State& s = S();
    if (s.nullDevice || !s.mixer) return p.loop || Time::time() < p.endTime;
    if (p.kind == AudioKind::Music) return s.musicOwner == id && Mix_PlayingMusic();
    return p.channel >= 0 && s.channelOwner[p.channel] == id && Mix_Playing(p.channel);
}

// Ends a playback on the mixer (the caller forgets it).
void Halt(Audio::PlaybackId id, const Playback& p) {
    State& s = S();
    if (p.kind == AudioKind::Music) {
        if (s.musicOwner != id) return;
        s.musicOwner = 0;
        if (!s.nullDevice && s.mixer) Mix_HaltMusic();
    } else if (p.channel >= 0 && s.channelOwner[p.channel] == id) {
        s.channelOwner[p.channel] = 0;
        if (!s.nullDevice && s.mixer) Mix_HaltChannel(p.channel);
    }
}

void Sweep() {
    auto& playing = S().playing;
    for (auto it = playing.begin(); it != playing.end();)
        it = Alive(it->first, it->second) ? std::next(it) : playing.erase(it);
}

// A free effect channel, else the one that has played longest (it is cut off).
int PickChannel() {
    for (int ch = 0; ch < Audio::kEffectChannels; ++ch)
        if (!Mix_Playing(ch)) return ch;
    int oldest = Mix_GroupOldest(-1);
    return oldest >= 0 ? oldest : 0;
}
}  // namespace

void Audio::UseNullDevice(bool headless) { S().headless = headless; }

bool Audio::EnsureOpen() {
    State& s = S();
    if (s.resting) return Wake();
    if (s.mixer) s.quietSince = -1;   // a decode or a play: the quiet starts again after it
    if (s.tried) return s.mixer;
    s.tried = true;
    std::string error;
    if (!S().headless) {
        RouteAlsaReportsToTheLog();
        if (OpenMixer(nullptr, error)) {
            s.mixer = true;
            s.nullDevice = false;
            Log::Info(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
            return true;
        }
        Log::Warning("Audio: no audio device opened (" + error + "); sounds are recorded, not played");
    } else {
        Log::Info("Audio: headless, sounds are recorded, not played");
    }
    s.nullDevice = true;
    s.mixer = OpenMixer(kSilentDriver, error);
    if (!s.mixer) Log::Warning("Audio: the mixer does not open (" + error + "); no sound can be loaded");
    return s.mixer;
}

bool Audio::IsNullDevice() {
    if (!S().resting) EnsureOpen();
    return S().nullDevice;
}

void Audio::RestWhenQuiet() {
    State& s = S();
    if (!s.mixer || s.resting || s.headless) return;
    // On the silent driver nothing is heard: only decoding needs the mixer.
    if (!s.nullDevice && Sounding()) {
        s.quietSince = -1;
        return;
    }
    if (s.quietSince < 0) {
        s.quietSince = Time::time();
        return;
    }
    if (Time::time() - s.quietSince < kQuietBeforeRest) return;
    Sweep();
    // Nothing plays: the effects' samples go until they are played again (their files stay in memory).
    AudioClip::ReleaseDecoded();
    Mix_CloseAudio();
    if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsSubsystem = false;
    s.resting = true;
}

std::optional<double> Audio::NextRestCheck() {
    const State& s = S();
    if (!s.mixer || s.resting || s.headless) return std::nullopt;
    Sweep();
    if (s.quietSince >= 0) return s.quietSince + kQuietBeforeRest;
    if (s.nullDevice) return Time::time();   // the quiet starts with the next frame
    // Music and looping effects sound until they are stopped, in a frame; else the end of the last effect.
    if (Mix_PlayingMusic()) return std::nullopt;
    double end = Time::time();
    for (const auto& [id, p] : s.playing) {
        if (p.loop) return std::nullopt;
        end = std::max(end, p.endTime);
    }
    return end;
}

bool Audio::IsResting() { return S().resting; }

void Audio::Close() {
    State& s = S();
    for (auto& [id, p] : s.playing) Halt(id, p);
    s.playing.clear();
    AudioClip::ReleaseDecoded();   // a device opened later may mix in another format
    if (s.mixer) {
        if (!s.resting) Mix_CloseAudio();
        Mix_Quit();
    }
    s.resting = false;
    s.quietSince = -1;
    if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsSubsystem = false;
    s.mixer = false;
    s.tried = false;
    s.nullDevice = true;
}

Audio::PlaybackId Audio::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) return 0;
    EnsureOpen();
    Sweep();
    State& s = S();
    Playback p;
    p.clip = std::move(clip);
    p.kind = p.clip->isStreamed() ? AudioKind::Music : AudioKind::Effect;
    p.loop = loop;
    const PlaybackId id = s.nextId++;
    if (p.kind == AudioKind::Music && s.musicOwner) {
        // One music at a time: the new one ends the old.
        if (auto old = s.playing.find(s.musicOwner); old != s.playing.end()) {
            Record(old->second, AudioAction::Stop, 0);
            Halt(old->first, old->second);
            s.playing.erase(old);
        }
        s.musicOwner = 0;
    }
    if (s.nullDevice || !s.mixer) {
        p.endTime = Time::time() + p.clip->length();
        if (p.kind == AudioKind::Music) s.musicOwner = id;
    } else if (p.kind == AudioKind::Music) {
        s.musicVolume = volume;
        Mix_VolumeMusic(MixerVolume(volume * s.master));
        if (Mix_PlayMusic(p.clip->music(), loop ? -1 : 1) != 0) {
            Log::Warning("Audio: cannot play " + p.clip->name() + ": " + Mix_GetError());
            return 0;
        }
        s.musicOwner = id;
    } else {
        int ch = PickChannel();
        Mix_HaltChannel(ch);
        Mix_Volume(ch, MixerVolume(volume));
        if (Mix_PlayChannel(ch, p.clip->chunk(), loop ? -1 : 0) < 0) {
            Log::Warning("Audio: cannot play " + p.clip->name() + ": " + Mix_GetError());
            return 0;
        }
        p.channel = ch;
        p.endTime = Time::time() + p.clip->length();
        s.channelOwner[ch] = id;
    }
    Record(p, AudioAction::Play, volume);
    s.playing.emplace(id, std::move(p));
    return id;
}

void Audio::Stop(PlaybackId id) {
    State& s = S();
    auto it = s.playing.find(id);
    if (it == s.playing.end()) return;
    if (Alive(id, it->second)) {
        Record(it->second, AudioAction::Stop, 0);
        Halt(id, it->second);
    }
    s.playing.erase(it);
}

void Audio::SetMasterVolume(float volume) {
    State& s = S();
    s.master = std::clamp(volume, 0.0f, 1.0f);
    if (!s.nullDevice && s.mixer) {
        // Effects take the master volume from the mixer; the music track does not, so it is scaled here.
        Mix_MasterVolume(MixerVolume(s.master));
        Mix_VolumeMusic(MixerVolume(s.musicVolume * s.master));
    }
}

float Audio::MasterVolume() { return S().master; }

void Audio::SetVolume(PlaybackId id, float volume) {
    State& s = S();
    auto it = s.playing.find(id);
    if (it == s.playing.end() || !Alive(id, it->second)) return;
    const Playback& p = it->second;
    if (!s.nullDevice && s.mixer) {
        if (p.kind == AudioKind::Music) {
            s.musicVolume = volume;
            Mix_VolumeMusic(MixerVolume(volume * s.master));
        } else {
            Mix_Volume(p.channel, MixerVolume(volume));
        }
    }
    Record(p, AudioAction::Volume, volume);
}

bool Audio::IsPlaying(PlaybackId id) {
    State& s = S();
    auto it = s.playing.find(id);
    if (it == s.playing.end()) return false;
    if (Alive(id, it->second)) return true;
    if (s.musicOwner == id) s.musicOwner = 0;
    s.playing.erase(it);
    return false;
}

std::vector<AudioRecord> Audio::Recorded() { return {S().record.begin(), S().record.end()}; }

int Audio::PlayCount(std::string_view clip) {
    return static_cast<int>(std::count_if(S().record.begin(), S().record.end(), [&](const AudioRecord& r) {
        return r.action == AudioAction::Play && r.clip == clip;
    }));
}

void Audio::ClearRecorded() { S().record.clear(); }

}  // namespace engine
