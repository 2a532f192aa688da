/*
 * Switches the developer menu and carries out its two commands. SetCount turns tap totals into
 * SetIsOn calls, and SetIsOn shows or hides both menu objects together. Start binds the buttons to
 * UnlockAll and OnAddGold, which change the data first and then have the garage, if there is one,
 * take it up.
 */
#include "foundation/app/DebugManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "foundation/app/VersionInfo.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIToast.h"
#include "garage/pupGarage.h"

using namespace engine;

void DebugManager::SetIsOn(bool value) {
    // isOn_ starts as true, so the first SetIsOn(false) passes this check and hides both menus; a
    // repeated value shows no second toast.
    if (value == isOn_) return;
    Log::Info(std::string("Debug Modse is ") + (value ? "True" : "False"));
    if (value)
        if (UIToast* t = UIToast::Instance()) t->Toast("Debug mode is ON", true, ToastType::Notice, false, true, 3);
    isOn_ = value;
    if (GameObject* g = ingameUI.get()) g->SetActive(value);
    if (GameObject* g = homeUI.get()) g->SetActive(value);
}

int DebugManager::Count() {
    DebugManager* d = Instance();
    return d ? d->count_ : 0;
}

void DebugManager::SetCount(int value) {
    DebugManager* d = Instance();
    if (!d) return;
    d->count_ = value;
    // Totals below ten leave the menu as it is, so putting the counter back to 0 does not close an
    // open menu.
    if (value == kTapsToOpen) {
        d->SetIsOn(true);
    } else if (value > kTapsToOpen) {
        d->count_ = 0;
        d->SetIsOn(false);
    }
}

void DebugManager::Start() {
    if (IsDuplicate()) return;
    if (versions.empty())
        for (VersionInfo* v : FindObjectsOfType<VersionInfo>(true)) versions.emplace_back(v);
    Ref<DebugManager> self(this);
    if (Button* b = unlockAll.get()) {
        // Clearing first keeps one press from granting twice.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (DebugManager* d = self.get()) d->UnlockAll();
        });
    }
    if (Button* b = addGold.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (DebugManager* d = self.get()) d->OnAddGold();
        });
    }
}

void DebugManager::UnlockAll() {
    if (DataManager* dm = DataManager::Instance()) dm->UnlockAll();
    if (pupGarage* g = pupGarage::instance()) g->StartSetup();
}

void DebugManager::OnAddGold() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    dm->OnGoldChange(kAddGold);
    dm->OnDiamondChange(kAddDiamond, true);
    if (pupGarage* g = pupGarage::instance()) g->UpdateCointUI();
}
