/*
 * Turns a string into positioned glyph quads in three steps: markup runs are flattened into
 * characters with their own font, size and colour, these are measured and broken into lines, and
 * the lines are aligned in the rect as letters. The letters are cached with a key of the settings
 * that shaped them. As those settings are public fields, a change is found by comparing the key at
 * the next query or draw, not by a setter. Queries between draws reuse the last scale, so they do
 * not force another layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace engine {
namespace {

// One code point after the markup is resolved; size and font may differ from one to the next
// within a line.
struct Char {
    char32_t cp;
    std::optional<Color> color;
    float size;  // font size before best fit
    Font* font;
};

struct Line {
    size_t begin = 0, end = 0;  // [begin, end) into the chars
    float width = 0;            // without trailing blanks
    float ascent = 0, descent = 0, height = 0;
};

struct Measured {
    std::vector<Line> lines;
    std::vector<float> advance;  // per char, kerning included
    std::vector<const Font::Glyph*> glyph;
    std::vector<int> pixels;
    float width = 0, height = 0;
};

// Glyphs exist at whole pixel sizes, at least 1: size 14 at scale 1.5 gives 21.
int PixelSize(float size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

// Glyphs are looked up in pixels, but the results are in rect units, hence the divisions by scale:
// 12 px at scale 1.5 is 8 units. The factor multiplies every character's size, which is how best
// fit keeps tagged sizes in proportion.
Measured Measure(const std::vector<Char>& chars, float factor, float scale, float maxWidth, float spacing, Font* base,
                 float baseSize) {
    Measured m;
    size_t n = chars.size();
    m.advance.resize(n);
    m.glyph.resize(n);
    m.pixels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        int px = PixelSize(chars[i].size * factor, scale);
        m.pixels[i] = px;
        // This pointer is used after the call returns, so Layout measures again if the font
        // generation changes meanwhile.
        m.glyph[i] = &chars[i].font->GetGlyph(chars[i].cp, px);
        float adv = m.glyph[i]->advance;
        // Kerning is asked for only when both neighbours share a font and pixel size.
        if (i > 0 && chars[i - 1].font == chars[i].font && m.pixels[i - 1] == px)
            adv += chars[i].font->Kerning(chars[i - 1].cp, chars[i].cp, px);
        m.advance[i] = chars[i].cp == '\n' ? 0.0f : adv / scale;
    }
    // Greedy breaking at blanks; a word wider than the line breaks between letters.
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && (chars[e - 1].cp == ' ' || chars[e - 1].cp == '\t')) --e;
        // Trailing blanks are left out so that centred and right-aligned lines are placed by their
        // last visible letter.
        float w = 0;
        for (size_t i = b; i < e; ++i) w += m.advance[i];
        return w;
    };
    size_t start = 0;
    float x = 0;
    size_t lastBlank = SIZE_MAX;
    auto push = [&](size_t b, size_t e) { m.lines.push_back({b, e, widthOf(b, e)}); };
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = chars[i].cp;
        // The line break belongs to no line. Text ending in one still gets a last empty line from
        // the final push, and empty text gets a single empty line.
        if (cp == '\n') {
            push(start, i);
            start = i + 1;
            x = 0;
            lastBlank = SIZE_MAX;
            continue;
        }
        bool blank = cp == ' ' || cp == '\t';
        // Blanks never start a new line; they may hang over the edge. Requiring i > start leaves
        // at least one character on each line even when the rect is narrower than a letter. The
        // small tolerance absorbs float rounding.
        if (!blank && x + m.advance[i] > maxWidth + 1e-3f && i > start) {
            if (lastBlank != SIZE_MAX && lastBlank >= start) {
                // The blank at the break goes to neither line. With letters and blanks 10 wide and
                // maxWidth 50, "aaa bbb" overflows at its second b: the first line is [0, 3) and
                // the next starts at 4.
                push(start, lastBlank);
                start = lastBlank + 1;
            } else {
                push(start, i);
                start = i;
            }
            x = 0;
            // The letters carried over to the new line already take up width; in the example above
            // x restarts at 10.
            for (size_t k = start; k < i; ++k) x += m.advance[k];
            lastBlank = SIZE_MAX;
        }
        x += m.advance[i];
        if (blank) lastBlank = i;
    }
    push(start, n);
    int basePx = PixelSize(baseSize * factor, scale);
    for (Line& l : m.lines) {
        // A line without characters has no font of its own, so it takes its height from the base
        // font at the base size.
        if (l.begin == l.end) {
            l.ascent = base->Ascent(basePx) / scale;
            l.descent = base->Descent(basePx) / scale;
            l.height = base->LineHeight(basePx) / scale;
        }
        for (size_t i = l.begin; i < l.end; ++i) {
            Font* f = chars[i].font;
            l.ascent = std::max(l.ascent, f->Ascent(m.pixels[i]) / scale);
            l.descent = std::max(l.descent, f->Descent(m.pixels[i]) / scale);
            l.height = std::max(l.height, f->LineHeight(m.pixels[i]) / scale);
        }
        // Spacing stretches only the height; ascent and descent stay as they are, and Layout
        // splits the difference around the text.
        l.height *= spacing;
        m.width = std::max(m.width, l.width);
        m.height += l.height;
    }
    return m;
}

// Flattens the markup runs. A size tag replaces the default size, and carriage returns are dropped
// so that a CR LF pair breaks the line once.
std::vector<Char> Chars(const std::string& text, bool rich, Font* regular, Font* bold, float size, bool boldStyle) {
    std::vector<Char> out;
    for (RichRun& run : ParseRichText(text, rich)) {
        Font* f = (run.bold || boldStyle) ? bold : regular;
        float s = run.size.value_or(size);
        for (char32_t cp : run.text)
            if (cp != '\r') out.push_back({cp, run.color, s, f});
    }
    return out;
}

} // namespace

FontPtr Text::UsedFont() const { return font ? font : Font::Default(); }

Text::Key Text::MakeKey(float scale) const {
    Key k;
    k.text = text_;
    FontPtr f = UsedFont();
    k.font = f.get();
    k.generation = Font::generation();
    k.fontSize = fontSize;
    k.style = fontStyle;
    k.lineSpacing = lineSpacing;
    k.rich = supportRichText;
    k.alignment = alignment;
    k.hwrap = horizontalOverflow;
    k.vwrap = verticalOverflow;
    k.bestFit = resizeTextForBestFit;
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    k.size = rectTransform() ? rectTransform()->size() : Vector2(0.0f);
    k.scale = scale;
    return k;
}

// Must compare the same settings MakeKey stores. A setting missing here would leave an outdated
// layout in use after it changes.
bool Text::SameKey(float scale) const {
    const Key& k = key_;
    return k.text == text_ && k.font == UsedFont().get() && k.generation == Font::generation() &&
           k.fontSize == fontSize && k.style == fontStyle && k.lineSpacing == lineSpacing &&
           k.rich == supportRichText && k.alignment == alignment && k.hwrap == horizontalOverflow &&
           k.vwrap == verticalOverflow && k.bestFit == resizeTextForBestFit && k.minSize == resizeTextMinSize &&
           k.maxSize == resizeTextMaxSize && k.size == (rectTransform() ? rectTransform()->size() : Vector2(0.0f)) &&
           k.scale == scale;
}

// Returns 0 for "not known", which makes UiBatcher rebuild. Being const, it cannot lay out by
// itself. The label's colour is not included because UiBatcher mixes it in separately.
uint64_t Text::MeshSignature(float scale) const {
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1.0f;
    // Laid out for exactly these settings: the key stands for the letters.
    if (!laidOut_ || !SameKey(scale)) return 0;
    uint64_t h = std::hash<std::string>{}(text_);
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(reinterpret_cast<uintptr_t>(key_.font));
    mix(key_.generation);
    mix(static_cast<uint64_t>(key_.fontSize) << 8 | static_cast<uint64_t>(key_.style));
    uint32_t bits[5];
    std::memcpy(&bits[0], &key_.lineSpacing, 4);
    std::memcpy(&bits[1], &key_.size.x, 4);
    std::memcpy(&bits[2], &key_.size.y, 4);
    std::memcpy(&bits[3], &key_.scale, 4);
    // Each field has its own bits: the nine alignments need four, bits 1 to 4, so hwrap starts at
    // bit 5.
    bits[4] = static_cast<uint32_t>(key_.rich) | static_cast<uint32_t>(key_.alignment) << 1 |
              static_cast<uint32_t>(key_.hwrap) << 5 | static_cast<uint32_t>(key_.vwrap) << 6 |
              static_cast<uint32_t>(key_.bestFit) << 7;
    for (uint32_t b : bits) mix(b);
    mix(static_cast<uint64_t>(key_.minSize) << 32 | static_cast<uint32_t>(key_.maxSize));
    return h | 1;  // never 0
}

void Text::Layout(float scale) {
    // The negated test also catches NaN.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1.0f;
    lastScale_ = scale;
    if (laidOut_ && SameKey(scale)) return;
    Key k = MakeKey(scale);
    FontPtr f = UsedFont();
    letters_.clear();
    lines_ = 0;
    usedSize_ = fontSize;
    laidOut_ = true;
    if (!f) {
        // The key is stored without a font too, so later calls return early until something
        // changes.
        key_ = k;
        return;
    }
    Font* regular = f.get();
    Font* boldFont = f->bold ? f->bold.get() : regular;
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // With an infinite width the overflow test in Measure never succeeds, so only explicit line
    // breaks split the text.
    float maxW = wrap ? r.width : std::numeric_limits<float>::infinity();
    float spacing = lineSpacing > 0 ? lineSpacing : 1.0f;
    float base = static_cast<float>(std::max(1, fontSize));
    std::vector<Char> chars = Chars(text_, supportRichText, regular, boldFont, base, fontStyle == FontStyle::Bold);

    float factor = 1.0f;
    if (resizeTextForBestFit) {
        // The largest size whose lines all fit the rect. Wrapping makes the fit jump
        // about between neighbouring sizes, so every size is tried from the top.
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize), best = lo;
        for (int size = hi; size >= lo; --size) {
            Measured m = Measure(chars, size / base, scale, maxW, spacing, regular, base);
            // When wrapping, only the height is tested, since breaking already deals with the
            // width. Half a unit of excess is accepted.
            if (m.height <= r.height + 0.5f && (wrap || m.width <= r.width + 0.5f)) {
                best = size;
                break;
            }
        }
        // With fontSize 14 and a best size of 28 the factor is 2, so letters tagged with size 20
        // become 40.
        factor = best / base;
        usedSize_ = best;
    }
    // Read after the best-fit trials because their glyph pointers are already discarded; only a
    // change during the next Measure matters.
    uint64_t genBefore = Font::generation();
    Measured m = Measure(chars, factor, scale, maxW, spacing, regular, base);
    // Rasterising may have replaced the atlas: then every glyph is looked up again.
    if (Font::generation() != genBefore) m = Measure(chars, factor, scale, maxW, spacing, regular, base);

    size_t shown = m.lines.size();
    // Only whole lines are kept, from the top: in a rect 50 high, lines of 20 leave two. If even
    // the first is too tall, nothing is shown.
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        float h = 0;
        shown = 0;
        for (const Line& l : m.lines) {
            if (h + l.height > r.height + 0.5f) break;
            h += l.height;
            ++shown;
        }
    }
    float blockH = 0;
    for (size_t i = 0; i < shown; ++i) blockH += m.lines[i].height;
    // Relies on TextAnchor listing rows of three from the top: MiddleRight is 5, giving column 2
    // and row 1. Reordering the enum would break this.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // Y grows upwards and top is the upper edge of the next line. For r.y = -50, height 100 and a
    // block of 40, it starts at 50, 20 or -10 for upper, middle and lower.
    float top = row == 0 ? RectYMax(r) : row == 1 ? r.y + r.height * 0.5f + blockH * 0.5f : r.y + blockH;
    for (size_t li = 0; li < shown; ++li) {
        const Line& l = m.lines[li];
        // Spreads the line's spare height evenly above and below: ascent 12, descent 4 and height
        // 20 give a gap of 2 and a baseline 14 below top. Tight spacing can make it negative.
        float gap = (l.height - (l.ascent + l.descent)) * 0.5f;
        float baseline = top - gap - l.ascent;
        float x0 = col == 0 ? r.x : col == 1 ? r.x + (r.width - l.width) * 0.5f : RectXMax(r) - l.width;
        float pen = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Font::Glyph& g = *m.glyph[i];
            Letter let;
            let.codepoint = chars[i].cp;
            let.tagColor = chars[i].color;
            let.line = static_cast<int>(li);
            let.size = chars[i].size * factor;
            let.x = x0 + pen;
            let.advance = m.advance[i];
            let.baseline = baseline;
            let.visible = g.visible;
            // The glyph box is in pixels relative to the pen and baseline.
            let.min = {x0 + pen + g.xMin / scale, baseline + g.yMin / scale};
            let.max = {x0 + pen + g.xMax / scale, baseline + g.yMax / scale};
            let.uv0 = g.uv0;
            let.uv1 = g.uv1;
            letters_.push_back(let);
            pen += m.advance[i];
        }
        top -= l.height;
    }
    lines_ = static_cast<int>(shown);
    // The key is made afresh because measuring may have advanced the font generation; storing the
    // earlier one would force a new layout on the next call.
    key_ = MakeKey(scale);
}

Color Text::LetterColor(const Letter& l) const {
    if (!l.tagColor) return color;
    Color c = *l.tagColor;
    c.a *= color.a;
    return c;
}

// The returned vector is refilled in place by the next layout, so references to its letters should
// not be kept across changes.
const std::vector<Text::Letter>& Text::Letters() {
    Layout(lastScale_);
    return letters_;
}

int Text::lineCount() {
    Layout(lastScale_);
    return lines_;
}

int Text::bestFitSize() {
    Layout(lastScale_);
    return usedSize_;
}

// Measures anew on each call at fontSize, so neither the cached layout nor best fit affects the
// result.
float Text::preferredWidth() {
    FontPtr f = UsedFont();
    if (!f) return 0;
    float base = static_cast<float>(std::max(1, fontSize));
    auto chars = Chars(text_, supportRichText, f.get(), f->bold ? f->bold.get() : f.get(), base, fontStyle == FontStyle::Bold);
    return Measure(chars, 1.0f, lastScale_, std::numeric_limits<float>::infinity(), lineSpacing > 0 ? lineSpacing : 1.0f,
                   f.get(), base)
        .width;
}

// When wrapping, the result depends on the rect's present width, so the width must be settled
// before this is asked. Truncation is not considered.
float Text::preferredHeight() {
    FontPtr f = UsedFont();
    if (!f) return 0;
    float base = static_cast<float>(std::max(1, fontSize));
    auto chars = Chars(text_, supportRichText, f.get(), f->bold ? f->bold.get() : f.get(), base, fontStyle == FontStyle::Bold);
    float w = horizontalOverflow == HorizontalWrapMode::Wrap && rectTransform() ? rectTransform()->size().x
                                                                              : std::numeric_limits<float>::infinity();
    return Measure(chars, 1.0f, lastScale_, w, lineSpacing > 0 ? lineSpacing : 1.0f, f.get(), base).height;
}

TexturePtr Text::mainTexture() const {
    FontPtr f = UsedFont();
    return Font::atlas();
}

// Colours are applied here and not during layout, so recolouring the label keeps its cached
// letters.
void Text::PopulateMesh(UiMesh& mesh, float scale) {
    Layout(scale);
    for (const Letter& l : letters_) {
        if (!l.visible) continue;
        mesh.AddRect(l.min, l.max, l.uv0, l.uv1, PackColor(LetterColor(l)));
    }
}

void Text::SetText(std::string text) {
    if (text != text_) text_ = std::move(text);
}

bool Text::GetLayoutSizes(int axis, LayoutSizes& out) const {
    // The preferred size methods are not const, but they change no member.
    auto* self = const_cast<Text*>(this);
    out.min = 0;
    out.flexible = 0;
    out.preferred = axis == 0 ? self->preferredWidth() : self->preferredHeight();
    return true;
}

} // namespace engine
