/*
 * Serialises a rendered clip into one memory buffer, a 44-byte header followed by interleaved
 * samples, and only then touches the disk. The byte helpers append the low byte first, as RIFF
 * requires, whatever the host's byte order. A failed write or rename fills the error text and
 * returns false.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace soundgen {
namespace {
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
} // namespace

bool WriteWav(const std::string& path, const Rendered& clip, std::string& error) {
    const uint16_t channels = static_cast<uint16_t>(clip.channels.size());
    const size_t frames = clip.frames();
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out the tag and this field itself: 44 header bytes less 8 is 36.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, channels);
    Put32(b, static_cast<uint32_t>(clip.sampleRate));
    Put32(b, static_cast<uint32_t>(clip.sampleRate) * channels * 2);
    Put16(b, static_cast<uint16_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (size_t i = 0; i < frames; ++i)
        for (const Track& ch : clip.channels) {
            // Clamped before the cast, since a sample past full scale would not fit 16 bits; 1.0
            // becomes 32767 and -1.0 becomes -32767.
            double v = std::clamp(static_cast<double>(ch[i]), -1.0, 1.0) * 32767.0;
            Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
        }

    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        // Flushed here so that a full disk shows in the stream state tested next; the destructor's
        // own flush would report nothing.
        out.flush();
        if (!out) {
            error = "cannot write " + tmp;
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + ": " + ec.message();
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace soundgen
