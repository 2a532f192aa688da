// Under a display (Xvfb in CI): a player's first run in a window. The language popup
// offers the shipped languages; German is chosen and the following popups and the
// garage read German, also after a restart; the age popup, the daily list on the new
// day, the lucky wheel turning and paying when it closes, and the rate popup once the
// player reaches its level after a race. Checked loosely, by texts and colours.
// TURBOLANE_SCREENS_SCREENSHOTS=DIR writes each frame there for a person to look at.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/PupAge.h"
#include "screens/PupGacha.h"
#include "garage/pupGarage.h"
#include "screens/UIDailyRewardItem.h"
#include "screens/UIDailyRewardListView.h"
#include "screens/pupRate.h"
#include "screens/pupSelectLanguage.h"
#include "sdk/localization/Localization.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <optional>

using namespace engine;
using gamerun::Mean;
namespace fs = std::filesystem;

namespace {

std::string TextAt(Component* root, std::string_view path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    Text* text = t ? t->GetComponent<Text>() : nullptr;
    return text ? text->text() : "(missing " + std::string(path) + ")";
}

class FirstRunShots : public ::testing::Test {
protected:
    void TearDown() override { sdk::Localization::Instance().Reload(); }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10) && !done(); ++i) platform->Run(-1, 0.1f);
        return done();
    }
    // Runs a moment of the game's clock (however slowly the frames draw), then checks (and
    // writes, when asked) the frame.
    PixelImage Shot(const char* name, float settle = 1.0f) {
        gamerun::Step(*platform, settle);
        auto frame = Screenshot::CaptureLastFrame();
        EXPECT_TRUE(frame.has_value()) << name;
        if (const char* out = std::getenv("TURBOLANE_SCREENS_SCREENSHOTS"))
            Screenshot::WriteLastFrame(fs::path(out) / (std::string(name) + ".png"));
        return frame ? *frame : PixelImage{};
    }

    gamerun::DataDir dir{"first-run-shot"};
    std::optional<Engine> engine{std::in_place};
    std::unique_ptr<Platform> platform;
};

bool Orange(Color c) { return c.r > 0.6f && c.r > c.b + 0.35f; }

// The share of the pixels in a block (fractions of the frame) that are orange.
float OrangeShare(const PixelImage& img, float x0, float y0, float x1, float y1) {
    int n = 0, hits = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x, ++n) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            hits += Orange(Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1));
        }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0;
}

