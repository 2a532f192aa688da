#pragma once
// Pointer and keyboard events for the UI. Once per frame, before Update (so it also runs
// at time scale 0), the event system lays out the canvases, raycasts every pointer
// (touches, with the mouse's left button as one of them, plus the mouse hovering) and
// sends the events below to the first object up the hierarchy from the hit that handles
// them. The rules:
//  - Down goes to the handler above the hit; Up always goes back to that same object,
//    wherever the pointer is lifted, also when the touch is cancelled (focus loss cancels
//    every touch); Click follows only when the pointer is lifted over the object that got
//    the Down and the touch was not cancelled or turned into a drag.
//  - A drag starts once the pointer moves dragThreshold pixels from where it went down
//    with a drag handler above the hit; it takes the press away from the pressed object
//    (Up sent, no Click).
//  - Enter and Exit follow the topmost hit; a lifted touch exits everything.
//  - Pressing selects the first selectable handler above the hit (or clears the
//    selection); the selected object gets typed text and Return (submit).
// Raycasts hit graphics with raycastTarget on overlay and camera canvases, topmost
// first, honouring canvas groups (blocksRaycasts) and masks. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int depth = 0;  // draw order inside its canvas; higher is on top
    Vector2 screenPosition{0.0f};
    bool valid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = -1;  // a touch's fingerId; -1 for the hovering mouse
    Vector2 position{0.0f};       // screen pixels, origin bottom-left
    Vector2 delta{0.0f};          // since the last frame
    Vector2 pressPosition{0.0f};
    Ref<GameObject> pointerEnter;  // topmost object under the pointer
    Ref<GameObject> pointerPress;  // the object that took the Down
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    std::vector<Ref<GameObject>> hovered;  // pointerEnter and its parents that got Enter
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
    float clickTime = 0;  // unscaled time of the last click
    bool used = false;
    void Use() { used = true; }
};

// Handlers: a component implements the ones it needs.
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&, Vector2 scrollDelta) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit() = 0; };
// Typed text for the selected object (UTF-8).
struct ITextInputHandler { virtual ~ITextInputHandler() = default; virtual void OnTextInput(std::string_view utf8) = 0; };

class EventSystem : public Component {
public:
    float dragThreshold = 10;   // pixels
    bool sendNavigationEvents = true;  // Return submits the selected object

    EventSystem() = default;
    EventSystem(const EventSystem& o) : Component(o), dragThreshold(o.dragThreshold), sendNavigationEvents(o.sendNavigationEvents) {}
    ~EventSystem() override;

    // The event system taking part now (the last one enabled), or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Is this pointer (a touch's fingerId, or -1 for the mouse) over a UI object now?
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Is any touch or the mouse over a UI object now?
    bool IsAnyPointerOverGameObject() const;
    // The pointer's state (null for a pointer not seen).
    const PointerEventData* GetPointer(int pointerId) const;

    // Every hit at a screen point, topmost first (runs the layout first).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // Is there any UI under this screen point?
    static bool IsPointerOverUI(Vector2 screenPosition);

    // Text typed on the keyboard (SDL text input), sent to the selected object.
    static void ProcessTextInput(std::string_view utf8);
    // Mouse wheel steps (x right, y up), sent with the next Process to the scroll
    // handler under the mouse.
    static void ProcessScroll(Vector2 delta);

    // One frame of pointer and key processing; the UI system's input hook calls it.
    void Process();

protected:
    void OnParticipationChanged(bool participating) override;
    void OnDisable() override;

private:
    void ProcessTouch(int id, Vector2 pos, int phase);
    void ProcessHover(Vector2 pos);
    void EnterExit(PointerEventData& p, GameObject* target);
    void Press(PointerEventData& p);
    void Release(PointerEventData& p, bool canceled);
    void Drag(PointerEventData& p);
    void ReleaseAll();

    Ref<GameObject> selected_;
    std::unordered_map<int, PointerEventData> pointers_;
    bool hoverSeen_ = false;
    Vector2 lastMouse_{-1.0f};
};

// Sends an event to the first object from `go` upwards with an enabled handler of type T
// on it (every such component on that object); returns that object, or null.
template <typename T>
GameObject* GetEventHandler(GameObject* go);

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
template <typename T>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* o = go; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (c && c->enabled() && dynamic_cast<T*>(c.get())) return o;
    }
    return nullptr;
}

template <typename T, typename Fn>
bool ExecuteOn(GameObject* go, Fn fn) {
    if (!go) return false;
    bool any = false;
    // Copied: a handler may add or remove components.
    std::vector<Ref<Component>> handlers;
    for (auto& c : go->components())
        if (c && c->enabled() && dynamic_cast<T*>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) {
            fn(*dynamic_cast<T*>(c));
            any = true;
        }
    return any;
}
} // namespace engine
