/*
 * Turns injector calls into closures handed to Input::Enqueue, so nothing changes at the moment of
 * the call; a closure runs one of Input's Apply functions once the next frame begins. Arguments
 * are captured by value because the caller's variables may be gone by then. The bool that some
 * Apply functions return is dropped, so a caller gets no direct word of a refusal.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/Input.h"

#include <string>

namespace engine {

void InputInjector::PressKey(KeyCode key) {
    Input::Enqueue([key] { Input::ApplyKey(key, true); });
}

void InputInjector::ReleaseKey(KeyCode key) {
    Input::Enqueue([key] { Input::ApplyKey(key, false); });
}

void InputInjector::SetMousePosition(Vector2 position) {
    Input::Enqueue([position] { Input::ApplyMousePosition(position); });
}

void InputInjector::PressMouseButton(int button) {
    Input::Enqueue([button] { Input::ApplyMouseButton(button, true); });
}

void InputInjector::ReleaseMouseButton(int button) {
    Input::Enqueue([button] { Input::ApplyMouseButton(button, false); });
}

void InputInjector::BeginTouch(int fingerId, Vector2 position) {
    Input::Enqueue([fingerId, position] { Input::ApplyTouchBegin(fingerId, position); });
}

void InputInjector::MoveTouch(int fingerId, Vector2 position) {
    Input::Enqueue([fingerId, position] { Input::ApplyTouchMove(fingerId, position); });
}

void InputInjector::EndTouch(int fingerId) {
    Input::Enqueue([fingerId] { Input::ApplyTouchEnd(fingerId, false); });
}

void InputInjector::CancelTouch(int fingerId) {
    Input::Enqueue([fingerId] { Input::ApplyTouchEnd(fingerId, true); });
}

void InputInjector::SetAcceleration(Vector3 g) {
    // The pointer refers to the closure's own copy of g, valid for the length of the call.
    Input::Enqueue([g] { Input::ApplyAcceleration(&g); });
}

void InputInjector::ClearAcceleration() {
    Input::Enqueue([] { Input::ApplyAcceleration(nullptr); });
}

void InputInjector::SetAxis(std::string_view name, float value) {
    // The view may point into a temporary, so the closure owns a string copy of the name.
    Input::Enqueue([n = std::string(name), value] { Input::ApplyAxis(n, value, false); });
}

void InputInjector::ClearAxis(std::string_view name) {
    Input::Enqueue([n = std::string(name)] { Input::ApplyAxis(n, 0.0f, true); });
}

void InputInjector::LoseFocus() {
    Input::Enqueue([] { Input::ApplyFocusLost(); });
}

} // namespace engine
