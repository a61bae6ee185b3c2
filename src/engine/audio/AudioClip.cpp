#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool Loadable(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("AudioClip: no sound file " + file.string());
        return false;
    }
    if (!Audio::EnsureOpen()) {
        Log::Warning("AudioClip: cannot decode " + file.string() + ": the mixer is not open");
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    if (!Loadable(file)) return nullptr;
    // The file is opened and closed here: the mixer does not close it when decoding fails.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
        Log::Warning("AudioClip: cannot decode " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = file.stem().string();
    clip->chunk_ = chunk;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        clip->length_ = chunk->alen / bytesPerSecond;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadStreamed(const std::filesystem::path& file) {
    if (!Loadable(file)) return nullptr;
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) {
        Log::Warning("AudioClip: cannot decode " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = file.stem().string();
    clip->music_ = music;
    const double duration = Mix_MusicDuration(music);
    clip->length_ = duration > 0 ? duration : 0;
    return clip;
}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
}

}  // namespace engine
