// The stats panel: name, class, stars, the four stats and their sliders, the rental line.
#include "CarListFixture.h"

#include "engine/core/NumberFormat.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace carlisttest;

namespace {

// Ownership outranks rental: the rental line shows only for a car that is rented and not owned.
// The model is changed directly and handed to SetCarInfo, which refreshes the whole panel.
TEST_F(CarListTest, TheStatsPanelShowsTheCarsNameClassStarsStatsAndRental) {
    struct Case {
        const char* what;
        bool owner, rented;
        int rentCount;
        bool rentShown;
    };
    const Case cases[] = {
        {"rented, two races left", false, true, 2, true},
        {"owned and rented", true, true, 2, false},
        {"neither", false, false, 0, false},
    };
    CarInfor* info = garage->carInfor.get();
    CarModel* m = car(Tempest);  // class D, three stars
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m->isOwner = c.owner;
        m->isRented = c.rented;
        m->rentCount = c.rentCount;
        info->SetCarInfo(m);
        // Texts and sliders take time to reach their values, so the exact comparisons below wait
        // for them to settle.
        Run(1.0f);
        EXPECT_EQ(info->rentGroup->activeSelf(), c.rentShown);
        if (c.rentShown) {
            EXPECT_EQ(info->rentCount->text(), "2 PLAYS");
        }
        EXPECT_EQ(info->name->text(), "Tempest");
        EXPECT_EQ(info->rank->text(), "Class D");
        // With three stars, children 0 to 2 are gold and 3 and 4 silver.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(info->Star->transform()->GetChild(i)->GetComponent<Image>()->sprite,
                      i < 3 ? info->goldStar : info->silverStar)
                << "star " << i;
        const GameConfig& cfg = hub_->_gameConfig;
        EXPECT_EQ(info->speed->text(), Format("{0:0.0}", m->maxSpeed(cfg)));
        EXPECT_EQ(info->nitro->text(), Format("{0:0.0}", m->nitro(cfg)));
        // Each slider holds the stat as a share of its own full scale: a speed of 150 would give
        // 150 / 300 = 0.5.
        EXPECT_FLOAT_EQ(info->speedSlider->value(), m->maxSpeed(cfg) / 300);
        EXPECT_FLOAT_EQ(info->accelSlider->value(), m->acceleration(cfg) / 100);
        EXPECT_FLOAT_EQ(info->handLingSlider->value(), m->handling(cfg) / 120);
        EXPECT_FLOAT_EQ(info->nitroSlider->value(), m->nitro(cfg) / 150);
    }
}

TEST_F(CarListTest, AChangedStatCountsToItsValueWhileItsSliderWaits) {
    CarInfor* info = garage->carInfor.get();
    CarModel* m = car(Sparrow);
    const GameConfig& cfg = hub_->_gameConfig;
    Run(1.0f);  // the sliders have reached the shown car's stats
    float slider = info->speedSlider->value();
    // This changes only the model; the panel keeps the old number until ChangeSpeed is called.
    m->ProcessUpgradeItem("max_speed");
    info->ChangeSpeed(m);
    Run(0.2f);
    // Needs an upgrade large enough to show at one decimal; otherwise the old and new texts would
    // be equal and this would fail.
    EXPECT_NE(info->speed->text(), Format("{0:0.0}", m->maxSpeed(cfg))) << "still counting";
    Run(0.4f);
    EXPECT_EQ(info->speed->text(), Format("{0:0.0}", m->maxSpeed(cfg)));
    EXPECT_FLOAT_EQ(info->speedSlider->value(), slider) << "the slider moves with the next full refresh";
}

} // namespace
