/*
 * Runs one progress bar through start-up and later loadings, and dresses the screen for a plain or
 * a versus loading. InitGame fills the first quarter; ShowLoading then opens the screen and hands
 * over to SetProcess or SetProcessStartGame. The bar's updates also drive the tip changes and, in
 * start-up, the ad check, so both stop with it. StartGame is the common end of the start-up and is
 * guarded by isLoading. UseLoadingEvent belongs before ShowLoading, which reads its flag to decide
 * whether the background moves on.
 */
#include "foundation/ui/UILoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "screens/PlayerHelper.h"
#include "services/ads/AdsController.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kInitGameAmount = 0.25f;
constexpr float kInitGameSeconds = 6.0f;
constexpr float kStartGameFill = 0.5f;  // s, the start-up bar's last stretch
constexpr int kSplashSlots = 2;
constexpr int kRecordJitter = 2;  // the opponent's record is the player's moved by up to this

void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->SetText(std::move(text));
}

// A picture among the resources; none (quietly) when the path is empty or not there, as
// most catalogue pictures are not authored yet.
SpritePtr LoadPicture(const std::string& path) {
    if (path.empty() || !Resources::Resolve(path, {".png", ".jpg"})) return nullptr;
    TexturePtr texture = Texture::LoadResource(path);
    return texture ? Sprite::Create(texture) : nullptr;
}

// When the picture cannot be loaded the image keeps the sprite it has.
void SetPicture(const Ref<Image>& image, const std::string& path) {
    if (Image* i = image.get())
        if (SpritePtr s = LoadPicture(path)) i->sprite = s;
}

int Jittered(int value) {
    // The floor keeps a small record from going negative: 1 win moved by -2 shows 0.
    return std::max(0, value + Random::Global().Range(-kRecordJitter, kRecordJitter + 1));
}

std::string RecordLine(int wins, int losses) { return Format("Win: {0}  Lose: {1}", wins, losses); }

// The length counts hundredths of a kilometre: 250 reads "Racing in 2.5 KM".
std::string DistanceLine(int length) { return Format("Racing in {0:0.0} KM", static_cast<float>(length) / 100.0f); }

} // namespace

UILoading* UILoading::Instance() {
    if (!instance_) {
        auto all = FindObjectsOfType<UILoading>(true);
        if (!all.empty()) instance_ = all.back();
    }
    return instance_.get();
}

void UILoading::Awake() {
    popupBase::Awake();
    instance_ = this;
}

void UILoading::OnDestroy() {
    StopBar();
    StopSpinner();
    // A newer screen may have taken the place already, and it must keep it.
    if (instance_.get() == this) instance_ = nullptr;
}

std::string UILoading::TipTrick() {
    UILoading* l = Instance();
    if (!l || l->tipTricks.empty()) return kNoTip;
    return *Random::Global().PickRandom(l->tipTricks);
}

// The integer division groups the levels by three, so it has to come before the multiplication.
// Level 7 gives 6 / 3 = 2, then 3000 / 2 = 1500; level 0 still gives 500, as -1 / 3 is 0.
int UILoading::DualStake(int dualLevel) { return ((dualLevel - 1) / 3 * 1000 + 1000) / 2; }

DataManager* UILoading::Hub() const { return dataManager ? dataManager.get() : DataManager::Instance(); }
GameManager* UILoading::Game() const { return gameManager ? gameManager.get() : GameManager::Instance(); }
Pelko::AdsController* UILoading::Ads() const {
    return adsController ? adsController.get() : Pelko::AdsController::instance();
}

// ---- the bar --------------------------------------------------------------------------

void UILoading::StopBar() {
    bar_.Kill();
    // Besides the bar's own handle, this ends tweens on the fill image that bar_ does not hold.
    if (Image* i = imageFill.get()) DOKill(i);
}

Tween UILoading::RunBar(float amount, float duration) {
    if (Image* i = imageFill.get()) return DOFillAmount(i, amount, duration);
    // Without an image the tween moves barValue_ instead, so the update and completion callbacks
    // that the loading depends on still come at the right time.
    Ref<UILoading> self(this);
    return Tween::To([self] { return self ? self->barValue_ : 0.0f; },
                     [self](float v) {
                         if (UILoading* l = self.get()) l->barValue_ = v;
                     },
                     amount, duration)
        .SetTarget(this);
}

void UILoading::ShowTip(const std::string& text) { SetText(status, text.empty() ? TipTrick() : text); }

void UILoading::UpdateTip() {
    // The versus layout hides the tip line, so its timer rests too.
    if (useLoadingEvent) return;
    timeCountStatus += Time::deltaTime();
    if (timeCountStatus >= statusLoop) {
        ShowTip({});
        timeCountStatus = 0;
    }
}

