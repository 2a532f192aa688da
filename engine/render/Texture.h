#pragma once
// An 8-bit RGBA picture kept on the CPU and uploaded by the GL backend when first drawn
// and again after a change (version()). Rows are stored top row first and texture
// coordinate (0, 0) is the image's top-left corner. Shared through std::shared_ptr.
// Main thread only (the pixels may be prepared anywhere and handed over).
#include "engine/core/Color.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    Texture(int width, int height, Color fill = Color::clear);

    // From `rgba` (width * height * 4 bytes); a short buffer gives none and an error.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const uint8_t> rgba);
    // Decoded from image bytes (PNG, JPEG, ...); none when they do not decode.
    static std::shared_ptr<Texture> FromImageBytes(std::span<const uint8_t> bytes);
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& path);
    // A picture among the game's resources ("Flags/US"), trying .png then .jpg.
    static std::shared_ptr<Texture> LoadResource(std::string_view path);
    // A 1x1 white picture shared by untextured draws.
    static const std::shared_ptr<Texture>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Replaces size and pixels from image bytes; false (texture unchanged) when they
    // do not decode.
    bool LoadImage(std::span<const uint8_t> bytes);
    std::vector<uint8_t> EncodeToPNG() const;

    Color GetPixel(int x, int y) const;  // clamped to the picture; y from the top
    void SetPixel(int x, int y, const Color& c);
    // Writes a block of RGBA bytes at (x, y) (top-left origin); parts outside are cut.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const uint8_t> rgba);
    void Fill(const Color& c);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    bool mipmaps = false;  // made on upload; sampled from the nearest level

    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint64_t id_;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
