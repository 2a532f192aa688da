/*
 * Keeps the version string and passes it on to the label's Text component when there is one.
 */
#include "foundation/app/VersionInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/app/DebugManager.h"

void VersionInfo::Awake() {
    if (!version) version = GetComponent<engine::Text>();
}

void VersionInfo::OnEnable() { DebugManager::SetCount(0); }

void VersionInfo::SetText(std::string value) {
    text_ = std::move(value);
    // Looked up again because SetText may run before Awake.
    if (!version) version = GetComponent<engine::Text>();
    if (engine::Text* t = version.get()) t->SetText(text_);
}
