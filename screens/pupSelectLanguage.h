#pragma once
// The first-run language popup: one button per language of LanguageData. A tap picks a
// language and stops the countdown; TimeDelayDone seconds later Save appears, which
// stores that the question was answered and switches the text language. Untouched, the
// popup closes after TimeAutoClose seconds without storing anything, so it comes back
// at the next start. Taps before the popup has finished sliding in are ignored. While it
// is up it shows the Mrec_Open medium rectangle. Main thread only.
#include "engine/render/Sprite.h"
#include "foundation/ui/popupBase.h"
#include "screens/LanguageData.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class pupSelectLanguage : public popupBase {
public:
    // -- scene data -------------------------------------------------------------------
    engine::Ref<engine::Transform> Languages;
    engine::SpritePtr bgNormal, bgSelect;
    // Button template: its own image is the background, child 0 the flag, child 1 the name.
    engine::Ref<engine::GameObject> LanguagePrefab;
    LanguageData language;
    std::map<std::string, engine::SpritePtr> thumbs;  // flag pictures by LanguageModel::thumb
    engine::Ref<engine::Text> txtAutoClose;
    engine::Ref<engine::GameObject> saveBtn;

    // -- state ------------------------------------------------------------------------
    int currentLanguage = 0;
    bool choose = false;     // chosen, or the countdown ended: the countdown stops
    float currentTime = 0;   // s left

    float TimeAutoClose() const;
    float TimeDelayDone() const;

    void OnSelectLanguage(int _lang);
    void OnSaveLanguage();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

protected:
    void _OnShowCompleted() override;
    void _OnHideStart() override;

private:
    void BuildButtons();
    bool built_ = false;
    bool ready_ = false;    // the show has completed and no hide has begun
    bool picked_ = false;   // a language was tapped during this show
    std::vector<engine::Ref<engine::Image>> buttons_;
};
