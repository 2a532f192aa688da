/*
 * Tests the toast and the currency display in simulated time. A toast call sets text, colour and
 * touch blocker immediately, while sound and vibration follow once it is shown, and a countdown
 * then hides it if asked. The fixture records vibrations through a device hook and counts sounds
 * by looking for audio sources. The currency test needs only the base fixture and checks that
 * labels count towards new values.
 */
#include "foundation/ui/UIToast.h"

#include "WidgetFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UICurrency.h"

#include <vector>

using namespace engine;

namespace {

struct ToastFixture : WidgetFixture {
    UIToast* toast = nullptr;
    Text* message = nullptr;
    Image* background = nullptr;
    GameObject* blocker = nullptr;
    std::vector<int> vibrations;

    void SetUp() override {
        WidgetFixture::SetUp();
        GameObject* go = Make("UIToast");
        RectTransform::Of(go->transform())->SetSizeDelta({1000, 120});
        background = go->AddComponent<Image>();
        message = Make("Message", go->transform())->AddComponent<Text>();
        blocker = Make("Blocker", go->transform());
        toast = go->AddComponent<UIToast>();
        toast->message = message;
        toast->backGround = background;
        toast->disableTouch = blocker;
        toast->soundNotice = Clip("notice");
        toast->soundError = Clip("error");
        // The toast starts inactive, so a Toast call has to bring the object up itself.
        go->SetActive(false);
        // The hook captures this fixture, so it must be removed in TearDown before the fixture is
        // destroyed. It stores each duration in milliseconds in place of a real vibration.
        Device::SetVibrateHook([this](int ms) {
            vibrations.push_back(ms);
            return true;
        });
    }
    void TearDown() override {
        Device::SetVibrateHook(nullptr);
        WidgetFixture::TearDown();
    }
    static AudioClipPtr Clip(const std::string& name) {
        // 22050 zero samples at a rate of 22050 per second make one second of silence, long enough
        // for a player to be found while it lasts.
        return AudioClip::Create(name, std::vector<int16_t>(22050, 0), 1, 22050);
    }
    // The one-shot players the sound service made for a clip.
    static int Played(const std::string& clip) {
        int n = 0;
        // Inactive sources are included, and clips are matched by name, which is why the two test
        // clips need different ones.
        for (AudioSource* s : FindObjectsOfType<AudioSource>(true))
            if (s->clip() && s->clip()->name() == clip) ++n;
        return n;
    }
};

// A second toast replaces the text and restarts the countdown from its own duration; it
// cancels the first toast's countdown only, not other work on the UI manager.
TEST_F(ToastFixture, SecondToastReplacesTheFirstAndRestartsItsCountdown) {
    bool otherWorkDone = false;
    auto other = [&otherWorkDone]() -> Sequence {
        // Ends at 4 s, between the two checks of the second toast at 4.3 s and 4.7 s. Had the
        // second toast stopped everything on the manager, the flag would stay false.
        co_await Wait(4);
        otherWorkDone = true;
    };
    ui->StartSequence(Seq(other));

    toast->Toast("first", true, ToastType::Notice, false, true, 3);
    Run(2);
    EXPECT_TRUE(toast->isShow);
    toast->Toast("second", false, ToastType::MuteSound, false, true, 2.5f);
    EXPECT_EQ(message->text(), "second");
    // Directly after the call elapsedTime holds the full new duration, with nothing left over from
    // the first toast.
    EXPECT_FLOAT_EQ(toast->elapsedTime, 2.5f);
    Run(2.3f);  // past the first toast's 3 s, before the second's 2.5 s
    EXPECT_TRUE(toast->isShow);
    // Now 2.7 s after the second call, so its 2.5 s are used up.
    Run(0.4f);
    EXPECT_FALSE(toast->isShow);
    EXPECT_TRUE(otherWorkDone);
    // isShow falls as soon as hiding begins; the object is switched off later, so extra time is
    // needed before checking it.
    Run(1.5f);
    EXPECT_FALSE(toast->gameObject()->activeSelf());

    // Without auto-hide it stays.
    toast->Toast("stays", true, ToastType::MuteSound, false, false, 1);
    Run(4);
    EXPECT_TRUE(toast->isShow);
}

TEST_F(ToastFixture, EachTypeHasItsSoundColourAndBlocker) {
    struct Case {
        ToastType type;
        bool positive, blockTouch;
        int notice, error, vibrate;
    };
    for (Case c : {Case{ToastType::Notice, true, false, 1, 0, 0}, Case{ToastType::Error, false, true, 0, 1, 1},
                   Case{ToastType::MuteSound, true, true, 0, 0, 0}}) {
        SCOPED_TRACE(ToString(c.type));
        vibrations.clear();
        // Counts are compared with these starting values, so players still present from earlier do
        // not matter.
        int notice0 = Played("notice"), error0 = Played("error");
        toast->Toast("message", c.positive, c.type, c.blockTouch, true, 3);
        EXPECT_EQ(blocker->activeSelf(), c.blockTouch);
        EXPECT_EQ(background->color, c.positive ? toast->colorPositve : toast->colorNegative);
        EXPECT_EQ(Played("notice") + Played("error"), notice0 + error0);  // sounds wait for the show
        Run(0.5f);
        EXPECT_EQ(Played("notice") - notice0, c.notice);
        EXPECT_EQ(Played("error") - error0, c.error);
        // Only the error toast vibrates, once for 200 ms; the other two must leave the list empty.
        EXPECT_EQ(vibrations, c.vibrate ? std::vector<int>{200} : std::vector<int>{});
        Run(1.2f);  // the one-shot players are gone before the next case counts
    }
}

TEST_F(WidgetFixture, CurrencyCountsToNewValuesAndSkipsTheValueShown) {
    auto* currency = Make("Currency")->AddComponent<UICurrency>();
    Text* gold = Make("Gold", currency->transform())->AddComponent<Text>();
    Text* diamond = Make("Diamond", currency->transform())->AddComponent<Text>();
    currency->goldValueText = gold;
    currency->diaMondVaueText = diamond;

    currency->UpdateGoldValue(1000);
    currency->UpdateDiamondValue(40);
    // The stored value jumps to the target at once, while the label is still counting up to it.
    EXPECT_EQ(currency->currentGold(), 1000);
    // Short enough to catch the count in between: the label must show neither 0 nor 1000 yet.
    Run(0.12f);
    int mid = std::stoi(gold->text());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1000);
    Run(0.5f);
    EXPECT_EQ(gold->text(), "1000");
    EXPECT_EQ(diamond->text(), "40");

    // The value already shown starts no count.
    Run(1);
    // Any count would overwrite this text. It survives because the new value is compared with the
    // stored 1000, not with what the label says.
    gold->SetText("marker");
    currency->UpdateGoldValue(1000);
    Run(0.5f);
    EXPECT_EQ(gold->text(), "marker");

    currency->ResetValue();
    // The reset also counts the labels down, so they need time before they read 0.
    Run(0.6f);
    EXPECT_EQ(gold->text(), "0");
    EXPECT_EQ(diamond->text(), "0");
    EXPECT_EQ(currency->currentGold(), 0);
    EXPECT_EQ(currency->currentDiamond(), 0);
}

} // namespace
