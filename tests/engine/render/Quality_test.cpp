/*
 * Drives the static quality settings through their setters and reads back what was kept. Levels,
 * sample counts and the resolution scale all come back limited to supported values, and choosing a
 * level copies its preset into the live settings.
 */
#include "engine/render/QualitySettings.h"

#include "RenderTestSupport.h"

using namespace engine;

namespace {

class QualityTest : public render_test::RenderTest {};

TEST_F(QualityTest, LevelsApplyTheirPresetAndMultisamplingOnlyWhenExpensiveChangesAreAllowed) {
    std::vector<int> raised;
    QualitySettings::levelChanged.Add([&](int level) { raised.push_back(level); });
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::antiAliasing(), 2);
    // With false the level still changes, but the sample count stays at the 2 that level 2 had
    // set.
    QualitySettings::SetQualityLevel(0, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::antiAliasing(), 2);  // held back
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetQualityLevel(-4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
    // Listeners get the level after clamping, so 9 arrives as 3 and -4 as 0.
    EXPECT_EQ(raised, (std::vector<int>{2, 0, 3, 0}));
}

TEST_F(QualityTest, SampleCountsAndScaleAreKeptInRange) {
    // Counts round down to 0, 2, 4 or 8: 3 becomes 2, 7 becomes 4 and 64 stops at 8.
    const std::pair<int, int> samples[] = {{-3, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {64, 8}};
    for (auto [in, out] : samples) {
        QualitySettings::SetAntiAliasing(in);
        EXPECT_EQ(QualitySettings::antiAliasing(), out) << in;
    }
    QualitySettings::SetResolutionScalingFixedDPIFactor(0.01f);
    EXPECT_EQ(QualitySettings::resolutionScalingFixedDPIFactor(), 0.25f);
    // NaN compares false with everything, so an ordinary range test can let it through.
    QualitySettings::SetResolutionScalingFixedDPIFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(QualitySettings::resolutionScalingFixedDPIFactor(), 0.25f);
}

TEST_F(QualityTest, APresetTableCanReplaceTheDefaultsAndSetTheFrameRate) {
    // The checks below tie the numbers after each name to samples, vertical sync, scale and frame
    // rate.
    QualitySettings::SetPresetTable({{"Battery", 0, 1, 0.5f, 30}, {"Full", 4, 0, 1.0f, 60}});
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Battery", "Full"}));
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    EXPECT_EQ(QualitySettings::resolutionScalingFixedDPIFactor(), 0.5f);
    EXPECT_EQ(engine.targetFrameRate, 30);
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);
    QualitySettings::SetPresetTable({});  // refused
    EXPECT_EQ(QualitySettings::presets().size(), 2u);
}

} // namespace
