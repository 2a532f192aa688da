/*
 * Pins down the exact text that Format and FormatNumber produce for custom patterns, standard
 * format letters, default number output and composite strings. Most tests build a table whose
 * results are computed while the table is constructed, then hand it to one shared comparison. The
 * malformed strings go through a loop of their own, because each of them must also leave a message
 * in the log.
 */
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace engine;

namespace {

// result already holds finished text, so a failing row cannot show the pattern that made it.
struct Case {
    std::string result;
    std::string expected;
};

void ExpectTable(const std::vector<Case>& cases) {
    // The row number, counted from 0, is what leads back to the table entry. EXPECT_EQ lets the
    // remaining rows run after a failure.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].expected, cases[i].result) << "row " << i;
}

} // namespace

TEST(NumberFormat, CustomPatternsRoundHalfAwayOnDecimalDigits) {
    // Rounding works on the decimal digits of the value, not on its binary expansion, and halves
    // go away from zero: 2.5 gives 3 and -2.5 gives -3. A percent sign multiplies by 100 first, so
    // 0.256 becomes 25.6 and then 26%. A comma after the last digit divides by 1000, so 12345
    // becomes 12.345 and then 12.
    ExpectTable({
        {Format("{0:0}", 2.5), "3"},
        {Format("{0:0}", -2.5), "-3"},
        {Format("{0:0}", 0.5f), "1"},
        {Format("{0:0.0}", 0.05), "0.1"},     // binary 0.05000000000000000277
        {Format("{0:0.0}", 0.25), "0.3"},     // printf's half-even says 0.2
        {Format("{0:0.0}", 0.15f), "0.2"},
        {Format("{0:0.00}", 1.005), "1.01"},  // binary 1.00499999999999989, 15 digits 1.00500000000000
        {Format("{0:0.00}", 2.675), "2.68"},
        {Format("{0:0.0}", 99.95), "100.0"},
        {Format("{0:0.0}", 3.14159f), "3.1"},
        {Format("{0:0.0}", 5.0f), "5.0"},
        {Format("{0:0.0}", 7), "7.0"},
        {Format("{0:0.0}", -0.04), "0.0"},    // no "-0.0" on screen
        {Format("{0:00}", 5), "05"},
        {Format("{0:00}", 123), "123"},
        {Format("{0:00}", -5), "-05"},
        {Format("{0:000}", 7), "007"},
        {Format("{0:00.00}", 3.14159), "03.14"},
        {Format("{0:00.00}", 12.5), "12.50"},
        {Format("{0:00.00}km", 0.0), "00.00km"},
        {Format("{0:#0}", 0), "0"},
        {Format("{0:#0}", 7.6f), "8"},
        {Format("{0:#}", 0), ""},
        {Format("{0:0#}", 5), "05"},
        {Format("{0:0.##}", 1.5), "1.5"},
        {Format("{0:0.##}", 1.0), "1"},
        {Format("{0:0.##}", 1.256), "1.26"},
        {Format("{0:.00}", 0.5), ".50"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:#,##0.0}", -1234.56), "-1,234.6"},
        {Format("{0:0%}", 0.256), "26%"},
        {Format("{0:0' km'}", 5), "5 km"},
        {Format("{0:0\\#}", 5), "5#"},
        {Format("{0:0,}", 12345), "12"},
        {Format("{0:0}", 1e20), "100000000000000000000"},
        {Format("{0:0.00}", 123456.79f), "123456.80"},  // a float has 7 digits to give
    });
}

TEST(NumberFormat, StandardFormats) {
    // D3 counts digits without the sign, so -7 becomes -007. G3 keeps three significant digits,
    // and 1234.5 has four before the point, so it turns to exponent form. N without a count gives
    // two decimals.
    ExpectTable({
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N0}", -1234.5), "-1,235"},
        {Format("{0:N2}", 1234.567), "1,234.57"},
        {Format("{0:N}", 0.5), "0.50"},
        {Format("{0:F1}", 2.25), "2.3"},
        {Format("{0:F0}", 0.5f), "1"},
        {Format("{0:f3}", 2), "2.000"},
        {Format("{0:D3}", 7), "007"},
        {Format("{0:D3}", -7), "-007"},
        {Format("{0:G3}", 1234.5), "1.23E+03"},
        {Format("{0:G}", 0.1), "0.1"},
    });
}

