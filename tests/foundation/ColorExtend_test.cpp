/*
 * Checks colour alpha and hex text: an int alpha counts in 255ths, a float is used as it is, and a
 * negative one of either type gives full alpha.
 */
#include "foundation/app/ColorExtend.h"

#include <gtest/gtest.h>
#include <limits>

using engine::Color;

TEST(ColorExtend, AlphaOverloadsAndHexText) {
    Color red(1, 0, 0, 0.5f);
    EXPECT_FLOAT_EQ(ColorExtend::SetAlpha(red, -1).a, 1.0f);
    EXPECT_FLOAT_EQ(ColorExtend::SetAlpha(red, 128).a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(ColorExtend::SetAlpha(red, 0.25f).a, 0.25f);
    EXPECT_FLOAT_EQ(ColorExtend::SetAlpha(red, -0.5f).a, 1.0f);
    // Green 0.5 is 127.5 of 255, rounded up to 128, hex 80.
    EXPECT_EQ(ColorExtend::ConverterColor(Color(1, 0.5f, 0, 1), 255), "FF8000FF");
    EXPECT_EQ(ColorExtend::ConvertStringColor("GO", Color(0, 0, 1, 1)), "<color=#0000FFFF>GO</color>");
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ColorExtend::ConverterColor(Color(nan, 0, 0, 1), 255), "#BE0A00");
}
