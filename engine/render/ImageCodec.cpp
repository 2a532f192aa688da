/*
 * Wraps stb_image and stb_image_write with size limits on both directions. Decode checks the
 * encoded size, then the dimensions in the header, and only then lets stb allocate pixels;
 * EncodePng checks its arguments and collects the output in a vector.
 */
#include "engine/render/ImageCodec.h"

#include "engine/core/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>

namespace engine {

std::optional<PixelImage> ImageCodec::Decode(std::span<const uint8_t> bytes) {
    // stb takes the length as an int, so anything above INT_MAX would not survive the cast below.
    if (bytes.empty() || bytes.size() > kMaxEncodedBytes || bytes.size() > static_cast<size_t>(INT_MAX)) {
        Log::Warning("[ImageCodec] refused image data of " + std::to_string(bytes.size()) + " bytes");
        return std::nullopt;
    }
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // Reads only the header, so a small file claiming huge dimensions is refused before its pixels
    // are allocated.
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp)) {
        Log::Warning(std::string("[ImageCodec] not an image: ") + stbi_failure_reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
        Log::Warning("[ImageCodec] refused image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
        return std::nullopt;
    }
    // The final 4 makes stb expand to RGBA whatever the file holds; comp still receives the file's
    // own channel count. At the largest size this is 8192 * 8192 * 4 bytes, or 256 MiB.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
    if (!pixels) {
        Log::Warning(std::string("[ImageCodec] decode failed: ") + stbi_failure_reason());
        return std::nullopt;
    }
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return img;
}

std::vector<uint8_t> ImageCodec::EncodePng(int width, int height, std::span<const uint8_t> rgba) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("[ImageCodec] cannot encode " + std::to_string(width) + "x" + std::to_string(height) +
                   " from " + std::to_string(rgba.size()) + " bytes");
        return out;
    }
    // Captures nothing so that it converts to the C callback stb expects; the vector arrives
    // through ctx.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* p = static_cast<const uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4)) {
        Log::Error("[ImageCodec] PNG encoding failed");
        // Drops partial output, so that empty means failure to the caller.
        out.clear();
    }
    return out;
}

} // namespace engine
