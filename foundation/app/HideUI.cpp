/*
 * Polls one key each frame and switches a group of graphics between drawn and hidden. Toggle
 * records every graphic it disables in hidden_, and the next call re-enables from that list alone,
 * with currentState deciding which half runs. The scene subscription, held from OnEnable to
 * OnDisable, prunes dead references between the two.
 */
#include "foundation/app/HideUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/DebugManager.h"

#include <algorithm>

using namespace engine;

void HideUI::Start() {
    debugManager = GetComponent<DebugManager>();
    if (!debugManager) debugManager = DebugManager::Instance();
}

void HideUI::OnEnable() {
    Ref<HideUI> self(this);
    sceneLoaded_ = SceneManager::sceneLoaded.Subscribe([self](Scene, LoadSceneMode) {
        if (HideUI* h = self.get()) h->ForgetDestroyed();
    });
}

void HideUI::OnDisable() {
    sceneLoaded_.Reset();
}

void HideUI::Update() {
    DebugManager* d = debugManager ? debugManager.get() : DebugManager::Instance();
    if (!d || !d->IsOn() || !Input::GetKeyDown(KeyCode::P)) return;
    Toggle();
}

void HideUI::Toggle() {
    Log::Info("Calling Hide UI");
    if (currentState) {
        auto hide = [this](Graphic* g) {
            if (!g->isActiveAndEnabled()) return;
            hidden_.emplace_back(g);
            // An object carrying two hidden graphics gets two entries in hidden_ but one in objs.
            if (std::none_of(objs.begin(), objs.end(), [g](const Ref<GameObject>& o) { return o.get() == g->gameObject(); }))
                objs.emplace_back(g->gameObject());
            // Disables the component and leaves its object active, so Update here still runs to
            // catch the next press.
            g->SetEnabled(false);
        };
        for (Image* i : GetComponentsInChildren<Image>()) hide(i);
        for (Text* t : GetComponentsInChildren<Text>()) hide(t);
        currentState = false;
    } else {
        for (auto& g : hidden_)
            if (Graphic* p = g.get()) p->SetEnabled(true);
        hidden_.clear();
        objs.clear();
        currentState = true;
    }
}

void HideUI::ForgetDestroyed() {
    std::erase_if(hidden_, [](const Ref<Graphic>& g) { return !g; });
    std::erase_if(objs, [](const Ref<GameObject>& o) { return !o; });
}
