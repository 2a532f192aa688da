// Under a display (Xvfb in CI): three catalogue cars of different body styles (a
// hatchback, a sports car and a supercar) browsed in the showroom, each frame kept in
// $TURBOLANE_SCREENSHOT_DIR when that is set. Checked loosely: each browse changes what
// stands on the turntable.
#include "engine/render/ImageCodec.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "foundation/data/DataManager.h"
#include "garage/CarGarage.h"
#include "garage/UISelectCar.h"
#include "garage/pupGarage.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Mean absolute difference of two frames over the turntable, 0..1.
float TurntableDifference(const PixelImage& a, const PixelImage& b) {
    if (a.width != b.width || a.height != b.height) return 1.0f;
    double sum = 0;
    int n = 0;
    for (int y = a.height * 3 / 10; y < a.height * 7 / 10; ++y)
        for (int x = a.width * 25 / 100; x < a.width * 75 / 100; ++x, ++n)
            for (int c = 0; c < 3; ++c) {
                size_t i = (static_cast<size_t>(y) * a.width + x) * 4 + c;
                sum += std::abs(int(a.rgba[i]) - int(b.rgba[i])) / 255.0;
            }
    return n ? static_cast<float>(sum / (3.0 * n)) : 0.0f;
}

TEST(GarageLookScreenshot, ThreeBodyStylesStandOnTheTurntable) {
    gamerun::DataDir dir("garage-look");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::Boot(engine, dir.path, true);
    if (platform->headless()) {
        if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
        GTEST_SKIP() << "no display with OpenGL 3.3";
    }
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.5f, 2.0f));
    pupGarage* garage = pupGarage::instance();
    ASSERT_NE(garage, nullptr);
    CarGarage* list = garage->carGarage.get();
    ASSERT_NE(list, nullptr);
    const auto& cells = list->cells();
    // Sparrow (hatchback), Bolt (sports car), Onyx (supercar).
    const size_t picks[] = {0, 5, 10};
    ASSERT_GT(cells.size(), picks[2]);
    std::vector<PixelImage> shots;
    for (size_t i : picks) {
        cells[i]->selectCarBtn->onClick.Invoke();
        platform->Run(-1, 1.5f);
        auto frame = Screenshot::CaptureLastFrame();
        ASSERT_TRUE(frame.has_value());
        if (const char* out = std::getenv("TURBOLANE_SCREENSHOT_DIR")) {
            std::vector<uint8_t> png = ImageCodec::EncodePng(frame->width, frame->height, frame->rgba);
            std::ofstream(std::filesystem::path(out) / ("garage_car_" + std::to_string(i) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        shots.push_back(std::move(*frame));
    }
    platform->Shutdown();
    platform.reset();
    EXPECT_GT(TurntableDifference(shots[0], shots[1]), 0.02f);
    EXPECT_GT(TurntableDifference(shots[1], shots[2]), 0.02f);
    EXPECT_GT(TurntableDifference(shots[0], shots[2]), 0.02f);
}

} // namespace
