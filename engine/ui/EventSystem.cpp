/*
 * Turns each frame's touches, mouse position, wheel steps and Return key into handler calls on UI
 * objects. Process drives it: each touch is raycast and passed to Press, Drag or Release according
 * to its phase, then vanished touches are cancelled, and hover, scroll and submit follow. State
 * for each pointer lives in pointers_ between frames, which is how an Up finds the object that
 * took the Down. Typed text and wheel steps come in through static calls; text goes straight to
 * the selected object, while wheel steps wait for the next Process.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalker.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// In order of enabling; the last entry is the current one.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> v;
    return v;
}

bool HitLocal(const Graphic& g, Vector2 screen) {
    Vector2 local;
    return ScreenPointToLocalPoint(g.transform(), screen, local) && g.RaycastLocal(local);
}

constexpr float kDoubleClickTime = 0.3f;
// Sum of the wheel steps since the last Process that consumed them.
Vector2 g_pendingScroll{0.0f};

} // namespace

EventSystem* EventSystem::current() {
    auto& v = Systems();
    return v.empty() ? nullptr : v.back();
}

EventSystem::~EventSystem() {
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Enabling moves this system to the back of the list, which makes it current; when it leaves, the
// one enabled before it takes over again.
void EventSystem::OnParticipationChanged(bool on) {
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (on) {
        v.push_back(this);
        UiSystem::EnsureInstalled();
    }
}

// Pointers are let go as cancelled, so pressed objects still get their Up but no Click, and then
// the selection is cleared.
void EventSystem::OnDisable() {
    ReleaseAll();
    SetSelectedGameObject(nullptr);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::RootCanvases();
    // Canvases come lowest first, so they are walked backwards to put the topmost canvas's hits at
    // the front.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (c->renderMode == Canvas::RenderMode::WorldSpace) continue;
        std::vector<RaycastResult> mine;
        int depth = 0;
        WalkCanvas(c, [&](Graphic& g, const UiWalkState& st) {
            // Counted before the tests, so depth is the place in draw order and not among the
            // hits: if the second of three graphics is no raycast target, the others get 1 and 3.
            ++depth;
            if (!g.raycastTarget || st.raycastBlocked) return;
            if (st.clipped && !RectContains(st.clip, screen)) return;
            if (!HitLocal(g, screen)) return;
            mine.push_back({g.gameObject(), &g, c, depth, screen});
        });
        std::reverse(mine.begin(), mine.end());  // topmost first
        hits.insert(hits.end(), mine.begin(), mine.end());
    }
    return hits;
}

bool EventSystem::IsPointerOverUI(Vector2 screen) {
    // The hit tests read the rects, so the layout is brought up to date first.
    Canvas::ForceUpdateCanvases();
    return !RaycastAll(screen).empty();
}

// Answers from the state stored when the pointer was last processed, without a new raycast. The
// mouse has no entry, and so gives false, until it has first moved.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

bool EventSystem::IsAnyPointerOverGameObject() const {
    for (auto& [id, p] : pointers_)
        if (p.pointerEnter.get()) return true;
    return false;
}

// The result points into pointers_, so it must not be kept: the entry is erased when the touch
// ends.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    GameObject* old = selected_.get();
    // Set before the handlers run, so OnDeselect already sees the new selection. If that handler
    // selects something else, the check below skips the OnSelect that is now out of date.
    selected_ = go;
    if (old) ExecuteOn<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go && selected_.get() == go) ExecuteOn<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::ProcessTextInput(std::string_view utf8) {
    EventSystem* es = current();
    if (!es || utf8.empty()) return;
    if (GameObject* go = es->selected_.get())
        ExecuteOn<ITextInputHandler>(go, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::ProcessScroll(Vector2 delta) {
    // A single NaN or infinite step would spoil the whole sum.
    if (std::isfinite(delta.x) && std::isfinite(delta.y)) g_pendingScroll += delta;
}

// Moving from button A to button B in the same panel sends Exit to A and Enter to B; the panel is
// in both chains and gets neither.
void EventSystem::EnterExit(PointerEventData& p, GameObject* target) {
    // Exit what is no longer under the pointer (deepest first), then enter the new chain.
    std::vector<GameObject*> chain;
    for (GameObject* o = target; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
        chain.push_back(o);
    auto inChain = [&](GameObject* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
    auto old = p.hovered;
    p.hovered.clear();
    p.pointerEnter = target;
    for (auto& r : old) {
        GameObject* o = r.get();
        if (!o) continue;
        if (inChain(o)) {
            p.hovered.push_back(r);
            continue;
        }
        ExecuteOn<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    }
    // The chain was built from the target upwards, so going backwards sends Enter to the outermost
    // parent first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* o = *it;
        bool had = std::any_of(p.hovered.begin(), p.hovered.end(), [&](auto& r) { return r.get() == o; });
        if (had) continue;
        p.hovered.emplace_back(o);
        ExecuteOn<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
    }
}

void EventSystem::Press(PointerEventData& p) {
    GameObject* hit = p.pointerCurrentRaycast.gameObject;
    p.eligibleForClick = true;
    p.delta = Vector2(0.0f);
    p.dragging = false;
    p.used = false;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    // Selection moves before Down is sent, so a Down handler sees the new one. A press with no
    // select handler above the hit gives null and clears it.
    GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
    if (selectable != selected_.get()) SetSelectedGameObject(selectable);

    GameObject* down = GetEventHandler<IPointerDownHandler>(hit);
    if (down) ExecuteOn<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // An object that handles only Click still counts as pressed, otherwise Release would have
    // nothing to click.
    GameObject* pressed = down ? down : GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime();
    if (pressed && pressed == p.pointerPress.get() && now - p.clickTime < kDoubleClickTime) ++p.clickCount;
    else p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed;
    p.rawPointerPress = hit;
    // May differ from the pressed object, as with a button inside a draggable panel; Drag then
    // settles which one keeps the pointer.
    p.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Release(PointerEventData& p, bool canceled) {
    GameObject* pressed = p.pointerPress.get();
    if (pressed) ExecuteOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // Looked up from the hit at the lift point, so lifting over a button's label still finds the
    // button. The pressed object must itself be the first click handler found there.
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.gameObject);
    if (!canceled && pressed && pressed == clickTarget && p.eligibleForClick)
        ExecuteOn<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
        ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    p.pointerDrag = nullptr;
    EnterExit(p, nullptr);  // a lifted touch is over nothing
}

void EventSystem::Drag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.get();
    if (!drag) return;
    // Measured from the press point, not from the last frame: with a threshold of 10, going from
    // (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!p.dragging && Vec::Magnitude(p.position - p.pressPosition) >= dragThreshold) {
        ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    if (!p.dragging) return;
    if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != drag) {
        // The drag takes the press: the pressed object is let go without a click.
        ExecuteOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    // A finger resting during a drag has a zero delta and sends no OnDrag.
    if (p.delta != Vector2(0.0f)) ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::ProcessTouch(int id, Vector2 pos, int phaseValue) {
    auto phase = static_cast<TouchPhase>(phaseValue);
    auto [it, fresh] = pointers_.try_emplace(id);
    PointerEventData& p = it->second;
    p.pointerId = id;
    // A pointer seen for the first time has no earlier position to measure from.
    p.delta = fresh ? Vector2(0.0f) : pos - p.position;
    p.position = pos;
    auto hits = RaycastAll(pos);
    p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = p.pointerCurrentRaycast.gameObject;
    switch (phase) {
    case TouchPhase::Began:
        EnterExit(p, hit);
        Press(p);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        EnterExit(p, hit);
        Drag(p);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        Release(p, phase == TouchPhase::Canceled);
        pointers_.erase(id);
        break;
    }
}

void EventSystem::ProcessHover(Vector2 pos) {
    auto [it, fresh] = pointers_.try_emplace(-1);
    PointerEventData& p = it->second;
    p.pointerId = -1;
    p.delta = fresh ? Vector2(0.0f) : pos - p.position;
    p.position = pos;
    auto hits = RaycastAll(pos);
    p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    EnterExit(p, p.pointerCurrentRaycast.gameObject);
}

void EventSystem::ReleaseAll() {
    // Moved out first, so handlers called below find no live pointers and cannot disturb this
    // loop.
    auto all = std::move(pointers_);
    pointers_.clear();
    for (auto& [id, p] : all) {
        if (p.pointerPress.get() || p.dragging) Release(p, true);
        else EnterExit(p, nullptr);
    }
}

void EventSystem::Process() {
    if (!isActiveAndEnabled()) return;
    std::vector<int> live;
    for (const Touch& t : Input::touches()) {
        live.push_back(t.fingerId);
        ProcessTouch(t.fingerId, t.position, static_cast<int>(t.phase));
    }
    // A pointer that vanished without an end (input reset) is let go as cancelled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Negative ids are skipped because the hovering mouse, kept under -1, is never in the
        // touch list.
        if (it->first >= 0 && std::find(live.begin(), live.end(), it->first) == live.end()) {
            PointerEventData p = std::move(it->second);
            it = pointers_.erase(it);
            Release(p, true);
        } else {
            ++it;
        }
    }
    // The hovering mouse, once it has moved at all (headless runs never move it).
    Vector2 mouse(Input::mousePosition());
    if (!hoverSeen_) {
        // The first position seen is only the baseline: starting at (0, 0) sends nothing, and a
        // later (5, 3) turns hovering on for good.
        if (lastMouse_ == Vector2(-1.0f)) lastMouse_ = mouse;
        hoverSeen_ = mouse != lastMouse_;
    }
    if (hoverSeen_) ProcessHover(mouse);
    if (g_pendingScroll != Vector2(0.0f)) {
        Vector2 d = g_pendingScroll;
        // Cleared before the handler runs, so steps added meanwhile wait for the next frame. Steps
        // with no scroll handler under the mouse are dropped.
        g_pendingScroll = Vector2(0.0f);
        auto hits = RaycastAll(mouse);
        if (GameObject* h = GetEventHandler<IScrollHandler>(hits.empty() ? nullptr : hits.front().gameObject)) {
            PointerEventData p;
            p.position = mouse;
            ExecuteOn<IScrollHandler>(h, [&](IScrollHandler& s) { s.OnScroll(p, d); });
        }
    }

    // Comes after the pointers, so a press in this same frame has already moved the selection that
    // Return submits.
    if (sendNavigationEvents && Input::GetKeyDown(KeyCode::Return))
        if (GameObject* go = selected_.get()) ExecuteOn<ISubmitHandler>(go, [](ISubmitHandler& h) { h.OnSubmit(); });
}

} // namespace engine
