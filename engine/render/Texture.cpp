/*
 * Holds RGBA pixels in memory and tracks changes to them. The loaders run in a chain,
 * LoadResource() to LoadFile() to FromImageBytes() to FromPixels(), and a failure at any step
 * comes back as a null pointer. Each edit of an existing texture that takes effect raises
 * version_, while id_ stays the same for the object's life.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Resources.h"
#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};

// Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

// Out-of-range sizes are clamped, not refused, so at least one pixel exists and GetPixel() has
// something to read. pixels_ is sized from the clamped members, which relies on their being
// declared before it.
Texture::Texture(int width, int height, Color fill)
    : width_(std::clamp(width, 1, ImageCodec::kMaxDimension)),
      height_(std::clamp(height, 1, ImageCodec::kMaxDimension)),
      pixels_(static_cast<size_t>(width_) * height_ * 4),
      id_(g_nextTextureId++) {
    Fill(fill);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba) {
    // Sizes are refused here because the constructor's clamping would no longer match the row
    // length of rgba. The product is taken in size_t to avoid int overflow; bytes beyond the
    // needed count are ignored.
    if (width <= 0 || height <= 0 || width > ImageCodec::kMaxDimension || height > ImageCodec::kMaxDimension ||
        rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("[Texture] FromPixels: " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                   "width*height*4 bytes, got " + std::to_string(rgba.size()));
        return nullptr;
    }
    auto t = std::make_shared<Texture>(width, height);
    std::copy_n(rgba.begin(), t->pixels_.size(), t->pixels_.begin());
    return t;
}

std::shared_ptr<Texture> Texture::FromImageBytes(std::span<const uint8_t> bytes) {
    auto img = ImageCodec::Decode(bytes);
    if (!img) return nullptr;
    return FromPixels(img->width, img->height, img->rgba);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& path) {
    auto bytes = AtomicFile::ReadAllBytes(path, ImageCodec::kMaxEncodedBytes);
    if (!bytes) {
        Log::Warning("[Texture] cannot read " + path.string());
        return nullptr;
    }
    auto t = FromImageBytes(*bytes);
    if (t) t->name = path.stem().string();
    return t;
}

std::shared_ptr<Texture> Texture::LoadResource(std::string_view path) {
    auto file = Resources::Resolve(path, {".png", ".jpg"});
    if (!file) {
        Log::Warning("[Texture] no picture at '" + std::string(path) + "'");
        return nullptr;
    }
    auto t = LoadFile(*file);
    // Replaces the file stem set by LoadFile() with the full resource path, so "Flags/US" is not
    // named just "US".
    if (t) t->name = std::string(path);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Made once on first use. Every caller gets the same object, so an edit to it would show in
    // every draw that uses it.
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1, Color::white);
        t->name = "white";
        t->filterMode = FilterMode::Point;
        return t;
    }();
    return white;
}

// Decodes before touching any member, which keeps the old picture intact on failure. The id
// survives, so holders of this texture see the new picture through version().
bool Texture::LoadImage(std::span<const uint8_t> bytes) {
    auto img = ImageCodec::Decode(bytes);
    if (!img) return false;
    width_ = img->width;
    height_ = img->height;
    pixels_ = std::move(img->rgba);
    ++version_;
    return true;
}

std::vector<uint8_t> Texture::EncodeToPNG() const { return ImageCodec::EncodePng(width_, height_, pixels_); }

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes per pixel, row by row: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    // Writes outside the picture are dropped, unlike GetPixel(), which clamps to the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

void Texture::SetPixels(int x, int y, int bw, int bh, std::span<const uint8_t> rgba) {
    if (bw <= 0 || bh <= 0 || rgba.size() < static_cast<size_t>(bw) * bh * 4) {
        Log::Error("[Texture] SetPixels: block needs width*height*4 bytes");
        return;
    }
    for (int row = 0; row < bh; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        // Cuts the row to the picture and skips the same number of source pixels: x = -2 with a
        // block 5 wide writes columns 0 to 2 from source pixel 2 onwards.
        int x0 = std::max(x, 0), x1 = std::min(x + bw, width_);
        if (x0 >= x1) continue;
        const uint8_t* src = &rgba[(static_cast<size_t>(row) * bw + (x0 - x)) * 4];
        std::copy_n(src, static_cast<size_t>(x1 - x0) * 4, &pixels_[(static_cast<size_t>(ty) * width_ + x0) * 4]);
    }
    // Raised once per block, even when all of it was cut away; SetPixel() raises it for each
    // pixel, so blocks suit larger edits.
    ++version_;
}

void Texture::Fill(const Color& c) {
    uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy_n(b, 4, &pixels_[i]);
    ++version_;
}

} // namespace engine
