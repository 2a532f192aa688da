#include "screens/pupComplete.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"

void pupComplete::OnStartGame(DataManager*, UIManager*) {}

void pupComplete::Fill(const std::string& title, const std::string& line) {
    if (engine::Text* t = titleText.get()) t->SetText(title);
    if (engine::Text* t = resultText.get()) t->SetText(line);
}

void pupComplete::Pay(int gold, int diamond, bool nextLevel) {
    pending_ = Payment{gold, diamond, nextLevel, false, false};
}

void pupComplete::Claim() {
    if (!pending_) return;
    Payment p = *pending_;
    pending_.reset();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (p.dual) gm->SaveDataComleteDual(p.gold, p.diamond, p.nextLevel, p.crash);
    else gm->SaveDataComlete(p.gold, p.diamond, p.nextLevel);
    // No reward of its own yet, so a zero payment would not save the level advance.
    if (DataManager* dm = DataManager::Instance()) dm->Save();
}

void pupComplete::PrepareDataMission(float distance, float _timeRemain, float, int _level) {
    currentMode = ModeOption::Mission;
    Fill("MISSION COMPLETED!", "Level " + std::to_string(_level) + "   " + Helpers::FormatDistance(distance) +
                                   "   time left " + Helpers::FormatSecondsUI(_timeRemain));
    Pay(0, 0, true);
}

void pupComplete::PrepareCompleteChallenge(float distance, float _timeRemain, float, int _level, ChallangeType,
                                           int) {
    currentMode = ModeOption::Challenge;
    Fill("CHALLENGE COMPLETED!", "Level " + std::to_string(_level) + "   " + Helpers::FormatDistance(distance) +
                                     "   time " + Helpers::FormatSecondsUI(_timeRemain));
    Pay(0, 0, true);
}

void pupComplete::OnPrepareCompleteEndless(float distance, float, int gold, int diamond) {
    currentMode = ModeOption::Endless;
    Fill("ENDLESS COMPLETED!", Helpers::FormatDistance(distance) + "   gold " + std::to_string(gold));
    Pay(gold, diamond, false);
}

void pupComplete::OnPrepareCompleteSpeacialLevel(float distance, float, int gold, int diamond) {
    currentMode = ModeOption::Special;
    Fill("MISSION COMPLETED!", Helpers::FormatDistance(distance) + "   gold " + std::to_string(gold));
    Pay(gold, diamond, true);
}

void pupComplete::OnPrepareCompleteDual(bool _canWin, int _level, float distance, float, bool _isCrash) {
    currentMode = ModeOption::Dual;
    Fill(_canWin ? "DUAL COMPLETED!" : "DUAL FAIL!", "Level " + std::to_string(_level) + "   " +
                                                         Helpers::FormatDistance(distance));
    pending_ = Payment{0, 0, _canWin, true, _isCrash};
}

void pupComplete::OnNextClick() {
    Claim();
    if (GameManager* gm = GameManager::Instance()) gm->OnRestart(false);
}

void pupComplete::OnHomeClick() {
    Claim();
    if (GameManager* gm = GameManager::Instance()) gm->LoadCarGarage();
}
