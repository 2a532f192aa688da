// The upgrade view on the shipped catalogue: the rows' level bar, value and price or MAX,
// buying a level with gold, the gift offer when gold is short and the level its ad grants.
#include "CarListFixture.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "garage/PopupGift.h"
#include "garage/UIUpgradeItem.h"
#include "garage/Upgrade.h"

using namespace engine;
using namespace carlisttest;

namespace {

// The view belongs to the garage that the base fixture builds, so the pointer kept here is
// borrowed. Each test sets gold and levels first and then opens the view, so the rows are filled
// from those values.
class UpgradeTest : public CarListTest {
protected:
    // The base set-up has to come first, since the garage is read on the next line. A fatal
    // failure here also keeps the test body from running, so the tests may use the view without a
    // null check.
    void SetUp() override {
        CarListTest::SetUp();
        upgrade = garage->upgrade.get();
        ASSERT_NE(upgrade, nullptr);
    }
    // Goes through the garage's own entry point and gives the view one second before a test looks
    // at the rows.
    void Open() {
        garage->OnUpgrade(false);
        Run(1.0f);
    }
    // Looks the line up anew at each call, so after NextRun it reads the reloaded car. The result
    // is dereferenced unchecked: the name must exist in the catalogue.
    UpgradeItem& Line(std::string_view name) { return *car(Sparrow)->FindUpgrade(name); }
    Upgrade* upgrade = nullptr;
};

TEST_F(UpgradeTest, ARowShowsItsLevelValueAndPriceAndMaxOnceFull) {
    Line("max_speed").level = 2;  // of 3
    Line("max_speed").valueBase = 200;
    hub_->_gameData.goldCollected = 500;  // exactly the price
    Open();
    UIUpgradeItem* row = upgrade->speedUpgrade.get();
    EXPECT_NEAR(row->process->fillAmount(), 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(row->valueExtra->text(), "+ 5.0");
    EXPECT_EQ(row->priceText->text(), "500");
    EXPECT_TRUE(row->m_button->interactable());
    EXPECT_TRUE(row->goldIcon->activeSelf());

    // No frame runs between the click and the checks, so the level, the gold and the row all have
    // to change inside the click itself.
    row->m_button->onClick.Invoke();
    EXPECT_EQ(Line("max_speed").level, 3);
    EXPECT_EQ(hub_->_gameData.goldCollected, 0);
    EXPECT_FLOAT_EQ(row->process->fillAmount(), 1.0f);
    EXPECT_EQ(row->priceText->text(), "MAX");
    EXPECT_EQ(row->valueExtra->text(), "+ 5.0") << "the value text keeps what it showed";
    EXPECT_FALSE(row->m_button->interactable());
    EXPECT_FALSE(row->goldIcon->activeSelf());
    // Every other line still costs the same price.
    for (UIUpgradeItem* other : {upgrade->accelUpgrade.get(), upgrade->handlingUpgrade.get(), upgrade->nitroUpgrade.get()})
        EXPECT_EQ(other->priceText->text(), "500");
}

// One level costs 500, so 1200 gold leaves 700, and both the level and the remainder must come
// back in the next run.
TEST_F(UpgradeTest, ALevelBoughtWithGoldRaisesTheStatOnThePanelAndSurvivesARestart) {
    hub_->_gameData.goldCollected = 1200;
    Open();
    CarInfor* info = garage->carInfor.get();
    float before = info->currentHandling;
    upgrade->handlingUpgrade->m_button->onClick.Invoke();
    float after = car(Sparrow)->handling(hub_->_gameConfig);
    EXPECT_GT(after, before);
    EXPECT_FLOAT_EQ(info->currentHandling, after);
    // The panel animates the change: 0.2 s after the click the bar's fill still has the upgrade
    // colour, and at 0.7 s it is white again with the new number written. The fill is reached by
    // child index, so this depends on the slider's hierarchy.
    Run(0.2f);
    EXPECT_EQ(info->handLingSlider->transform()->GetChild(1)->GetChild(0)->GetComponent<Image>()->color, info->upgradeColor);
    Run(0.5f);
    EXPECT_EQ(info->handling->text(), Format("{0:0.0}", after));
    EXPECT_EQ(info->handLingSlider->transform()->GetChild(1)->GetChild(0)->GetComponent<Image>()->color, Color::white);
    EXPECT_EQ(hub_->_gameData.goldCollected, 700);
    ASSERT_NO_FATAL_FAILURE(NextRun());
    EXPECT_EQ(Line("handling").level, 1);
    EXPECT_EQ(hub_->_gameData.goldCollected, 700);
}

TEST_F(UpgradeTest, ShortGoldOpensTheOfferWhoseRewardGrantsTheLastPressedLineOnce) {
    // Starts before the first press so that both purchases, by gold and by ad, are counted.
    LogCapture log;
    hub_->_gameData.goldCollected = 999;
    Open();
    // Another line is bought first, so the later grant can show that it follows the last press and
    // not the first one.
    upgrade->accelUpgrade->m_button->onClick.Invoke();  // paid: 499 left
    ASSERT_EQ(Line("accel").level, 1);
    PopupGift* gift = ui->popupGift.get();
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->gameObject()->activeSelf());

    upgrade->speedUpgrade->m_button->onClick.Invoke();  // one short
    Run(1.0f);
    EXPECT_TRUE(gift->gameObject()->activeSelf()) << "the offer is open";
    EXPECT_EQ(Line("max_speed").level, 0);
    EXPECT_EQ(hub_->_gameData.goldCollected, 499);

    // The player takes the offer and the ad pays (the reward may be reported again).
    gift->OnMainAction();
    // The second report must change nothing: max_speed ends at level 1, not 2, and only one
    // purchase by ads is logged.
    Reward(Pelko::ADTYPE::GiftReward);
    Reward(Pelko::ADTYPE::GiftReward);
    Run(1.5f);
    EXPECT_EQ(Line("max_speed").level, 1) << "granted once, the line of the last press";
    EXPECT_EQ(Line("accel").level, 1);
    EXPECT_EQ(hub_->_gameData.goldCollected, 499) << "no gold for an ad-paid level";
    EXPECT_EQ(upgrade->speedUpgrade->priceText->text(), "500");
    EXPECT_NEAR(upgrade->speedUpgrade->process->fillAmount(), 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(log.Count("type_buy=by_ads"), 1u);
    EXPECT_TRUE(log.Contains("Upgrade_Type=max_speed"));
    EXPECT_EQ(log.Count("type_buy=by_gold"), 1u);
    ASSERT_NO_FATAL_FAILURE(NextRun());
    EXPECT_EQ(Line("max_speed").level, 1) << "the gift is saved with the grant";
}

TEST_F(UpgradeTest, TheRowsPopInFromNothing) {
    Open();
    upgrade->ScaleButtonList();
    // Read before any frame runs, so the call itself has to set the scale to zero; the animation
    // then has 0.6 s to bring it to one.
    for (UIUpgradeItem* row : {upgrade->speedUpgrade.get(), upgrade->nitroUpgrade.get()})
        EXPECT_FLOAT_EQ(row->transform()->localScale().x, 0.0f);
    Run(0.6f);
    for (UIUpgradeItem* row : {upgrade->speedUpgrade.get(), upgrade->nitroUpgrade.get()})
        EXPECT_FLOAT_EQ(row->transform()->localScale().x, 1.0f);
}

} // namespace