void UILoading::CheckAds() {
    UpdateTip();
    Pelko::AdsController* ads = Ads();
    // Called from the bar's own updates. StartGame clears isLoading, so a later check or the bar's
    // completion cannot end the start-up again.
    if (isLoading && ads && ads->adCount >= kSplashSlots) StartGame();
}

void UILoading::NextBackground() {
    // Scene data promises at least one background; with none the picture just stays.
    if (sprites.empty()) return;
    int n = static_cast<int>(sprites.size());
    // Keeps an index from scene data or other code inside the list: with 3 pictures, 7 becomes 2,
    // that picture is shown, and the next index wraps to 0.
    indexSprite = std::clamp(indexSprite, 0, n - 1);
    if (Image* bg = imageBackground.get()) bg->sprite = sprites[static_cast<size_t>(indexSprite)];
    indexSprite = (indexSprite + 1) % n;
}

void UILoading::ShowLoading(std::function<void()> onDone, float _duration, float amount, const std::string& text,
                            bool _isStartGame) {
    if (!useLoadingEvent) NextBackground();
    // The old bar stops now, not when the screen is in, so it cannot finish and call back during
    // the opening.
    StopAllSequences();
    StopBar();
    std::string tip = text.empty() ? TipTrick() : text;
    // Numbers the requests. If a second call comes while the screen is still opening, the first
    // one's callback finds 2 where it holds 1 and returns, and its onDone is dropped.
    unsigned serial = ++showSerial_;
    Ref<UILoading> self(this);
    // Only the latest request runs its bar when the screen is in.
    auto run = [self, serial, onDone = std::move(onDone), _duration, amount, tip, _isStartGame] {
        UILoading* l = self.get();
        if (!l || l->showSerial_ != serial) return;
        if (_isStartGame) {
            l->SetProcessStartGame(onDone, _duration, tip);
        } else {
            // Start-up mode skips this reset, so its bar carries on from the part InitGame has
            // filled.
            if (Image* i = l->imageFill.get()) i->SetFillAmount(0);
            l->barValue_ = 0;
            l->SetProcess(onDone, _duration, amount, tip);
        }
    };
    // A screen that is already up stays up (showing it again would fade it in anew).
    if (isShow && gameObject()->activeSelf()) run();
    else Show(nullptr, run);
}

void UILoading::BeginBar(const std::string& text) {
    timeCountStatus = 0;
    // Set before the bar runs, because CheckAds and StartGame do nothing while it is false.
    isLoading = true;
    StopAllSequences();
    StopBar();
    ShowTip(text);
}

void UILoading::SetProcess(std::function<void()> onDone, float _duration, float amount, const std::string& text) {
    BeginBar(text);
    Ref<UILoading> self(this);
    bar_ = RunBar(amount, _duration)
               .OnUpdate([self] {
                   if (UILoading* l = self.get()) l->UpdateTip();
               })
               .OnComplete([self, onDone = std::move(onDone)] {
                   Log::Info("[UILoading] bar complete");
                   // Cleared before onDone: a callback that starts another loading sets the flag
                   // again, and clearing it afterwards would wipe that out.
                   if (UILoading* l = self.get()) l->isLoading = false;
                   if (onDone) onDone();
               });
}

void UILoading::SetProcessStartGame(std::function<void()> onDone, float _duration, const std::string& text) {
    BeginBar(text);
    Ref<UILoading> self(this);
    bar_ = RunBar(1, _duration)
               .OnUpdate([self] {
                   if (UILoading* l = self.get()) l->CheckAds();
               })
               .OnComplete([self, onDone = std::move(onDone)] {
                   Log::Info("[UILoading] bar complete");
                   if (onDone) onDone();
                   // isLoading is still set here, so StartGame ends the start-up unless the
                   // ad check already has.
                   if (UILoading* l = self.get()) l->StartGame();
               });
}

void UILoading::InitGame() {
    if (!isShow) Show();
    // The start-up reads like every other loading: a tip under the bar from the start.
    if (!useLoadingEvent) ShowTip({});
    StopBar();
    if (Image* i = imageFill.get()) i->SetFillAmount(0);
    barValue_ = 0;
    // This run has no callbacks: the tip stays the same, and the bar waits at a quarter until
    // another call moves it on.
    bar_ = RunBar(kInitGameAmount, kInitGameSeconds);
}

