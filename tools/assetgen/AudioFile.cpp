/*
 * Encodes float samples in memory into WAV, MP3 or Ogg Vorbis files at the synthesizer's sample
 * rate. Each writer creates the parent directory, sets up its library, feeds it the samples,
 * drains what the encoder holds back and reports failure on stderr with a false result. WAV and
 * MP3 take one channel, Ogg takes two. The WAV and Ogg writers open their target before encoding,
 * while the MP3 is built in memory first.
 */
#include "AudioFile.h"

#include "Synth.h"

#include <lame/lame.h>
#include <sndfile.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kMp3Kbps = 128;
constexpr int kMp3Quality = 2;        // LAME's scale: 0 best and slowest, 9 worst
constexpr float kVorbisQuality = 0.0f;  // 30 kbit/s for the synthesized loop (48 at 0.5)
constexpr long kVorbisSerial = 0x54494C45;  // fixed, so the file is the same on every run
constexpr int kVorbisChunk = 4096;

// Clamps before scaling, since a louder sample would not fit in 16 bits. Full scale is 32767 both
// ways, so -1 becomes -32767 and 0.5 becomes 16384.
std::int16_t toPcm(float s) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

bool prepare(const std::filesystem::path& path) {
    // An error here is not reported at once; the writer's own attempt to open the file then fails
    // and reports it.
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    return true;
}

// Returns false so that a writer can log and leave in one statement.
bool fail(const std::filesystem::path& path, const char* what) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), what);
    return false;
}

}  // namespace

bool AudioFile::writeWav(const std::filesystem::path& path, const std::vector<float>& mono) {
    prepare(path);
    // IMA ADPCM, a quarter of 16-bit PCM's size; SDL decodes it as any WAV. The effects are short
    // synthesized tones whose loudest parts hide its quantisation noise.
    SF_INFO info{};
    info.samplerate = Synth::kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // With no handle to ask, the null argument fetches the error of the failed open.
        return fail(path, sf_strerror(nullptr));
    }
    // Makes samples beyond full scale saturate instead of wrapping round to the opposite sign when
    // converted to integers.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames = static_cast<sf_count_t>(mono.size());
    const bool written = sf_writef_float(file, mono.data(), frames) == frames;
    // Closing completes the file and frees the handle, so it runs even after a short write, and
    // its own failure counts too.
    const bool closed = sf_close(file) == 0;
    return written && closed ? true : fail(path, "write error");
}

bool AudioFile::writeMp3(const std::filesystem::path& path, const std::vector<float>& mono) {
    prepare(path);
    lame_global_flags* lame = lame_init();
    if (lame == nullptr) {
        return fail(path, "LAME did not start");
    }
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, Synth::kRate);
    // Set explicitly because LAME may otherwise pick a lower output rate to suit the bitrate.
    lame_set_out_samplerate(lame, Synth::kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kMp3Kbps);
    lame_set_quality(lame, kMp3Quality);
    // Without this LAME puts a tag frame at the start that has to be rewritten once encoding is
    // done.
    lame_set_bWriteVbrTag(lame, 0);
    // Applies the settings above, so it must come after them and before any encoding.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return fail(path, "LAME rejected the settings");
    }
    std::vector<short> pcm(mono.size());
    std::transform(mono.begin(), mono.end(), pcm.begin(), toPcm);
    // LAME's worst case is 1.25 bytes a sample plus 7200; the other 8192 leave room for the flush.
    // For 44100 samples that is 55125 + 7200 + 8192 = 70517 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 8192);
    int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                     static_cast<int>(mp3.size()));
    if (written < 0) {
        lame_close(lame);
        return fail(path, "LAME failed to encode");
    }
    // The encoder still holds samples of an unfinished frame; the flush appends them after the
    // bytes already written.
    const int tail = lame_encode_flush(lame, mp3.data() + written, static_cast<int>(mp3.size()) - written);
    lame_close(lame);
    if (tail < 0) {
        return fail(path, "LAME failed to flush");
    }
    written += tail;
    // Opened only now, so a failed encode leaves an earlier file at this path untouched.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), written);
    return out.good() ? true : fail(path, "write error");
}

bool AudioFile::writeOgg(const std::filesystem::path& path, const std::vector<float>& left,
                         const std::vector<float>& right) {
    prepare(path);
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return fail(path, "cannot open");
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, Synth::kRate, kVorbisQuality) != 0) {
        vorbis_info_clear(&vi);
        return fail(path, "Vorbis rejected the settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Tilestack play music");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kVorbisSerial);

    auto writePage = [&out](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces out pages that are not yet full, because Vorbis audio has to begin on a
    // fresh page after the three headers.
    while (ogg_stream_flush(&os, &page) != 0) {
        writePage(page);
    }

    // The shorter channel sets the length, so neither copy below reads past its end.
    const std::size_t frames = std::min(left.size(), right.size());
    std::size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 10000 frames go in as 4096, 4096 and 1808, and the next pass gets 0.
        const std::size_t n = std::min<std::size_t>(kVorbisChunk, frames - pos);
        if (n == 0) {
            // A count of zero tells the encoder that the input has ended, so it can mark the last
            // packet as the end of the stream.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // The buffer belongs to the encoder and has to be requested anew for each chunk.
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy_n(left.begin() + static_cast<long>(pos), n, buffer[0]);
            std::copy_n(right.begin() + static_cast<long>(pos), n, buffer[1]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // One chunk may complete several blocks or none, so everything ready is taken before more
        // samples go in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                // Only pages that are full or end the stream come out here; smaller remainders
                // wait for later packets.
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page) != 0) {
                        eos = true;
                    }
                }
            }
        }
        // Ends the loop even if no end page appeared; otherwise it would go on submitting empty
        // chunks.
        if (n == 0 && !eos) {
            // Everything has been submitted; drain what the stream still holds.
            while (ogg_stream_flush(&os, &page) != 0) {
                writePage(page);
            }
            eos = true;
        }
    }
    // Released in reverse order of setup, because the block refers to the encoder state and that
    // state to the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out.good() ? true : fail(path, "write error");
}
