#pragma once
// The loading screen on the persistent canvas: a filled bar that runs to a goal in game
// time, a tip line that changes every few seconds, a background picture that changes
// with every ordinary loading, and the versus layout of Dual and Event races (records,
// stakes, distance, both cars, names and flags, and the opponent search that FakePvp ends).
//
// The start-up bar is special: while it runs, the ads layer's splash-slot counter is
// watched, and once both slots have answered the start-up ends at once. StartGame acts
// only while isLoading is set, so the start-up ends exactly once, whichever of the ad
// check and the bar's own completion comes first (or both). The screen created last is
// Instance(). Every part may be missing; a missing part is skipped. Main thread only.
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "foundation/data/ModeOption.h"
#include "foundation/ui/popupBase.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine
namespace Pelko {
class AdsController;
}
class DataManager;
class GameManager;

class UILoading : public popupBase {
public:
    static constexpr const char* kNoTip = "Loading... please wait!";

    // The one created last. A screen built hidden has not woken yet, so until it has
    // been shown once it is looked up among the inactive objects.
    static UILoading* Instance();
    // A random tip of the loading screen, or kNoTip without a screen or tips.
    static std::string TipTrick();
    // The stake both sides of a duel show: 500 for duel levels 1 to 3, 1000 for 4 to 6...
    static int DualStake(int dualLevel);

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::Image> imageFill;
    engine::Ref<engine::Image> imageBackground;
    std::vector<engine::SpritePtr> sprites;  // backgrounds of ordinary loadings, in turn
    engine::Ref<engine::Text> status;        // the tip line
    std::vector<std::string> tipTricks;
    engine::Ref<Pelko::AdsController> adsController;  // found when unset
    engine::Ref<GameManager> gameManager;             // found when unset
    engine::Ref<DataManager> dataManager;             // found when unset

    int indexSprite = 0;        // next background in sprites
    float statusLoop = 3;       // s between tip changes
    float timeCountStatus = 0;  // s since the last tip change
    bool isLoading = true;      // the bar is running towards its goal
    bool useLoadingEvent = false;

    // The versus layout.
    engine::SpritePtr eventBg;
    engine::Ref<engine::GameObject> eventLoadingObject;
    engine::Ref<engine::Image> playerImage;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Image> playerFlag;
    engine::Ref<engine::GameObject> playerInfor;
    engine::Ref<engine::Text> playerWinLose;
    engine::Ref<engine::Text> playerBet;
    engine::Ref<engine::GameObject> aiInfor;
    engine::Ref<engine::Text> aiWinLose;
    engine::Ref<engine::Text> aiBet;
    engine::Ref<engine::GameObject> aiObject;  // the opponent card, hidden while searching
    engine::Ref<engine::Image> aIplayerImage;
    engine::Ref<engine::Text> aIplayerName;
    engine::Ref<engine::Image> aIplayerFlag;
    engine::Ref<engine::GameObject> fakeLoading;  // the opponent search
    engine::Ref<engine::Transform> roteObj;       // its spinner
    engine::Ref<engine::Text> distanceText;

    void Awake() override;
    void OnDestroy() override;

    // Opens the screen and, once it is in, runs the bar: from 0 to `amount` in
    // `_duration` s, or in start-up mode on from where it is to 1 (then the start-up ends).
    void ShowLoading(std::function<void()> onDone, float _duration, float amount, const std::string& status,
                     bool _isStartGame);
    void SetProcess(std::function<void()> onDone, float _duration, float amount, const std::string& status);
    void SetProcessStartGame(std::function<void()> onDone, float _duration, const std::string& status);
    // The first start-up stage: from 0 to a quarter in 6 s while the data loads.
    void InitGame();
    // Ends the start-up once: the opening ad when configured, the bar to full in 0.5 s,
    // then the first-run choices (GameManager::StartUIStup) and the screen closes.
    void StartGame();
    void HideLoading();
    void UseLoadingEvent(bool _isUse, ModeOption _mode);
    // Ends the opponent search: the opponent's card shows.
    void FakePvp();

private:
    void StopBar();
    // What every bar run starts with: the tip count, the flag, a fresh tip, no old bar.
    void BeginBar(const std::string& text);
    // Runs the bar to `amount` in `duration` s; without a bar image the time still passes.
    engine::Tween RunBar(float amount, float duration);
    void ShowTip(const std::string& text);
    void UpdateTip();
    void CheckAds();
    void NextBackground();
    void FillDual(DataManager* dm);
    void FillEvent(DataManager* dm);
    void StartSpinner();
    void StopSpinner();
    DataManager* Hub() const;
    GameManager* Game() const;
    Pelko::AdsController* Ads() const;

    engine::Tween bar_;
    engine::Tween spinner_;
    float barValue_ = 0;  // the bar's value when there is no bar image
    unsigned showSerial_ = 0;
    static inline engine::Ref<UILoading> instance_;
};
