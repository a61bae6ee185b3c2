#pragma once
// A sound loaded from a file. An effect clip keeps its file's bytes (compressed: a tenth or so of its
// decoded samples) and is decoded when it is played, into memory that it keeps while the sound goes on
// being played: given back once the device rests (ReleaseDecoded), since a board at rest plays nothing.
// A streamed clip (music) is decoded while it plays and only one plays at a time. Clips are shared: a
// playing sound keeps its clip alive until it ends or is stopped.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip {
public:
    // Reads a whole file (wav, mp3, ogg) and checks that it decodes. Null, with a log line naming the
    // file, when it is missing or does not decode.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // Opens a file to be decoded while it plays (long music). Null with a log line as above.
    static std::shared_ptr<AudioClip> LoadStreamed(const std::filesystem::path& file);
    // Why the file's own header rules it out before the mixer sees it (no channels, no sample rate, a
    // frame size of zero: the mixer divides by these), "" when it looks playable. Both loaders check it.
    // Knows WAV and Ogg (Vorbis, Opus) headers; other formats are left to the decoder.
    static std::string CheckFormat(const std::filesystem::path& file);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without its folder and extension ("se_btnclick").
    const std::string& name() const { return name_; }
    // Seconds of sound; 0 when the decoder cannot tell (some streamed files).
    double length() const { return length_; }
    bool isStreamed() const { return music_ != nullptr; }

    // The decoded samples of an effect, decoded now when they are not in memory (null when that fails,
    // with a log line). Needs the mixer open.
    Mix_Chunk* chunk() const;
    Mix_Music* music() const { return music_; }
    bool isDecoded() const { return chunk_ != nullptr; }

    // Frees the decoded samples of every effect clip (none may be playing: the mixer halts any that is);
    // the next play decodes again. Returns the bytes given back.
    static std::size_t ReleaseDecoded();

private:
    AudioClip() = default;
    static Mix_Chunk* Decode(const std::vector<unsigned char>& bytes);
    std::string name_;
    double length_ = 0;
    std::vector<unsigned char> file_;   // an effect's file, as read
    mutable Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine
