// The post-race gift box: 20 points a race kept across restarts, the offer at 100 with
// its category draw and nitro fallback, the claim paid by an ad (once, saved at once),
// No thanks, and a panel taken away mid-show.
#include "engine/ui/Image.h"
#include "foundation/data/CarModel.h"
#include "screens/GiftBoxPicker.h"
#include "tests/screens/CompleteFixture.h"

using namespace engine;
using completefixture::CompleteTest;

namespace {

// Owns every item of the car's four gift lists except the ids given per list.
void OwnAllBut(CarModel& car, std::vector<int> tyres, std::vector<int> rims, std::vector<int> plates,
               std::vector<int> kits) {
    auto set = [](auto& list, const std::vector<int>& keep) {
        for (auto& r : list) r.isOwner = std::find(keep.begin(), keep.end(), r.id) == keep.end();
    };
    set(car.wheel, tyres);
    set(car.rim, rims);
    set(car.plate, plates);
    set(car.bodyKit, kits);
}

class GiftBox : public CompleteTest {
protected:
    // One race's show of the box on its own, as the complete screen runs it.
    void ShowBox() {
        hides = 0;
        Gift()->gameObject()->SetActive(true);
        Gift()->OnShowGiftBox([this] { ++hides; });
    }
    int hides = 0;
};

TEST_F(GiftBox, EachRaceAddsTwentyKeptAcrossRestartsAndTheFifthOpensTheOffer) {
    screen->gameObject()->SetActive(true);
    for (int race = 1; race <= 4; ++race) {
        SCOPED_TRACE(race);
        ShowBox();
        Run(1.2f);
        EXPECT_EQ(TextOf(Gift()->processText), std::to_string(race * 20));
        Run(2.0f);
        EXPECT_EQ(hides, 1);
        EXPECT_FALSE(Shown(Gift()));
        EXPECT_EQ(Progress(), race * 20);
        // On disk at once: a restart (here without the quit hook) reads it back.
        PlayerPrefs::Reset();
        PlayerPrefs::Load(dir_);
        EXPECT_EQ(Progress(), race * 20);
    }
    ShowBox();
    Run(5);
    EXPECT_TRUE(Gift()->offering());
    EXPECT_TRUE(Shown(Gift()->claimBtn.get()));
    EXPECT_TRUE(Shown(Gift()->nothanksBtn.get()));
    EXPECT_EQ(hides, 0);  // no auto-hide while an offer waits
    // A skipped ad pays nothing: the offer stays.
    Gift()->OnClaimClick();
    Run(3);
    EXPECT_TRUE(Gift()->offering());
    EXPECT_EQ(hides, 0);
    Gift()->OnNoThankClick();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(Progress(), 0);
    EXPECT_FALSE(Shown(Gift()));
}

TEST_F(GiftBox, StoredProgressIsShownThenFilledAndClampedWhenStored) {
    struct Case {
        int stored;
        bool offer;
        int kept;
    } cases[] = {{90, true, 100}, {80, true, 100}, {-5, false, 15}, {250, true, 100}};
    screen->gameObject()->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetProgress(c.stored);
        ShowBox();
        Run(0.2f);
        EXPECT_EQ(TextOf(Gift()->processText), std::to_string(c.stored));
        Run(4.5f);
        EXPECT_EQ(Gift()->offering(), c.offer);
        if (c.offer) {
            EXPECT_EQ(Gift()->newProcess, 100);
            Gift()->OnHide();  // as the screen going home would leave it: the choice is still open
        }
        EXPECT_EQ(Progress(), c.kept);
    }
}

TEST_F(GiftBox, EqualCountsOfferTheEarlierCategoryAndEmptyCategoriesNever) {
    CarModel* car = hub_->CurrentCar();
    ASSERT_NE(car, nullptr);
    ASSERT_GE(car->wheel.size(), 3u);
    ASSERT_GE(car->bodyKit.size(), 2u);
    // 2 tyres, 2 rims, no plate, 1 kit left.
    OwnAllBut(*car, {2, 3}, {2, 3}, {}, {1});
    EXPECT_EQ(GiftBoxPicker::CandidateCounts(*car), (std::vector<int>{2, 2, 0, 1}));
    struct Draw {
        size_t category;  // position among the counts above 0: 2, 2, 1
        GiftBoxType offered;
    } draws[] = {{0, GiftBoxType::Tire}, {1, GiftBoxType::Tire}, {2, GiftBoxType::BodyKit}};
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.category);
        int call = 0;
        auto draw = [&](const std::vector<int>& list) { return call++ == 0 ? d.category : list.size() - 1; };
        auto gift = GiftBoxPicker::Choose(*car, *hub_, draw);
        ASSERT_TRUE(gift);
        EXPECT_EQ(gift->type, d.offered);
        EXPECT_EQ(gift->itemId, d.offered == GiftBoxType::Tire ? 3 : 1);
        ASSERT_NE(gift->model, nullptr);
        EXPECT_EQ(gift->model->itemId, gift->itemId);
    }
    // A car that cannot change wheels or kits counts none of them.
    car->canUseWheel = false;
    car->canUseSpoiler = false;
    EXPECT_EQ(GiftBoxPicker::CandidateCounts(*car), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(GiftBoxPicker::Choose(*car, *hub_));
}

