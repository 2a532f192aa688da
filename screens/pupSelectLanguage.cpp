/*
 * Builds one button per language and runs a show through three gates. OnEnable resets the state,
 * _OnShowCompleted opens the popup to taps, and OnSelectLanguage stops the countdown that Update
 * runs and later reveals the button for OnSaveLanguage. One index serves both buttons_ and
 * listLanguage, so the two must keep the same order.
 */
#include "screens/pupSelectLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "screens/FirstRunTimes.h"
#include "sdk/localization/Localization.h"
#include "services/ads/AdsController.h"

#include <cmath>

using namespace engine;

float pupSelectLanguage::TimeAutoClose() const { return FirstRunTimes::AutoClose(); }
float pupSelectLanguage::TimeDelayDone() const { return FirstRunTimes::DelayDone(); }

void pupSelectLanguage::Awake() {
    popupBase::Awake();
    BuildButtons();
}

// Called from Awake and from each OnEnable. built_ keeps a second call from adding the buttons
// twice; without a prefab it stays false, so the next OnEnable tries again.
void pupSelectLanguage::BuildButtons() {
    GameObject* prefab = LanguagePrefab.get();
    if (built_ || !prefab) return;
    built_ = true;
    Ref<pupSelectLanguage> self(this);
    for (const LanguageModel& m : language.listLanguage) {
        GameObject* b = Instantiate(prefab, Languages ? Languages.get() : transform());
        b->SetActive(true);
        b->SetName("Language " + m.name);
        Image* bg = b->GetComponent<Image>();
        if (bg) bg->sprite = bgNormal;
        Transform* t = b->transform();
        if (t->childCount() > 0)
            if (Image* flag = t->GetChild(0)->GetComponent<Image>()) {
                auto it = thumbs.find(m.thumb);
                flag->sprite = it == thumbs.end() ? nullptr : it->second;
                // A language with no picture in thumbs hides its flag object instead of showing an
                // empty image.
                flag->gameObject()->SetActive(flag->sprite != nullptr);
            }
        if (t->childCount() > 1)
            if (Text* name = t->GetChild(1)->GetComponent<Text>()) name->SetText(m.name);
        if (Button* button = b->GetComponent<Button>()) {
            // IDs count from 1 in list order: ID 3 gives index 2, the third button and the third
            // list entry.
            int index = m.ID - 1;
            button->onClick.AddListener([self, index] {
                if (pupSelectLanguage* p = self.get()) p->OnSelectLanguage(index);
            });
        }
        // Added even when bg is null, so that positions in buttons_ still match the list.
        buttons_.emplace_back(bg);
    }
}

void pupSelectLanguage::OnEnable() {
    BuildButtons();
    ready_ = false;
    picked_ = false;
    currentTime = TimeAutoClose();
    if (GameObject* save = saveBtn.get()) save->SetActive(false);
    if (Text* t = txtAutoClose.get()) t->gameObject()->SetActive(true);
    for (auto& b : buttons_)
        if (Image* img = b.get()) img->sprite = bgNormal;
}

void pupSelectLanguage::_OnShowCompleted() {
    choose = false;
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowMrec(Pelko::MrecName::Mrec_Open, true);
    // Index 0, the first language, stands until a tap replaces it.
    currentLanguage = 0;
    ready_ = true;
}

void pupSelectLanguage::_OnHideStart() {
    ready_ = false;
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->HideMrec(Pelko::MrecName::Mrec_Open);
}

void pupSelectLanguage::Update() {
    if (choose) return;
    currentTime -= Time::deltaTime();
    if (currentTime > 0) {
        // Rounded down: 4.7 s left reads 4, and the last second reads 0.
        if (Text* t = txtAutoClose.get())
            t->SetText(sdk::Localization::Instance().Format(
                "language.autoclose", {std::to_string(static_cast<int>(std::floor(currentTime)))}));
        return;
    }
    // Nothing is stored: the question comes back at the next start.
    choose = true;
    // choose is set by now, so the following frames return early and do not call Hide again.
    Hide();
}

void pupSelectLanguage::OnSelectLanguage(int _lang) {
    if (!ready_) return;
    currentLanguage = _lang;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (Image* img = buttons_[i].get()) img->sprite = static_cast<int>(i) == _lang ? bgSelect : bgNormal;
    // Later taps still move the choice and the highlight, but only the first one of a show starts
    // the delay for Save.
    if (picked_) return;
    picked_ = true;
    float delay = TimeDelayDone();
    Ref<pupSelectLanguage> self(this);
    StartSequence(Seq([self, delay]() -> Sequence {
        co_await Wait(delay);
        // The popup or its button may be gone once the wait is over, so both are looked up again.
        if (pupSelectLanguage* p = self.get())
            if (GameObject* save = p->saveBtn.get()) save->SetActive(true);
    }));
    choose = true;
    if (Text* t = txtAutoClose.get()) t->gameObject()->SetActive(false);
}

void pupSelectLanguage::OnSaveLanguage() {
    if (!ready_) return;
    // Cleared first, so a second tap on Save does nothing.
    ready_ = false;
    if (DataManager* dm = DataManager::Instance()) {
        dm->_gameData.chooseLang = true;
        dm->Save();
    }
    const auto& list = language.listLanguage;
    // An empty list or an index outside it leaves the text language as it is, though the question
    // already counts as answered.
    if (currentLanguage >= 0 && currentLanguage < static_cast<int>(list.size())) {
        const std::string& name = list[static_cast<size_t>(currentLanguage)].name;
        auto& l10n = sdk::Localization::Instance();
        if (l10n.HasLanguage(name)) l10n.SetCurrentLanguage(name);
    }
    Hide();
}