TEST(NumberFormat, DefaultTextOfNumbers) {
    // Default text is the shortest that reads back as the same value of the same type: 0.1f prints
    // as 0.1, while 0.1 + 0.2 as a double needs 17 digits. For floats the change to exponent form
    // does not depend on size alone, since 1e7f uses it and the larger 16777216 does not. NaN and
    // infinity ignore the pattern.
    ExpectTable({
        {Format("{0}", 3), "3"},
        {Format("{0}", -42), "-42"},
        {Format("{0}", std::numeric_limits<int64_t>::max()), "9223372036854775807"},
        {Format("{0}", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
        {Format("{0}", 2.5), "2.5"},
        {Format("{0}", -60.0), "-60"},
        {Format("{0}", 123456789012345.0), "123456789012345"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0}", -0.0), "0"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 1.2345678f), "1.2345678"},
        {Format("{0}", 16777216.0f), "16777216"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", std::numeric_limits<float>::max()), "3.4028235E+38"},
        {Format("{0}", std::nan("")), "NaN"},
        {Format("{0:0.0}", std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {Format("{0}", std::numeric_limits<double>::infinity()), "\xE2\x88\x9E"},
        {Format("{0:00}", -std::numeric_limits<float>::infinity()), "-\xE2\x88\x9E"},
        {FormatNumber(2.5f, "0"), "3"},
        {FormatNumber(int64_t{1234}, "N0"), "1,234"},
    });
}

TEST(NumberFormat, CompositeItems) {
    // Alignment pads after formatting: 4.25 becomes 4.3, and a width of -5 adds two spaces on the
    // right, where a positive width pads on the left. Doubled braces stand for literal ones, and
    // an index may be repeated or used out of order.
    ExpectTable({
        {Format("{0:00}:{1:00}.{2:00}", 1, 23, 45), "01:23.45"},
        {Format("{0} <color=#33FF33>+{1}%</color>", "NITRO", 5), "NITRO <color=#33FF33>+5%</color>"},
        {Format("{1} {0} {1}", std::string("a"), 'b'), "b a b"},
        {Format("Win: {0}  Lose: {1}", 3, 0), "Win: 3  Lose: 0"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5:0.0}]", 4.25), "[4.3  ]"},
        {Format("{{0}} {0}", 1), "{0} 1"},
        {Format("{0}", true), "True"},
        {Format("no items"), "no items"},
    });
}

TEST(NumberFormat, MalformedItemsAreCopiedAndReported) {
    struct Bad {
        std::string format;
        std::string expected;
    };
    // Format receives a single argument below, so {1} and {9999999} are well formed but point past
    // the end. They are treated like broken syntax: copied through unchanged.
    const Bad cases[] = {
        {"a {1} b", "a {1} b"},
        {"a {0", "a {0"},
        {"{x}", "{x}"},
        {"{0,abc}", "{0,abc}"},
        {"x } y", "x } y"},
        {"{0:0.0", "{0:0.0"},
        {"{9999999}", "{9999999}"},
    };
    for (const Bad& c : cases) {
        // A new capture for each row, opened before Format runs, keeps the message of an earlier
        // row from satisfying this one.
        LogCapture capture;
        EXPECT_EQ(c.expected, Format(c.format, 1)) << c.format;
        EXPECT_TRUE(capture.Contains("[NumberFormat]")) << c.format;
    }
    LogCapture capture;
    EXPECT_EQ("1", Format("{0:Q}", 1));  // unknown standard letter: default text
    EXPECT_TRUE(capture.Contains("[NumberFormat]"));
}