TEST_F(GiftBox, AClaimedRimIsOwnedEquippedPoweredAndSavedAtOnceAndPaidOnlyOnce) {
    CarModel* car = hub_->CurrentCar();
    OwnAllBut(*car, {}, {4}, {}, {});
    int nitro = hub_->nitroColection();
    CarExtraPower power = car->carExtraPowerList;
    screen->gameObject()->SetActive(true);
    SetProgress(80);
    ShowBox();
    Run(5);
    ASSERT_TRUE(Gift()->offering());
    EXPECT_EQ(Gift()->_giftBoxType, GiftBoxType::Rim);
    EXPECT_EQ(TextOf(Gift()->giftNameText), Gift()->_giftModel->name);
    LogCapture log;
    Reward(Pelko::ADTYPE::X3Gold);  // not this panel's
    EXPECT_TRUE(Gift()->offering());
    Reward(Pelko::ADTYPE::ClaimGiftBox);
    Reward(Pelko::ADTYPE::ClaimGiftBox);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(Progress(), 0);
    EXPECT_TRUE(log.Contains("Claim new Rim!"));
    EXPECT_EQ(log.Count("Claim new"), 1u);
    EXPECT_EQ(car->currentRimIndex, 4);
    const RimModel* rim = nullptr;
    for (const RimModel& m : hub_->rimList.listRims)
        if (m.itemId == 4) rim = &m;
    ASSERT_NE(rim, nullptr);
    power.UpdateValue(rim->powerType, rim->extraPower);
    EXPECT_FLOAT_EQ(car->carExtraPowerList.maxSpeed, power.maxSpeed);
    EXPECT_FLOAT_EQ(car->carExtraPowerList.acceleration, power.acceleration);
    EXPECT_FLOAT_EQ(car->carExtraPowerList.handling, power.handling);
    EXPECT_FLOAT_EQ(car->carExtraPowerList.nitro, power.nitro);
    EXPECT_EQ(hub_->nitroColection(), nitro);
    ASSERT_NO_FATAL_FAILURE(NextRun());  // killed right after the claim
    CarModel* again = hub_->CurrentCar();
    EXPECT_EQ(again->currentRimIndex, 4);
    for (const auto& r : again->rim)
        if (r.id == 4) {
            EXPECT_TRUE(r.isOwner);
        }
}

TEST_F(GiftBox, ACarWithNothingLeftOrAGiftMissingFromTheCatalogueGetsTwoNitro) {
    CarModel* car = hub_->CurrentCar();
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"everything owned", [&] { OwnAllBut(*car, {}, {}, {}, {}); }},
        {"no catalogue item", [&] {
             OwnAllBut(*car, {}, {}, {}, {});
             car->plate.push_back({});
             car->plate.back().id = 99;  // a record the catalogue does not know
         }},
    };
    screen->gameObject()->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        int nitro = hub_->nitroColection();
        LogCapture log;
        SetProgress(100);
        ShowBox();
        Run(5);
        ASSERT_TRUE(Gift()->offering());
        EXPECT_EQ(Gift()->_giftBoxType, GiftBoxType::Nitro);
        EXPECT_EQ(Gift()->giftImage->sprite, Gift()->nitroSprite);
        Reward(Pelko::ADTYPE::ClaimGiftBox);
        EXPECT_EQ(hub_->nitroColection(), nitro + 2);
        EXPECT_EQ(SavedRecord().nitroCollected, nitro + 2);
        EXPECT_TRUE(log.Contains("Claim new Nitro!"));
        if (std::string(c.name) == "no catalogue item") {
            EXPECT_TRUE(log.Contains("Plate 99"));
        }
    }
}

TEST_F(GiftBox, APanelTakenAwayMidShowStopsQuietly) {
    screen->gameObject()->SetActive(true);
    SetProgress(80);
    size_t listeners = ads->OnRewardComplete.Count();
    ShowBox();
    EXPECT_EQ(ads->OnRewardComplete.Count(), listeners + 1);
    Run(0.2f);  // popping in
    screen->gameObject()->SetActive(false);
    EXPECT_EQ(ads->OnRewardComplete.Count(), 0u);  // neither the screen nor its box listens any more
    EXPECT_EQ(Gift()->transform()->localScale().x, 1.0f);  // its pop-in completed
    Run(5);
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(Progress(), 80);
    EXPECT_FALSE(Gift()->offering());
}

} // namespace
