/*
 * Tests image data on the CPU: encoding a texture to PNG and decoding it, refusing bad bytes,
 * writing part of a texture, and the uvs of a sprite. Most tests start from the small Checker
 * texture or its PNG bytes. The bad data is made by damaging those bytes, and a texture that
 * refuses it must keep its old pixels.
 */
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// The size of 3 by 2 and the two unlike pixels in opposite corners make a flip or a swap of width
// and height show. One of them is half transparent, so alpha is tested too.
std::shared_ptr<Texture> Checker() {
    auto t = std::make_shared<Texture>(3, 2);
    t->SetPixel(0, 0, Color::red);
    t->SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    return t;
}

// Big-endian write into a PNG byte stream.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // The highest byte goes first: 9000 is 0x2328 and is written as 00 00 23 28.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndTheTopRowFirst) {
    auto t = Checker();
    std::vector<uint8_t> png = t->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // A PNG's signature has the letters PNG from its second byte on.
    EXPECT_EQ(png[1], 'P');
    auto back = Texture::FromImageBytes(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), t->pixels());
    EXPECT_EQ(back->GetPixel(0, 0), Color::red);
}

TEST(ImageTest, BrokenOrHostileDataIsRefusedAndLeavesTheTextureAlone) {
    std::vector<uint8_t> png = Checker()->EncodeToPNG();
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<uint8_t> huge = png;
    // The width follows the 8 bytes of signature, the chunk's 4 bytes of length and its 4 of type,
    // hence offset 16.
    Put32(huge, 16, 9000);  // IHDR width: a header stb accepts, bigger than we allow
    Put32(huge, 20, 9000);  // IHDR height
    std::vector<uint8_t> noise(64, 0x5A), empty;
    auto t = std::make_shared<Texture>(4, 4, Color::green);
    auto before = t->pixels();
    LogCapture log;
    // Both ways in are tried with each input, as LoadImage must also leave its texture untouched
    // when decoding fails.
    for (const auto* bytes : {&truncated, &huge, &noise, &empty}) {
        EXPECT_FALSE(ImageCodec::Decode(*bytes).has_value());
        EXPECT_FALSE(t->LoadImage(*bytes));
    }
    EXPECT_EQ(t->pixels(), before);
    EXPECT_EQ(t->width(), 4);
    EXPECT_TRUE(log.Contains("refused image of 9000x9000"));
}

TEST(ImageTest, LoadFileAndSubRectWrites) {
    auto dir = std::filesystem::temp_directory_path() / "turbolane_render_image_test";
    std::filesystem::create_directories(dir);
    auto png = Checker()->EncodeToPNG();
    std::ofstream(dir / "flag.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    auto t = Texture::LoadFile(dir / "flag.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "flag");
    EXPECT_FALSE(Texture::LoadFile(dir / "missing.png"));
    std::filesystem::remove_all(dir);

    uint64_t v = t->version();
    const uint8_t white[2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255};
    t->SetPixels(2, 0, 2, 1, white);  // the second pixel falls outside and is cut
    // The version has to grow with each write, so that a holder of the texture can tell that its
    // pixels changed.
    EXPECT_GT(t->version(), v);
    EXPECT_EQ(t->GetPixel(2, 0), Color::white);
    // The pixel left of the written rect keeps its clear value, so the cut did not shift the
    // write.
    EXPECT_EQ(t->GetPixel(1, 0), Color(0, 0, 0, 0));
}

TEST(ImageTest, SpriteCoversItsRectOfTheTexture) {
    auto t = std::make_shared<Texture>(200, 100);
    auto whole = Sprite::Create(t);
    EXPECT_EQ(whole->uv(), Vector4(0, 0, 1, 1));
    EXPECT_EQ(whole->worldSize(), Vector2(2.0f, 1.0f));
    auto part = Sprite::Create(t, Rect{50, 25, 100, 50});
    // The edges are divided by the texture's size: 50 / 200 and 25 / 100 give 0.25, 150 / 200 and
    // 75 / 100 give 0.75.
    EXPECT_EQ(part->uv(), Vector4(0.25f, 0.25f, 0.75f, 0.75f));
}

} // namespace
