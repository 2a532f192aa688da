/*
 * Tests how UIManager places and switches full screens on a 1920 x 1080 canvas. Screens are
 * created hidden under the canvas, the start-up sequence registers them by state in gameStatesUI,
 * and SetUIActive then moves between them while lastStateActive and previousState record the path.
 * The remaining tests cover a second manager and popups that are absent, where calls must leave
 * the state untouched.
 */
#include "foundation/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/popupBase.h"
#include "garage/pupGarage.h"
#include "race/core/pupIngame.h"
#include "screens/UISelectLevel.h"
#include "screens/pupComplete.h"
#include "screens/pupFail.h"
#include "screens/pupSetting.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Canvas1080 : ::testing::Test {
    Engine engine;
    UIManager* ui = nullptr;

    void SetUp() override {
        // A fixed size makes the expected positions independent of the machine: measured from the
        // centre, the edges lie at 960 and 540 units.
        Canvas::SetScreenSizeOverride({1920, 1080});
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        ui = root->AddComponent<UIManager>();
        // The position test asks for coordinates before any frame has run, so the layout is forced
        // here.
        Canvas::ForceUpdateCanvases();
    }
    // The override is static and would otherwise carry over into tests that run later in the same
    // process.
    void TearDown() override { Canvas::SetScreenSizeOverride({0, 0}); }

    // Builds a screen of type T that fills the canvas. The component is added while its object is
    // active, and the object is switched off afterwards, so a screen starts hidden unless a test
    // activates it.
    template <typename T>
    T* Screen(const char* name) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, ui->transform());
        RectTransform::Of(go->transform())->Stretch();
        auto* s = go->AddComponent<T>();
        go->SetActive(false);
        return s;
    }
    // Both conditions matter: the object can still be active while a screen is on its way out, and
    // isShow alone says nothing about the object.
    bool Shown(popupBase* p) { return p->gameObject()->activeSelf() && p->isShow; }
};

TEST_F(Canvas1080, GetPosByPlacesJustOutsideEachEdgeForAnyPivot) {
    RectTransform* rt = RectTransform::Of(GameObject::CreateWith<RectTransform>("r", ui->transform())->transform());
    rt->SetSizeDelta({400, 200});
    struct Case {
        MoveDirection dir;
        Vector2 pivot, expected;
    } cases[] = {
        {MoveDirection::TopScreenEdge, {0.5f, 0.5f}, {0, 540 + 100}},
        {MoveDirection::TopScreenEdge, {0.5f, 0.0f}, {0, 540}},
        {MoveDirection::BottomScreenEdge, {0.5f, 1.0f}, {0, -(540 + 200)}},
        {MoveDirection::BottomScreenEdge, {0.5f, 0.5f}, {0, -(540 + 100)}},
        {MoveDirection::RightScreenEdge, {0.0f, 0.5f}, {960, 0}},
        {MoveDirection::RightScreenEdge, {1.0f, 0.5f}, {960 + 400, 0}},
        {MoveDirection::LeftScreenEdge, {0.5f, 0.5f}, {-(960 + 200), 0}},
        {MoveDirection::ParentPosition, {0.5f, 0.5f}, {0, 0}},
    };
    // The offset depends on the pivot. For the top edge, y is 540 plus the height times pivot.y:
    // 540 + 200 * 0.5 = 640 for a centred pivot, and 540 for a pivot at the bottom. For the right
    // edge, x is 960 plus 400 * pivot.x, giving 960 or 1360.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.dir)) + " pivot " + std::to_string(c.pivot.x) + "," +
                     std::to_string(c.pivot.y));
        rt->SetPivot(c.pivot);
        Vector2 p = UIManager::GetPosBy(rt, c.dir);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }

    LogCapture log;
    // The value 9 matches no direction. It and the null rect below both yield the zero vector,
    // each with its own log message, so a caller gets a usable position instead of a crash.
    EXPECT_EQ(UIManager::GetPosBy(rt, static_cast<MoveDirection>(9)), Vector2(0.0f));
    EXPECT_TRUE(log.Contains("[UIManager] This should not happen! DoMoveIn in UIAnimator went to the default setting!"));
    EXPECT_EQ(UIManager::GetPosBy(nullptr, MoveDirection::TopScreenEdge), Vector2(0.0f));
    EXPECT_TRUE(log.Contains("[UIManager] GetPosition: "));
}

