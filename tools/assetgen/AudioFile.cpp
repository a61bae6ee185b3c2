#include "AudioFile.h"

#include "Synth.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kMp3Kbps = 128;
constexpr int kMp3Quality = 2;        // LAME's scale: 0 best and slowest, 9 worst
constexpr float kVorbisQuality = 0.5f;  // about 160 kbit/s for stereo
constexpr long kVorbisSerial = 0x54494C45;  // fixed, so the file is the same on every run
constexpr int kVorbisChunk = 4096;

std::int16_t toPcm(float s) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

bool prepare(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    return true;
}

template <typename T>
void putLe(std::ofstream& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.put(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    }
}

bool fail(const std::filesystem::path& path, const char* what) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), what);
    return false;
}

}  // namespace

bool AudioFile::writeWav(const std::filesystem::path& path, const std::vector<float>& mono) {
    prepare(path);
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return fail(path, "cannot open");
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    out.write("RIFF", 4);
    putLe<std::uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    putLe<std::uint32_t>(out, 16);
    putLe<std::uint16_t>(out, 1);  // PCM
    putLe<std::uint16_t>(out, 1);  // mono
    putLe<std::uint32_t>(out, Synth::kRate);
    putLe<std::uint32_t>(out, Synth::kRate * 2);
    putLe<std::uint16_t>(out, 2);
    putLe<std::uint16_t>(out, 16);
    out.write("data", 4);
    putLe<std::uint32_t>(out, dataBytes);
    for (float s : mono) {
        putLe<std::uint16_t>(out, static_cast<std::uint16_t>(toPcm(s)));
    }
    return out.good() ? true : fail(path, "write error");
}

bool AudioFile::writeMp3(const std::filesystem::path& path, const std::vector<float>& mono) {
    prepare(path);
    lame_global_flags* lame = lame_init();
    if (lame == nullptr) {
        return fail(path, "LAME did not start");
    }
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, Synth::kRate);
    lame_set_out_samplerate(lame, Synth::kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kMp3Kbps);
    lame_set_quality(lame, kMp3Quality);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return fail(path, "LAME rejected the settings");
    }
    std::vector<short> pcm(mono.size());
    std::transform(mono.begin(), mono.end(), pcm.begin(), toPcm);
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 8192);
    int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                     static_cast<int>(mp3.size()));
    if (written < 0) {
        lame_close(lame);
        return fail(path, "LAME failed to encode");
    }
    const int tail = lame_encode_flush(lame, mp3.data() + written, static_cast<int>(mp3.size()) - written);
    lame_close(lame);
    if (tail < 0) {
        return fail(path, "LAME failed to flush");
    }
    written += tail;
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
    while (ogg_stream_flush(&os, &page) != 0) {
        writePage(page);
    }

    const std::size_t frames = std::min(left.size(), right.size());
    std::size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t n = std::min<std::size_t>(kVorbisChunk, frames - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy_n(left.begin() + static_cast<long>(pos), n, buffer[0]);
            std::copy_n(right.begin() + static_cast<long>(pos), n, buffer[1]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page) != 0) {
                        eos = true;
                    }
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything has been submitted; drain what the stream still holds.
            while (ogg_stream_flush(&os, &page) != 0) {
                writePage(page);
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out.good() ? true : fail(path, "write error");
}
