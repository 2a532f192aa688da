#pragma once
// What a subsystem needs of the engine without the engine's header: the base the engine
// owns subsystems by, and the handle of a frame hook.
#include <memory>
#include <utility>

namespace engine {

class Engine;

// A frame hook's registration. Dropping the handle (or Remove) takes the hook out of the
// frame; once the engine has gone it does nothing. A copy is empty (a copied component
// registers hooks of its own); moves carry the registration.
class [[nodiscard]] HookHandle {
public:
    HookHandle() = default;
    HookHandle(HookHandle&& o) noexcept : engine_(std::move(o.engine_)), id_(std::exchange(o.id_, 0)) {}
    HookHandle& operator=(HookHandle&& o) noexcept;
    HookHandle(const HookHandle&) {}
    HookHandle& operator=(const HookHandle& o) {
        if (this != &o) Remove();
        return *this;
    }
    ~HookHandle() { Remove(); }

    void Remove();
    bool active() const { return id_ != 0 && !engine_.expired(); }

private:
    friend class Engine;
    HookHandle(std::weak_ptr<Engine*> engine, int id) : engine_(std::move(engine)), id_(id) {}
    std::weak_ptr<Engine*> engine_;
    int id_ = 0;
};

// A part of the runtime the engine owns (renderer, tweens, UI, audio, physics): made
// once per engine, looked up through it, and destroyed with it after its objects, the
// last made first.
class EngineSubsystem {
public:
    virtual ~EngineSubsystem() = default;
};

} // namespace engine
