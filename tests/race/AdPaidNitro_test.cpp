// Nitro paid by a watched ad in a race reaches the save file at once, as the garage's does:
// a crash or a quit before the race's own save used to lose it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "race/core/GameController.h"
#include "race/core/UIIngameController.h"
#include "services/ads/AdsController.h"
#include "tests/foundation/HubFixture.h"

namespace {

class AdPaidNitro : public hubfixture::HubTest {};

TEST_F(AdPaidNitro, TheRaceSubscribesToTheRewardBroadcastAndSavesTheChargesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Load());
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<Pelko::AdsController>();
    engine::GameObject::CreateWith<engine::RectTransform>("Hud")->AddComponent<UIIngameController>();
    auto* race = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    const int before = hub_->nitroColection();

    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::BuyNitroIngame);
    EXPECT_EQ(before + 2, hub_->nitroColection());
    EXPECT_EQ(before + 2, SavedRecord().nitroCollected);

    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::Spin);  // not the race's reason
    EXPECT_EQ(before + 2, hub_->nitroColection());

    // Once the race scene is gone it hears nothing more.
    race->gameObject()->SetActive(false);
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::BuyNitroIngame);
    EXPECT_EQ(before + 2, hub_->nitroColection());
}

} // namespace
