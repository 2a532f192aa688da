#pragma once
// The steering choice on the settings screen: Left, Right or Tilt, stepped with two arrow
// buttons that stop at the ends (each arrow's picture, the button's first child, hides
// there). Exactly the picture of the stored choice is shown. The choice lives in the game
// record and reaches the save file with the next save. Main thread only.
#include "engine/core/Component.h"
#include "foundation/data/ControlVihecle.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

class ControlManager : public engine::Component {
public:
    // -- scene data ---------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> listOptision;  // one per control, in ControlVihecle order
    engine::Ref<engine::Button> btnNext, btnPrev;

    // The stored choice (Right without a data hub); writing a new one stores it.
    ControlVihecle controlVihecle() const;
    void SetControlVihecle(ControlVihecle value);

    void PreFunc();
    void NextFunc();

    void Start() override;
    void OnEnable() override;

private:
    void Refresh(int value);
};