TEST_F(Canvas1080, SetUIActiveKeepsExactlyOneFullScreen) {
    ui->Garage = Screen<pupGarage>("Garage");
    ui->Ingame = Screen<pupIngame>("Ingame");
    ui->Complete = Screen<pupComplete>("Complete");
    ui->selectLevel = Screen<UISelectLevel>("SelectLevel");
    // Lose, Setting, Event and EventResult have no screen: switching to them shows nothing.
    engine.RunFrame(0.016f);
    // The sequence has to finish before the first switch, as it fills the table that maps states
    // to screens.
    auto start = ui->StartSequence(ui->OnStartGame(nullptr, nullptr));
    engine.RunSeconds(1.2f);
    EXPECT_TRUE(start.IsDone());
    // Four screens exist, yet eight states are registered: the four without a screen have entries
    // too.
    EXPECT_EQ(ui->gameStatesUI.size(), 8u);
    for (popupBase* s : {(popupBase*)ui->Garage.get(), (popupBase*)ui->Ingame.get(), (popupBase*)ui->Complete.get()})
        EXPECT_FALSE(s->gameObject()->activeSelf());

    ui->SetUIActive(UIGameState::NONE);
    EXPECT_EQ(ui->lastStateActive, UIGameState::NONE);

    ui->SetUIActive(UIGameState::Garage);
    // Nothing has to leave first, so half a second is enough here. Switches that also hide a
    // screen get 1.1 s below.
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(Shown(ui->Garage.get()));
    EXPECT_EQ(ui->previousState, UIGameState::NONE);

    ui->SetUIActive(UIGameState::Garage);  // already active: no hide, no new entry
    EXPECT_TRUE(ui->Garage->isShow);
    // Read without running a frame: a repeated request must not put the screen back at an
    // off-screen starting point.
    EXPECT_EQ(RectTransform::Of(ui->Garage->transform())->anchoredPosition(), Vector2(0.0f));

    ui->SetUIActive(UIGameState::Ingame);
    engine.RunSeconds(1.1f);
    EXPECT_TRUE(Shown(ui->Ingame.get()));
    EXPECT_FALSE(ui->Garage->gameObject()->activeSelf());
    EXPECT_EQ(ui->previousState, UIGameState::Garage);
    EXPECT_EQ(ui->lastStateActive, UIGameState::Ingame);

    ui->SetUIActive(UIGameState::Lose);  // no lose screen on this canvas
    // The state advances even though nothing can be shown, and the next switch therefore records
    // Lose, not Ingame, as its predecessor.
    EXPECT_EQ(ui->lastStateActive, UIGameState::Lose);
    EXPECT_EQ(ui->previousState, UIGameState::Ingame);
    ui->SetUIActive(UIGameState::Complete);
    engine.RunSeconds(1.1f);
    EXPECT_TRUE(Shown(ui->Complete.get()));
    EXPECT_EQ(ui->previousState, UIGameState::Lose);

    // The loading screen takes over: the next switch hides nothing and keeps previousState.
    ui->ShowLoading(nullptr, 1, 1, false);
    // The state drops to NONE at once, while Complete is given 1.1 s to disappear.
    EXPECT_EQ(ui->lastStateActive, UIGameState::NONE);
    engine.RunSeconds(1.1f);
    EXPECT_FALSE(ui->Complete->gameObject()->activeSelf());
    ui->SetUIActive(UIGameState::SelectLevel);
    EXPECT_EQ(ui->previousState, UIGameState::Lose);
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(Shown(ui->selectLevel.get()));
}

TEST_F(Canvas1080, StartUpFindsScreensTheCanvasLeftOutAndHidesThem) {
    auto* garage = Screen<pupGarage>("Garage");
    auto* fail = Screen<pupFail>("Fail");
    auto* settings = Screen<pupSetting>("Settings");
    // Left active on purpose, so that the start-up has something to hide. None of the three
    // screens is assigned to a field of ui, which forces the lookup.
    garage->gameObject()->SetActive(true);
    engine.RunFrame(0.016f);
    ui->StartSequence(ui->OnStartGame(nullptr, nullptr));
    engine.RunSeconds(1.2f);
    EXPECT_EQ(ui->gameStatesUI[UIGameState::Garage].get(), garage);
    EXPECT_EQ(ui->gameStatesUI[UIGameState::Lose].get(), fail);
    EXPECT_EQ(ui->gameStatesUI[UIGameState::Setting].get(), settings);
    EXPECT_FALSE(garage->gameObject()->activeSelf());

    ui->ShowSetting(true);
    EXPECT_TRUE(settings->inGame);
    EXPECT_EQ(ui->lastStateActive, UIGameState::Setting);
    EXPECT_FALSE(ui->isRace());
}

TEST_F(Canvas1080, ASecondManagerLeavesTheFirstInPlace) {
    GameObject* other = GameObject::CreateWith<RectTransform>("Canvas2");
    other->AddComponent<UIManager>();
    // Tracks the whole second canvas object, which goes together with its manager within one
    // frame.
    Ref<GameObject> second(other);
    engine.RunFrame(0.016f);
    EXPECT_FALSE(second);
    EXPECT_EQ(UIManager::Instance(), ui);
}

TEST_F(Canvas1080, PopupOperationsWithoutTheirPopupDoNothing) {
    LogCapture log;
    int hidden = 0;
    // The callbacks are meant for the moment a popup closes. With no popup they are dropped rather
    // than called at once, so hidden stays 0.
    ui->ShowRate([&] { ++hidden; });
    ui->ShowSpinPopup([&] { ++hidden; });
    ui->ShowEventPopup();
    ui->ShowUpgradeTut();
    ui->BoomAnim(nullptr);
    ui->ShowWinParticle(true);
    engine.RunSeconds(0.5f);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(ui->lastStateActive, UIGameState::NONE);
    EXPECT_EQ(log.Count("[UIManager] no pupRate"), 1u);
    ui->ShowRate(nullptr);
    EXPECT_EQ(log.Count("[UIManager] no pupRate"), 1u);  // reported once
}

} // namespace
