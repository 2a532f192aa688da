#pragma once
// A TrueType font. Glyphs are rasterised on first use at the pixel size asked for
// (stb_truetype) into one glyph atlas that every font shares (white RGBA, coverage in
// alpha), so all text on a canvas, bold or not, batches into the same draws. When the
// atlas fills up it is replaced by a larger one (up to 4096) or a fresh one, and
// generation() changes so texts lay themselves out again. Fonts come from the game's
// resources ("Fonts/<name>.ttf") or the system's DejaVu fonts. Main thread only.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    struct Glyph {
        // Box relative to the pen on the baseline, pixels, y up.
        float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        float advance = 0;
        Vector2 uv0{0.0f}, uv1{0.0f};  // bottom-left and top-right in the atlas
        bool visible = false;           // has pixels
    };

    // Null (and an error logged) when the file cannot be read or is not a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    // A font by file name without extension: resources "Fonts/<name>.ttf" first, then
    // the system DejaVu folder. Loaded once and shared.
    static std::shared_ptr<Font> Find(std::string_view name);
    // DejaVu Sans; its bold variant is DejaVu Sans Bold.
    static std::shared_ptr<Font> Default();

    const std::string& name() const { return name_; }
    // The face used for <b> and FontStyle::Bold (this font itself when none is set).
    std::shared_ptr<Font> bold;

    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    float Ascent(int pixelSize) const;   // above the baseline, > 0
    float Descent(int pixelSize) const;  // below the baseline, > 0
    float LineHeight(int pixelSize) const;
    bool HasGlyph(char32_t codepoint) const;

    // The shared glyph atlas and its generation. The atlas also holds a small white
    // block, so plain-colour images draw from it and batch with the text around them.
    static const TexturePtr& atlas();
    static uint64_t generation();
    static Vector2 whiteUv();  // texture coordinate inside the white block

    ~Font();

private:
    Font() = default;
    bool Init();

    std::string name_;
    std::vector<uint8_t> bytes_;
    struct Info;
    std::unique_ptr<Info> info_;
    uint64_t serial_ = 0;
};

using FontPtr = std::shared_ptr<Font>;

} // namespace engine