void UILoading::StartGame() {
    if (!isLoading) return;
    // Cleared first, so a call that comes back here while the ad is being shown returns at once.
    isLoading = false;
    StopAllSequences();
    // The bar stopped here may be the one whose update or completion is making this call; the
    // short final run below replaces it.
    StopBar();
    DataManager* dm = Hub();
    if (dm && dm->_gameConfig.UseAdmobInterSplash)
        if (Pelko::AdsController* ads = Ads()) ads->ShowInterSplash(nullptr);
    Log::Info("[UILoading] start-up loading ends");
    Ref<UILoading> self(this);
    bar_ = RunBar(1, kStartGameFill).OnComplete([self] {
        UILoading* l = self.get();
        if (!l) return;
        if (GameManager* gm = l->Game()) gm->StartUIStup();
        // Looked up again, since the call before it may have destroyed the screen.
        if (UILoading* again = self.get()) again->HideLoading();
    });
}

void UILoading::HideLoading() {
    isLoading = false;
    StopAllSequences();
    StopBar();
    Hide();
    StopSpinner();
}

// ---- the versus layout ------------------------------------------------------------------

void UILoading::UseLoadingEvent(bool _isUse, ModeOption _mode) {
    useLoadingEvent = _isUse;
    SetActive(eventLoadingObject, _isUse);
    if (Text* t = status.get()) t->gameObject()->SetActive(!_isUse);
    // Going back to the plain layout needs just the switches above; the next ordinary ShowLoading
    // replaces the versus background.
    if (!_isUse) return;

    DataManager* dm = Hub();
    if (dm) {
        if (_mode == ModeOption::Dual) FillDual(dm);
        else if (_mode == ModeOption::Event) FillEvent(dm);
        SetText(playerName, dm->_gameData.eventPlayerName);
    }
    if (Image* bg = imageBackground.get(); bg && eventBg) bg->sprite = eventBg;
    // Flags not loaded (yet) leave the authored pictures.
    if (Image* flag = playerFlag.get(); flag && PlayerHelper::playerFlag) flag->sprite = PlayerHelper::playerFlag;
    if (GameManager* gm = Game()) {
        SetText(aIplayerName, gm->aiFakeInfor.aiPlayerName);
        if (Image* flag = aIplayerFlag.get(); flag && gm->aiFakeInfor.aiPlayerFlag) flag->sprite = gm->aiFakeInfor.aiPlayerFlag;
    }
    // The opponent stays hidden behind the search, although the name, flag and car are already
    // filled in, until FakePvp swaps the two.
    SetActive(aiObject, false);
    SetActive(fakeLoading, true);
    StartSpinner();
}

void UILoading::FillDual(DataManager* dm) {
    // Without a saved record the totals stay 0, so the player shows 0 and 0 and the opponent at
    // most 2 of each. Wins and losses are moved separately.
    UserPlayResult record;
    if (dm->levelResultDatas && dm->levelResultDatas->dualResult) record = *dm->levelResultDatas->dualResult;
    SetText(playerWinLose, RecordLine(record.totalWin, record.totalLose));
    SetText(aiWinLose, RecordLine(Jittered(record.totalWin), Jittered(record.totalLose)));
    std::string stake = std::to_string(DualStake(dm->_gameData.currentLevelDual));
    SetText(playerBet, stake);
    SetText(aiBet, stake);
    SetActive(playerInfor, true);
    SetActive(aiInfor, true);
    SetText(distanceText, DistanceLine(dm->currentLevelDual().length));
    if (CarModel* car = dm->CurrentCar()) SetPicture(playerImage, car->CarThumbFull);
    if (CarModel* rival = dm->currentAiCar) SetPicture(aIplayerImage, rival->CarThumbFull);
}

void UILoading::FillEvent(DataManager* dm) {
    // An earlier duel may have left these panels on, and an event has no records or stakes to put
    // in them.
    SetActive(playerInfor, false);
    SetActive(aiInfor, false);
    SetText(distanceText, DistanceLine(dm->currentLevelEvent().length));
    if (CarModel* car = dm->currentCarEvent()) SetPicture(playerImage, car->CarThumbFull);
    if (CarModel* rival = dm->currentAICarEvent) SetPicture(aIplayerImage, rival->CarThumbFull);
}

void UILoading::FakePvp() {
    SetActive(aiObject, true);
    StopSpinner();
    SetActive(fakeLoading, false);
}

void UILoading::StartSpinner() {
    // Ends the previous spin first, so calling this twice does not leave two tweens turning the
    // same object.
    StopSpinner();
    if (Transform* t = roteObj.get())
        spinner_ = DOLocalRotate(t, Vector3(0, 0, -360), 1, RotateMode::FastBeyond360)
                       .SetEase(Ease::Linear)
                       .SetLoops(-1, LoopType::Incremental);
}

void UILoading::StopSpinner() { spinner_.Kill(); }
