#pragma once
// A small state player for UI and scene objects: named states, each an optional motion
// (a function of the time since the state began) with a length and a loop flag. Play
// switches state at once and runs the motion from 0; the current state is what other
// code reads (a HUD timer's "Default" / "Warning", a camera rig's shot). States come
// from code (scene factories). On enable the default state plays again (the first
// added, unless defaultState names another). Runs in game time unless
// updateMode is Unscaled. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    enum class UpdateMode { Normal, Unscaled };
    // time: seconds since the state began (wrapped when the state loops).
    using Motion = std::function<void(Animator& self, float time)>;

    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.0f;
    std::string defaultState;
    Event<const std::string&> onStateChanged;

    void AddState(std::string name, Motion motion = {}, float length = 0, bool loop = true);
    bool HasState(std::string_view name) const;

    // False (and a warning) for a state that does not exist.
    bool Play(std::string_view state);
    const std::string& currentStateName() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    float stateTime() const { return time_; }
    // 0..1 through the state (loops count on: 2.5 = halfway through the third pass).
    float normalizedTime() const;

    void OnEnable() override;
    void Update() override;

private:
    // A motion is held by pointer so the frame can run it without copying it (a copy of
    // a function with captures is a heap block a frame) and it still outlives being
    // replaced or having states added while it runs. A copied animator copies its motions.
    struct MotionBox {
        std::shared_ptr<const Motion> fn;
        MotionBox() = default;
        explicit MotionBox(Motion m) : fn(m ? std::make_shared<const Motion>(std::move(m)) : nullptr) {}
        MotionBox(const MotionBox& o) : fn(o.fn ? std::make_shared<const Motion>(*o.fn) : nullptr) {}
        MotionBox& operator=(const MotionBox& o) {
            if (this != &o) fn = o.fn ? std::make_shared<const Motion>(*o.fn) : nullptr;
            return *this;
        }
        MotionBox(MotionBox&&) noexcept = default;
        MotionBox& operator=(MotionBox&&) noexcept = default;
    };
    struct State {
        std::string name;
        MotionBox motion;
        float length = 0;
        bool loop = true;
    };
    const State* Find(std::string_view name) const;
    void Apply();

    std::vector<State> states_;
    std::string current_;
    float time_ = 0;
};

} // namespace engine
