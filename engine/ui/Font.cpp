/*
 * Turns TrueType bytes into metrics and rasterised glyphs with stb_truetype. Load and Find both
 * end in FromBytes, which hands a font out only after Init succeeds, so the metric methods use
 * info_ without checking it. GetGlyph serves from the one shared atlas; on a miss it rasterises,
 * packs and uploads. When packing fails, the atlas is reset: the glyphs of every font are dropped,
 * texture coordinates move and the generation rises, so code that keeps coordinates must compare
 * generation() after fetching glyphs.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <unordered_map>

namespace engine {

struct Font::Info {
    stbtt_fontinfo font{};
    int ascent = 0, descent = 0, lineGap = 0;
    // px is the size of the em square, not of ascent plus descent. With 2048 units per em, px 16
    // gives 16 / 2048, so an advance of 1024 units becomes 8 pixels.
    float ScaleFor(int px) const { return stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(px)); }
};

namespace {
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu/";
constexpr int kFirstAtlas = 1024, kLargestAtlas = 4096, kPad = 1, kWhite = 4;
constexpr int kMaxPixelSize = 512;  // a glyph larger than this is drawn scaled up

// Weak entries let a font die when its last user drops it. std::less<> allows lookup by
// string_view without building a string.
std::map<std::string, std::weak_ptr<Font>, std::less<>>& Cache() {
    static std::map<std::string, std::weak_ptr<Font>, std::less<>> c;
    return c;
}
} // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<Font> f(new Font());
    // Must come before Init: stb_truetype keeps a pointer into these bytes instead of copying
    // them, so bytes_ may not change or be freed while info_ is in use.
    f->bytes_ = std::move(bytes);
    f->name_ = std::move(name);
    if (!f->Init()) {
        Log::Error("[Font] not a usable TrueType font: " + f->name_);
        return nullptr;
    }
    return f;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("[Font] cannot read " + path.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path.stem().string());
}

std::shared_ptr<Font> Font::Find(std::string_view name) {
    auto& cache = Cache();
    // An expired entry falls through to a reload and is overwritten below. Failures are not
    // stored, so an unknown name searches and warns again on each call.
    if (auto it = cache.find(name); it != cache.end())
        if (auto f = it->second.lock()) return f;
    std::shared_ptr<Font> f;
    // Resource bytes that do not parse leave f null, so the system folder is still tried.
    if (auto bytes = Resources::LoadBytes("Fonts/" + std::string(name) + ".ttf")) f = FromBytes(std::move(*bytes), std::string(name));
    if (!f) {
        std::filesystem::path sys = std::filesystem::path(kSystemFonts) / (std::string(name) + ".ttf");
        if (std::filesystem::exists(sys)) f = Load(sys);
    }
    if (!f) {
        Log::Warning("[Font] no font named " + std::string(name));
        return nullptr;
    }
    cache[std::string(name)] = f;
    return f;
}

std::shared_ptr<Font> Font::Default() {
    // Held for the run: every text without a font of its own shares these.
    static std::shared_ptr<Font> regular = [] {
        // Runs once, so a null result is also kept for the whole run.
        auto f = Find("DejaVuSans");
        if (f) f->bold = Find("DejaVuSans-Bold");
        return f;
    }();
    return regular;
}

namespace {

// The one atlas all fonts rasterise into.
struct Atlas {
    TexturePtr texture;
    int size = 0;
    // Packing state: next free column, top of the current shelf, and height of its tallest cell.
    int shelfX = 0, shelfY = 0, shelfH = 0;
    uint64_t generation = 0;
    std::unordered_map<uint64_t, Font::Glyph> glyphs;

    // Clearing the map invalidates every Glyph reference handed out before. The white block is
    // packed first, so it lands at (1, 1); in a 1024 atlas its centre is 3 / 1024 on both axes,
    // well inside the block, so filtering does not pick up its transparent surroundings.
    void Reset(int newSize) {
        size = newSize;
        texture = std::make_shared<Texture>(size, size, Color(1, 1, 1, 0));
        texture->name = "glyph atlas";
        shelfX = shelfY = shelfH = 0;
        glyphs.clear();
        ++generation;
        int x = 0, y = 0;
        Pack(kWhite, kWhite, x, y);
        std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
        texture->SetPixels(x, y, kWhite, kWhite, white);
        whiteUv = Vector2((x + kWhite * 0.5f) / size, (y + kWhite * 0.5f) / size);
    }
    Vector2 whiteUv{0.0f};
    // Fills shelves left to right, top to bottom, with padding on each side: a 10x12 glyph takes a
    // 12x14 cell. With shelfX at 1020 of 1024 that cell does not fit, so a new shelf opens below
    // the tallest cell of the old one.
    bool Pack(int w, int h, int& x, int& y) {
        if (w + 2 * kPad > size || h + 2 * kPad > size) return false;
        if (shelfX + w + 2 * kPad > size) {
            shelfY += shelfH;
            shelfX = 0;
            shelfH = 0;
        }
        if (shelfY + h + 2 * kPad > size) return false;
        x = shelfX + kPad;
        y = shelfY + kPad;
        shelfX += w + 2 * kPad;
        shelfH = std::max(shelfH, h + 2 * kPad);
        return true;
    }
};

Atlas& A() {
    static Atlas a = [] {
        Atlas x;
        x.Reset(kFirstAtlas);
        return x;
    }();
    return a;
}

// Serials are not reused, so glyphs left in the atlas by a destroyed font cannot be taken for
// those of a newer one, as could happen with addresses.
uint64_t NextSerial() {
    static uint64_t n = 0;
    return ++n;
}

} // namespace

const TexturePtr& Font::atlas() { return A().texture; }
uint64_t Font::generation() { return A().generation; }
Vector2 Font::whiteUv() { return A().whiteUv; }

bool Font::Init() {
    info_ = std::make_unique<Info>();
    serial_ = NextSerial();
    if (bytes_.empty()) return false;
    // Negative when the data is not a recognised font, which rejects it before stbtt_InitFont.
    int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, bytes_.data(), offset)) return false;
    stbtt_GetFontVMetrics(&info_->font, &info_->ascent, &info_->descent, &info_->lineGap);
    return true;
}

// The reference stays valid until the atlas resets, which a later call may cause, so copy the
// glyph to keep it. Sizes above 512 return the 512 glyph, and the caller has to scale it.
const Font::Glyph& Font::GetGlyph(char32_t cp, int px) {
    px = std::clamp(px, 1, kMaxPixelSize);
    Atlas& atlas = A();
    // Size sits in the low 10 bits (512 fits), the code point in the 21 above, the serial from bit
    // 32. Serial 1, 'A' (65), 16 px: 2^32 + 65 * 1024 + 16.
    uint64_t key = (serial_ << 32) | (static_cast<uint64_t>(cp & 0x1FFFFF) << 10) | static_cast<uint64_t>(px);
    if (auto it = atlas.glyphs.find(key); it != atlas.glyphs.end()) return it->second;

    Glyph g;
    float scale = info_->ScaleFor(px);
    // A code point the font lacks gives index 0, its missing-glyph shape, so something is still
    // drawn.
    int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: it is cached with its advance only and stays invisible.
    if (w > 0 && h > 0) {
        int ax, ay;
        if (!atlas.Pack(w, h, ax, ay)) {
            // Full: a larger atlas, or a fresh one; texts notice the new generation.
            atlas.Reset(std::min(atlas.size * 2, kLargestAtlas));
            // Sizes go 1024, 2048, 4096, then a blank 4096 each time. A glyph too big even for the
            // new atlas is cached without pixels, so asking again does not force another reset.
            if (!atlas.Pack(w, h, ax, ay)) return atlas.glyphs[key] = g;
        }
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&info_->font, coverage.data(), w, h, w, scale, scale, index);
        std::vector<uint8_t> rgba(coverage.size() * 4);
        for (size_t i = 0; i < coverage.size(); ++i) {
            rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = coverage[i];
        }
        atlas.texture->SetPixels(ax, ay, w, h, rgba);
        float s = static_cast<float>(atlas.size);
        g.xMin = static_cast<float>(x0);
        g.xMax = static_cast<float>(x1);
        // stb's box has y pointing down, so both ends are negated and swapped: y0 = -12, y1 = 3
        // becomes yMin = -3, yMax = 12.
        g.yMin = static_cast<float>(-y1);
        g.yMax = static_cast<float>(-y0);
        // Atlas rows run top-down: the glyph's top row is at ay.
        g.uv0 = {static_cast<float>(ax) / s, static_cast<float>(ay + h) / s};
        g.uv1 = {static_cast<float>(ax + w) / s, static_cast<float>(ay) / s};
        g.visible = true;
    }
    return atlas.glyphs[key] = g;
}

float Font::Kerning(char32_t a, char32_t b, int px) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) *
           info_->ScaleFor(std::clamp(px, 1, kMaxPixelSize));
}

float Font::Ascent(int px) const { return static_cast<float>(info_->ascent) * info_->ScaleFor(std::clamp(px, 1, kMaxPixelSize)); }
// The font stores descent as a negative number below the baseline; negating it gives a positive
// distance.
float Font::Descent(int px) const { return static_cast<float>(-info_->descent) * info_->ScaleFor(std::clamp(px, 1, kMaxPixelSize)); }
float Font::LineHeight(int px) const {
    return static_cast<float>(info_->ascent - info_->descent + info_->lineGap) * info_->ScaleFor(std::clamp(px, 1, kMaxPixelSize));
}
bool Font::HasGlyph(char32_t cp) const { return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) != 0; }

} // namespace engine
