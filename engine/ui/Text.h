#pragma once
// A label: UTF-8 text in a TrueType font laid out in its rect, with alignment, word
// wrap, truncation or overflow, best fit and optional rich-text markup (RichText.h).
// Glyphs rasterise at the canvas's pixel scale so text stays sharp at any window size.
// A colour tag sets the colour of its letters; their alpha still follows the label's
// colour alpha, so a fade of the label fades tagged letters too. Layout is redone only
// when something it depends on changes. Main thread only.
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);  // the same text again changes nothing

    FontPtr font;  // null: Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // One laid-out letter, in rect space.
    struct Letter {
        char32_t codepoint = 0;
        std::optional<Color> tagColor;  // from a colour tag; none: the label's colour
        Vector2 min{0.0f}, max{0.0f};   // the glyph's box (empty for blanks)
        Vector2 uv0{0.0f}, uv1{0.0f};
        bool visible = false;
        float x = 0;                    // the pen where the letter starts, rect space
        float advance = 0;              // how far the pen moves past it
        float baseline = 0;             // y of its line's baseline, rect space
        int line = 0;
        float size = 0;                // font size used
    };
    // The colour a letter is drawn in (before tint and group alpha).
    Color LetterColor(const Letter& l) const;
    // Lays out now when needed and returns the letters shown (truncated ones left out).
    const std::vector<Letter>& Letters();
    int lineCount();
    int bestFitSize();  // the size used (fontSize unless best fit changed it)

    // Natural size: the widest line without wrapping, and the height at the current
    // width with wrapping.
    float preferredWidth();
    float preferredHeight();

    TexturePtr mainTexture() const override;
    void PopulateMesh(UiMesh& mesh, float scale) override;
    bool GetLayoutSizes(int axis, LayoutSizes& out) const override;
    uint64_t MeshSignature(float scale) const override;

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        uint64_t generation = 0;
        int fontSize = 0;
        FontStyle style = FontStyle::Normal;
        float lineSpacing = 0;
        bool rich = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode hwrap = HorizontalWrapMode::Wrap;
        VerticalWrapMode vwrap = VerticalWrapMode::Truncate;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        Vector2 size{0.0f};
        float scale = 0;
        bool operator==(const Key&) const = default;
    };
    FontPtr UsedFont() const;
    Key MakeKey(float scale) const;
    bool SameKey(float scale) const;  // MakeKey(scale) == key_, without copying the text
    void Layout(float scale);

    std::string text_;
    Key key_;
    bool laidOut_ = false;
    float lastScale_ = 1.0f;
    std::vector<Letter> letters_;
    int lines_ = 0;
    int usedSize_ = 0;
};

} // namespace engine
