#pragma once
// Base of everything the engine owns and the game references: game objects and their
// components. Every object carries an instance id and an alive token; Ref<T> reads the
// token, so a reference to a destroyed object reads empty instead of dangling.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
struct AliveToken {
    Object* object = nullptr;  // cleared when the object is really deleted
};
} // namespace detail

class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object: fresh id and token
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return instanceId_; }
    // True from Destroy() until the object is deleted at the end of the frame.
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

    const std::shared_ptr<detail::AliveToken>& aliveToken() const { return token_; }

protected:
    friend class Engine;
    bool markedForDestroy_ = false;

private:
    int instanceId_;
    std::shared_ptr<detail::AliveToken> token_;
};

} // namespace engine
