#pragma once
// The race-complete screen. For now a stand-in: it shows the mode's result line and offers
// Next and Home; either pays, once, what the race handed in (the gold and diamonds
// collected in Endless and Special races; no reward formula yet) through the game manager
// with the level advance, and saves. The race-complete issue adds the reward counts, the
// x3 ad and the level panel.
#include "foundation/data/ChallangeType.h"
#include "foundation/data/ModeOption.h"
#include "foundation/ui/popupBase.h"

#include <optional>
#include <string>

namespace engine {
class Text;
}
class DataManager;
class UIManager;

class pupComplete : public popupBase {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> resultText;

    void OnStartGame(DataManager* dataManager, UIManager* uiManager);
    void PrepareDataMission(float distance, float _timeRemain, float _point, int _level);
    void PrepareCompleteChallenge(float distance, float _timeRemain, float _point, int _level,
                                  ChallangeType _challangeType, int _target);
    void OnPrepareCompleteEndless(float distance, float point, int gold, int diamond);
    void OnPrepareCompleteSpeacialLevel(float distance, float point, int gold, int diamond);
    void OnPrepareCompleteDual(bool _canWin, int _level, float distance, float _point, bool _isCrash);

    void OnNextClick();
    void OnHomeClick();

    ModeOption currentMode = ModeOption::Mission;

private:
    void Fill(const std::string& title, const std::string& line);
    struct Payment {
        int gold = 0, diamond = 0;
        bool nextLevel = false, dual = false, crash = false;
    };
    void Pay(int gold, int diamond, bool nextLevel);
    // Pays the prepared result through the game manager, at most once per result.
    void Claim();
    std::optional<Payment> pending_;
};
