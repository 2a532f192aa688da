#pragma once
// The graphics quality: one of four levels, chosen by the player on the settings screen
// or, on the first run, from the machine's memory (never Ultra automatically). A level is
// applied through the renderer's quality settings and kept in the preference
// "GraphicManager" (0..3), so it survives restarts; a saved value above 3 means Ultra.
// The level is process-wide (the static `quality`); the manager created last is
// instance() and carries the settings screen's label and step buttons. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/app/Quality.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class QualityManager : public engine::Component {
public:
    static constexpr const char* kPrefKey = "GraphicManager";

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::Text> status;
    engine::Ref<engine::GameObject> btnNext;
    engine::Ref<engine::GameObject> btnPrev;

    static inline Quality quality = Quality::Unknown;
    static inline engine::Event<int> OnQualityChanged;
    static QualityManager* instance() { return instance_.get(); }

    // The `Quality` property: reading gives the level, writing applies a new one.
    static Quality GetQuality() { return quality; }
    static void SetQuality(Quality value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The settings screen's buttons.
    void Next();
    void Prev();
    void Reset();
    void UpdateStatus();
    // The next button shows below Ultra, the previous one above Low.
    void ChangeBtn(int check);

    // The automatic choice for this machine, and the rule behind it (memory in MB).
    static Quality AutoCheckQuality();
    static Quality ChooseFor(bool android, int systemMemoryMB, int graphicsMemoryMB);

private:
    static inline engine::Ref<QualityManager> instance_;
};
