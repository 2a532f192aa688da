/*
 * Checks text from markup to placed letters. The first test calls ParseRichText directly and needs
 * no engine; the others put a Text on the fixture's canvas and read its Letters, line count and
 * fitted size. Fields such as fontSize or alignment are written directly, and the next query must
 * already reflect them, without a frame being run.
 */
#include "UiFixture.h"

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiFixture;

TEST(RichText, ColourTagsInEitherCaseAndBrokenTagsAsText) {
    auto runs = ParseRichText("<COLOR=#FF0000>red</color> <color=Blue>blue</COLOR><color=#00ff0080>g</color>", true);
    // The plain space between the two closing and opening tags forms a run of its own, hence four
    // runs.
    ASSERT_EQ(4u, runs.size());
    EXPECT_EQ(U"red", runs[0].text);
    EXPECT_EQ(Color(1, 0, 0, 1), *runs[0].color);
    EXPECT_EQ(U" ", runs[1].text);
    EXPECT_FALSE(runs[1].color.has_value());
    EXPECT_EQ(Color(0, 0, 1, 1), *runs[2].color);
    // The last two of the eight hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(128 / 255.0f, runs[3].color->a, 1e-6f);

    struct Case {
        const char* in;
        std::u32string shown;
    };
    // A tag that can't be parsed or has no partner stays in the shown text; only valid tags
    // disappear.
    for (Case c : {Case{"<color=#12>x</color>", U"<color=#12>x</color>"},  // bad colour; the close then has no open
                   Case{"a</b>c", U"a</b>c"}, Case{"<size=abc>x", U"<size=abc>x"}, Case{"1 < 2 > 0", U"1 < 2 > 0"},
                   Case{"<b>bold</b><size=30>big</size>", U"boldbig"}}) {
        std::u32string all;
        for (auto& r : ParseRichText(c.in, true)) all += r.text;
        EXPECT_EQ(c.shown, all) << c.in;
    }
    auto nested = ParseRichText("<b><color=red>a<size=30>b</size></color>c</b>", true);
    // The runs are a, b and c. Closing an inner tag restores the outer style, so c is still bold
    // but has lost the colour.
    ASSERT_EQ(3u, nested.size());
    EXPECT_TRUE(nested[1].bold);
    EXPECT_EQ(30.0f, *nested[1].size);
    EXPECT_TRUE(nested[2].bold);
    EXPECT_FALSE(nested[2].color.has_value());
    // Markup off: everything is text.
    EXPECT_EQ(U"<b>x</b>", ParseRichText("<b>x</b>", false)[0].text);
}

using TextLayout = UiFixture;

TEST_F(TextLayout, WrapsTruncatesAlignsAndFits) {
    Text* t = Rect("label", canvas->transform(), {0, 0}, {300, 100})->gameObject()->AddComponent<Text>();
    t->fontSize = 30;
    t->SetText("The quick brown fox jumps over the lazy dog");
    ASSERT_GT(t->lineCount(), 1);
    float lineH = 0;
    // Letter positions count from the rect's centre, so its 300 units run from -150 to 150.
    for (auto& l : t->Letters()) {
        EXPECT_GE(l.x, -150.0f);  // every letter's advance inside the rect
        if (l.codepoint != ' ') {
            EXPECT_LE(l.x + l.advance, 150.5f);
        }
        if (l.line == 1) lineH = l.baseline;
    }
    // The second line's baseline is the smaller value because y points up.
    EXPECT_LT(lineH, t->Letters().front().baseline);
    int wrapped = t->lineCount();
    // Truncate keeps only whole lines that fit the 100 units of height.
    EXPECT_LE(wrapped, 3);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_GT(t->lineCount(), wrapped);
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(1, t->lineCount());
    EXPECT_GT(t->preferredWidth(), 300);

    // Right alignment puts the line's end on the right edge.
    t->SetText("right");
    t->alignment = TextAnchor::MiddleRight;
    auto& last = t->Letters().back();
    EXPECT_NEAR(150, last.x + last.advance, 0.5f);

    // Best fit takes the largest size that fits.
    t->SetText("A fairly long line of text that must shrink to fit");
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->verticalOverflow = VerticalWrapMode::Truncate;
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 60;
    // The width and height limits must both be back on before this, or the text would have nothing
    // to shrink for.
    int fit = t->bestFitSize();
    EXPECT_LT(fit, 30);
    EXPECT_GE(fit, 8);
    EXPECT_EQ(U't', t->Letters().back().codepoint) << "all of it shows at the fitted size";
    size_t shown = t->Letters().size();
    // Equal minimum and maximum leave best fit a single size to choose.
    t->resizeTextMaxSize = fit + 1;
    t->resizeTextMinSize = fit + 1;
    EXPECT_LT(t->Letters().size(), shown) << "one size up loses a line";
}

TEST_F(TextLayout, RichColourReachesTheLettersAndFadesWithTheLabel) {
    Text* t = Rect("label", canvas->transform(), {0, 0}, {600, 100})->gameObject()->AddComponent<Text>();
    t->fontSize = 40;
    t->color = Color(1, 1, 1, 0.5f);
    t->SetText("a<color=#00FF00>b</color>c");
    const auto& l = t->Letters();
    ASSERT_EQ(3u, l.size());
    EXPECT_EQ(Color(1, 1, 1, 0.5f), t->LetterColor(l[0]));
    // The tag replaces the label's colour but its alpha is multiplied by the label's: 1 * 0.5.
    EXPECT_EQ(Color(0, 1, 0, 0.5f), t->LetterColor(l[1]));
    // Multi-byte text lays out by code points.
    t->SetText("Ünïcødé €");
    // Eight letters and signs plus the space; in UTF-8 the same string is 15 bytes.
    EXPECT_EQ(9u, t->Letters().size());
    EXPECT_LT(t->Letters()[0].min.x, t->Letters()[1].min.x);
}
