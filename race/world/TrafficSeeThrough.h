#pragma once
// Keeps the player's car in sight while it cannot be hit: while the player is immortal
// (the flicker after a revive, the crash before it) it drives through traffic, and a
// traffic car inside it or just behind it, between it and the chase camera, would hide
// it. Such cars are drawn see-through until they are clear of the player again, even
// when the immortality ends first, so none pops back solid around the player.
//
// Lives on the traffic manager's object and reads its lanes once per frame, after the
// cars have moved; it swaps the cars' materials for see-through copies (one per source
// material, so batching holds) and puts the originals back. Main thread only.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

class AIController;
class AIManager;
namespace engine {
class MeshRenderer;
}

class TrafficSeeThrough : public engine::Component {
public:
    static constexpr float kAlpha = 0.3f;        // how much of a see-through car is drawn
    static constexpr float kClearBehind = 7.0f;  // m behind the player's car that are kept clear
    static constexpr float kMargin = 0.3f;       // m around the player's car

    engine::Ref<AIManager> aiManager;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool IsSeeThrough(const AIController* car) const;
    // The box around the player's car (and the stretch behind it) that traffic must not hide.
    bool PlayerClearance(engine::Bounds& out) const;

private:
    struct Swapped {
        engine::Ref<AIController> car;
        std::vector<std::pair<engine::Ref<engine::MeshRenderer>, std::vector<engine::MaterialPtr>>> originals;
    };

    void Fade(AIController* car);
    void Restore(Swapped& s);
    engine::MaterialPtr SeeThrough(const engine::MaterialPtr& source);

    std::vector<Swapped> swapped_;
    std::map<engine::MaterialPtr, engine::MaterialPtr> copies_;
};