TEST_F(FirstRunShots, AFirstRunInGermanFromTheLanguagePopupToTheRatePopup) {
    platform = gamerun::BootWindowOrSkip(*engine, dir.path, 640, 360);
    if (!platform) return;
    auto up = [](popupBase* p) { return [p] { return p && p->isShow && p->gameObject()->activeInHierarchy(); }; };
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance() && UIManager::Instance()->pupSelectLanguage; }, 20));
    UIManager* ui = UIManager::Instance();
    DataManager* dm = DataManager::Instance();

    // The language popup with every shipped language.
    pupSelectLanguage* lang = ui->pupSelectLanguage.get();
    ASSERT_TRUE(RunUntil(up(lang), 20));
    PixelImage f = Shot("first_language");
    EXPECT_EQ(TextAt(lang, "Title"), "CHOOSE YOUR LANGUAGE");
    std::vector<std::string> offered;
    for (const LanguageModel& m : lang->language.listLanguage) {
        offered.push_back(m.name);
        EXPECT_TRUE(sdk::Localization::Instance().HasLanguage(m.name)) << m.name;
        EXPECT_EQ(TextAt(lang, "Languages/Language " + m.name + "/Name"), m.name);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"English", "Français", "Deutsch", "Español", "Português", "Italiano",
                                                  "Русский", "Ελληνικά"}));
    EXPECT_GT(OrangeShare(f, 0.2f, 0.12f, 0.8f, 0.2f), 0.1f);  // the title

    // Taps count once the popup has slid in.
    ASSERT_TRUE(RunUntil([&] {
        lang->OnSelectLanguage(2);
        return lang->choose;
    }, 10));
    ASSERT_TRUE(RunUntil([&] { return lang->saveBtn->activeSelf(); }, 30));
    f = Shot("first_language_chosen", 0.5f);
    EXPECT_TRUE(Orange(Mean(f, 0.56f, 0.3f, 0.64f, 0.38f)));  // the chosen button's highlight
    lang->OnSaveLanguage();

    // The daily list of the first day, then the garage.
    UIDailyRewardListView* daily = ui->dailyRewardUI.get();
    ASSERT_TRUE(RunUntil(up(daily), 20));
    f = Shot("first_daily");
    EXPECT_EQ(TextAt(daily, "Title"), "TAGESBELOHNUNG");
    ASSERT_EQ(daily->uiList.size(), 7u);
    EXPECT_EQ(daily->uiList[0]->clampType, ClampType::CANCLAMP);
    EXPECT_EQ(daily->uiList[0]->dayText->text(), "Tag 1");
    const int gold = dm->_gameData.goldCollected;
    daily->OnClaim();
    ASSERT_TRUE(RunUntil([&] { return !daily->gameObject()->activeSelf(); }, 20));
    EXPECT_EQ(dm->_gameData.goldCollected, gold + 500);
    f = Shot("first_garage_german", 1.5f);
    EXPECT_EQ(TextAt(ui->Garage.get(), "Race/Caption"), "FAHREN");
    EXPECT_EQ(TextAt(ui->Garage.get(), "ShopButtons/Upgrade/Caption"), "TUNING");

    // The wheel: spun with the free spin, then paid on close.
    PupGacha* wheel = ui->spinUI.get();
    ui->ShowSpinPopup(nullptr);
    ASSERT_TRUE(RunUntil(up(wheel), 20));
    Shot("wheel");
    EXPECT_EQ(TextAt(wheel, "Title"), "GLÜCKSRAD");
    ASSERT_EQ(dm->_gameData.freeSpin, 1);
    wheel->OnSpin();
    Shot("wheel_spinning", 1.5f);
    EXPECT_TRUE(wheel->_isStarted);
    ASSERT_TRUE(RunUntil([&] { return !wheel->_isStarted; }, 30));
    ASSERT_TRUE(RunUntil([&] { return wheel->RewardPanel->activeSelf(); }, 10));
    f = Shot("wheel_win", 1.0f);
    const RewardModel won = wheel->gachaData.listGacha[static_cast<size_t>(wheel->gachaAward)];
    EXPECT_EQ(wheel->txtValue->text(), std::to_string(won.value));
    ASSERT_TRUE(RunUntil([&] { return !wheel->RewardPanel->activeSelf(); }, 20));
    const int goldBefore = dm->_gameData.goldCollected, diamondsBefore = dm->_gameData.diamondCollected;
    wheel->OnClose();
    EXPECT_EQ(dm->_gameData.goldCollected, goldBefore + (won.type == GachaType::GOLD ? won.value : 0));
    EXPECT_EQ(dm->_gameData.diamondCollected, diamondsBefore + (won.type == GachaType::DIAMOND ? won.value : 0));

    // Home from a race at the rate popup's level: the rate popup, once.
    dm->_gameData.playerLevel = static_cast<int>(dm->_gameConfig.levelToShowRate);
    GameManager* gm = GameManager::Instance();
    gm->_isOnRace = true;  // as a race's result screen leaves it
    gm->LoadCarGarage();
    pupRate* rate = ui->_pupRate.get();
    ASSERT_TRUE(RunUntil(up(rate), 40));
    f = Shot("rate");
    EXPECT_EQ(TextAt(rate, "Title"), "GEFÄLLT DIR DIE FAHRT?");
    EXPECT_FALSE(dm->_gameData.canShowRate);
    rate->OnClickIgnore();
    platform->Run(-1, 1);
    platform->Shutdown();
    platform.reset();
    engine.reset();  // one engine at a time: the first run's goes first

    // The next start keeps German and asks the age, then the wheel of the same day.
    Engine second;
    platform = gamerun::Boot(second, dir.path, true, 640, 360);
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance() && UIManager::Instance()->pupSelectAge; }, 20));
    ui = UIManager::Instance();
    PupAge* age = ui->pupSelectAge.get();
    ASSERT_TRUE(RunUntil(up(age), 20));
    EXPECT_FALSE(ui->pupSelectLanguage->isShow);
    EXPECT_EQ(sdk::Localization::Instance().CurrentLanguage(), "Deutsch");
    ASSERT_TRUE(RunUntil([&] {
        age->SetAge(1);
        return age->isSelected;
    }, 10));  // two taps: the one that counted and the check after the loop
    ASSERT_TRUE(RunUntil([&] { return age->btnDone->activeSelf(); }, 30));
    f = Shot("second_age", 0.5f);
    EXPECT_EQ(TextAt(age, "Title"), "WIE ALT BIST DU?");
    EXPECT_EQ(TextAt(age, "AgeBox/Age"), "20");
    EXPECT_TRUE(age->btnDone->activeSelf());
    age->OnChooseAge();
    ASSERT_TRUE(RunUntil(up(ui->spinUI.get()), 30));
    Shot("second_wheel");
    EXPECT_EQ(TextAt(ui->Garage.get(), "Race/Caption"), "FAHREN");
    platform->Shutdown();
}

} // namespace
