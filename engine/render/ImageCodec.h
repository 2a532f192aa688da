#pragma once
// Image files in and out: decoding (PNG, JPEG and the other formats stb_image reads)
// into 8-bit RGBA, and PNG encoding. Decoding takes untrusted bytes (downloaded flags,
// files on disk): sizes are checked before any pixel memory is taken. Any thread.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, first row at the top
};

class ImageCodec {
public:
    static constexpr int kMaxDimension = 8192;  // pixels per side
    static constexpr size_t kMaxEncodedBytes = 64u * 1024u * 1024u;

    // None (and a warning) for empty, oversized, truncated or unknown data.
    static std::optional<PixelImage> Decode(std::span<const uint8_t> bytes);
    // PNG of `rgba` (width * height * 4 bytes, first row at the top); empty on failure.
    static std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);
};

} // namespace engine
