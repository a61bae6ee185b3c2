/*
 * Turns sound files into clips, either decoded whole from bytes kept in memory or opened as a
 * stream. Both loaders pass one gate first: the file must exist, its header must not be ruled out,
 * and the mixer must open. An effect is decoded once at load to prove it plays and to measure it,
 * then those samples are dropped and made again on demand. Clips holding samples are listed in one
 * shared registry, so that a single call can free them all before the device closes.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMaxChannels = 8;          // what SDL mixes
constexpr std::uint32_t kMaxRate = 768000;

std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) {
    // The top byte is widened before its shift: as a plain int, a value of 128 or more shifted by
    // 24 would not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Returns an empty string when both values are in range, which callers take as a pass.
std::string CheckChannelsAndRate(std::uint32_t channels, std::uint32_t rate) {
    if (channels < 1 || channels > kMaxChannels)
        return "its header says " + std::to_string(channels) + " channels (1 to " + std::to_string(kMaxChannels) + " play)";
    if (rate < 1 || rate > kMaxRate) return "its header says a sample rate of " + std::to_string(rate);
    return "";
}

// RIFF/WAVE: the "fmt " chunk, wherever it is among the chunks.
std::string CheckWav(std::ifstream& in) {
    unsigned char chunk[8];
    // The first chunk follows the 12 bytes of RIFF, total size and WAVE.
    in.seekg(12);
    // Gives up after 64 chunks, so a file stuffed with tiny chunks cannot hold up loading.
    for (int guard = 0; guard < 64 && in.read(reinterpret_cast<char*>(chunk), 8); ++guard) {
        const std::uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return "its format chunk is cut short";
            const std::uint32_t channels = Le16(fmt + 2), rate = Le32(fmt + 4), align = Le16(fmt + 12),
                                bits = Le16(fmt + 14);
            if (std::string error = CheckChannelsAndRate(channels, rate); !error.empty()) return error;
            if (align == 0) return "its header says a frame size of 0 bytes";
            if (bits == 0) return "its header says 0 bits a sample";
            return "";
        }
        // Chunks are padded to an even length: a size of 5 skips 6 bytes. Without the pad byte,
        // each later chunk header would be read one byte off.
        in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
    return "it has no format chunk";
}

// Ogg: the first packet of the first page names the codec and its channels.
std::string CheckOgg(std::ifstream& in) {
    unsigned char page[27];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(page), 27)) return "its first page is cut short";
    // Byte 26 counts the entries of the segment table that follows; skipping them lands on the
    // first packet. With 1 entry the packet starts at byte 28.
    const int segments = page[26];
    in.seekg(segments, std::ios::cur);
    unsigned char packet[19] = {};
    in.read(reinterpret_cast<char*>(packet), sizeof packet);
    // The rate ends at byte 15, so 16 bytes are enough here; gcount is tested because a short read
    // fails the stream yet may still hold a whole header.
    if (in.gcount() >= 16 && std::memcmp(packet, "\x01vorbis", 7) == 0)
        return CheckChannelsAndRate(packet[11], Le32(packet + 12));
    // Opus decodes at 48000 whatever input rate its header notes, so only the channel count can be
    // refused.
    if (in.gcount() >= 19 && std::memcmp(packet, "OpusHead", 8) == 0)
        return CheckChannelsAndRate(packet[9], 48000);
    return "";
}

// The mixer comes last, so a missing or refused file neither opens the device nor wakes it from a
// rest.
bool Loadable(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("AudioClip: no sound file " + file.string());
        return false;
    }
    if (std::string error = AudioClip::CheckFormat(file); !error.empty()) {
        Log::Warning("AudioClip: not playing " + file.string() + ": " + error);
        return false;
    }
    if (!Audio::EnsureOpen()) {
        Log::Warning("AudioClip: cannot decode " + file.string() + ": the mixer is not open");
        return false;
    }
    return true;
}
}  // namespace

namespace {
// The effect clips whose samples are in memory now.
std::vector<const AudioClip*>& DecodedClips() {
    static std::vector<const AudioClip*> clips;
    return clips;
}
}  // namespace

// The stream reads `bytes` in place, and the 0 leaves closing it to this function, on success and
// failure alike.
Mix_Chunk* AudioClip::Decode(const std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    return chunk;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    if (!Loadable(file)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Decoded once here, to know it plays and how long it is; its samples are made again when played.
    Mix_Chunk* chunk = in.bad() ? nullptr : Decode(bytes);
    if (!chunk) {
        Log::Warning("AudioClip: cannot decode " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = file.stem().string();
    clip->file_ = std::move(bytes);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The decoder has converted the samples to the mixer's output format, so the length follows
    // from that format, not the file's. At 44100 Hz, stereo, 16 bits, a second takes 176400 bytes,
    // and 88200 bytes give 0.5 s.
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        clip->length_ = chunk->alen / bytesPerSecond;
    }
    Mix_FreeChunk(chunk);
    return clip;
}

Mix_Chunk* AudioClip::chunk() const {
    // A streamed clip has no file bytes and so returns null here.
    if (chunk_ || file_.empty()) return chunk_;
    chunk_ = Decode(file_);
    if (!chunk_) {
        Log::Warning("AudioClip: cannot decode " + name_ + " again: " + Mix_GetError());
        return nullptr;
    }
    // Listed only after a successful decode, so each entry has samples to free and appears once.
    DecodedClips().push_back(this);
    return chunk_;
}

std::size_t AudioClip::ReleaseDecoded() {
    std::size_t freed = 0;
    for (const AudioClip* clip : DecodedClips()) {
        freed += clip->chunk_->alen;
        Mix_FreeChunk(clip->chunk_);
        clip->chunk_ = nullptr;
    }
    DecodedClips().clear();
    return freed;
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
    // An unknown duration is reported as a negative number and stored as 0.
    clip->length_ = duration > 0 ? duration : 0;
    return clip;
}

std::string AudioClip::CheckFormat(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char magic[12] = {};
    // A file of 1 to 11 bytes passes and is left to the decoder.
    if (!in.read(reinterpret_cast<char*>(magic), sizeof magic)) return in.gcount() == 0 ? "it is empty" : "";
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) return CheckWav(in);
    if (std::memcmp(magic, "OggS", 4) == 0) return CheckOgg(in);
    return "";
}

// Leaves the registry too, or ReleaseDecoded would later reach through a dangling pointer.
AudioClip::~AudioClip() {
    if (chunk_) {
        Mix_FreeChunk(chunk_);
        auto& decoded = DecodedClips();
        decoded.erase(std::remove(decoded.begin(), decoded.end(), this), decoded.end());
    }
    if (music_) Mix_FreeMusic(music_);
}

}  // namespace engine
