/*
 * Keeps one shared input state and answers key, mouse, touch, axis and tilt queries from it. SDL
 * events arrive through InputSdl::ProcessEvent, which hands pad and tilt events to their own
 * objects and turns most others into the same Apply calls that scripted input can use. A frame
 * must run in order: BeginFrame clears the one-frame edges and runs queued changes, events follow,
 * then EndEventProcessing ramps the key-driven axes from what is now held. Clearing after the
 * events would lose their edges.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/Gamepads.h"
#include "engine/input/InputSdl.h"
#include "engine/input/TiltSource.h"
#include "engine/input/TouchTracker.h"

#include <SDL2/SDL.h>
#include <bitset>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
constexpr int kMouseButtons = 3;

struct State {
    InputSettings settings;
    // keyDown and keyUp are edges that last until the next BeginFrame; keyHeld lasts until
    // release, focus loss or Reset.
    std::bitset<kKeyCount> keyHeld, keyDown, keyUp;
    bool mouseHeld[kMouseButtons] = {}, mouseDown[kMouseButtons] = {}, mouseUp[kMouseButtons] = {};
    Vector2 mouse{0.0f};
    int mouseTouchId = -1; // the touch the left button stands for while held
    TouchTracker touches;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers; // SDL finger -> our touch id
    Gamepads pads;
    TiltSource tilt;
    std::vector<float> smoothed;                 // per axis, the keys' ramped value
    std::vector<std::optional<float>> injected;  // per axis
    std::vector<std::function<void()>> queue;
    std::set<std::string, std::less<>> warnedAxes;
    int screenWidth = 0, screenHeight = 0;
    bool warnedNoScreen = false;
    bool started = false;

    State() { ResetAxes(); }
    // Both vectors are indexed by position in settings.axes, so this must run whenever that list
    // is replaced. It also drops ramped and injected values.
    void ResetAxes() {
        smoothed.assign(settings.axes.size(), 0.0f);
        injected.assign(settings.axes.size(), std::nullopt);
    }
};

State& S() {
    static State state;
    return state;
}

size_t Index(KeyCode key) { return static_cast<size_t>(key); }
bool ValidKey(KeyCode key) { return key != KeyCode::None && Index(key) < kKeyCount; }
bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

int FindAxis(std::string_view name) {
    const auto& axes = S().settings.axes;
    // With duplicate names the first definition wins, and later ones cannot be reached by name.
    for (size_t i = 0; i < axes.size(); ++i)
        if (axes[i].name == name) return static_cast<int>(i);
    return -1;
}

int AxisOrWarn(std::string_view name) {
    int i = FindAxis(name);
    // emplace reports true only for a name not yet in the set, so a query repeated every frame
    // warns once, until Configure or Reset empties the set.
    if (i < 0 && S().warnedAxes.emplace(name).second)
        Log::Warning("[Input] Input axis " + std::string(name) + " is not set up");
    return i;
}

// Keys and pad buttons as -1, 0 or 1.
float DigitalRaw(const AxisDefinition& axis) {
    State& s = S();
    bool pos = false, neg = false;
    for (KeyCode k : axis.positiveKeys) pos = pos || (ValidKey(k) && s.keyHeld[Index(k)]);
    for (KeyCode k : axis.negativeKeys) neg = neg || (ValidKey(k) && s.keyHeld[Index(k)]);
    for (auto b : axis.positiveButtons) pos = pos || s.pads.Button(b);
    // Opposite directions held together cancel to 0. Pad buttons can only push an axis the
    // positive way.
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float Analog(int i) {
    State& s = S();
    float v = 0.0f;
    for (PadAxis a : s.settings.axes[i].padAxes) v = FurthestFromZero(v, s.pads.Axis(a, s.settings.deadZone));
    // An injected value competes with the pads instead of replacing them: a pad at 0.3 and an
    // injected -0.5 give -0.5, while an injected 0.2 leaves 0.3.
    return FurthestFromZero(v, s.injected[i].value_or(0.0f));
}

// Ramps a key-driven value by one frame: gravity sets the rate back to rest, sensitivity the rate
// toward a pressed direction. With sensitivity 3 and dt 0.1, a press moves 0 to 0.3. On a reversal
// from -0.6 to target 1, snap drops the value to 0 first, giving 0.3; without snap it would be
// -0.3.
float Smooth(float value, float target, const AxisDefinition& axis, float dt) {
    if (target == 0.0f) return Mathf::MoveTowards(value, 0.0f, axis.gravity * dt);
    if (axis.snap && value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
    return Mathf::MoveTowards(value, target, axis.sensitivity * dt);
}

// SDL window coordinates (origin top-left) to screen pixels (origin bottom-left).
Vector2 FromWindow(float x, float y) {
    State& s = S();
    if (s.screenHeight <= 0) {
        if (!s.warnedNoScreen) Log::Warning("[Input] Screen size not set; pointer heights are not flipped");
        s.warnedNoScreen = true;
        return Vector2(x, y);
    }
    // Rows run from 0 to height - 1, so at height 600 window row 0 becomes 599 and row 599 becomes
    // 0.
    return Vector2(x, static_cast<float>(s.screenHeight - 1) - y);
}

// Finger positions come as fractions of the window. Scaling by size - 1 puts 1.0 on the last
// pixel: at width 800 it maps to 799, not 800.
Vector2 FromNormalized(float x, float y) {
    State& s = S();
    float w = static_cast<float>(s.screenWidth > 1 ? s.screenWidth - 1 : 0);
    return FromWindow(x * w, y * static_cast<float>(s.screenHeight > 1 ? s.screenHeight - 1 : 0));
}

// SDL numbers the middle button before the right one, so the indices are mapped by hand; -1 marks
// buttons that are not tracked.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

void ProcessFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
    State& s = S();
    // Finger ids are distinct only within one touch device, so the device id is part of the key.
    auto key = std::make_pair(f.touchId, f.fingerId);
    Vector2 pos = FromNormalized(f.x, f.y);
    if (type == SDL_FINGERDOWN) {
        // A second down for a finger already tracked is ignored, which keeps its touch id stable.
        if (s.fingers.count(key)) return;
        int id = s.touches.FreeId();
        s.touches.Begin(id, pos);
        s.fingers[key] = id;
        return;
    }
    auto it = s.fingers.find(key);
    // Fingers forgotten by ApplyFocusLost or Reset may still send motion or up events; those end
    // here.
    if (it == s.fingers.end()) return;
    // Runs for the up event too, so the touch ends at the place where the finger lifted.
    s.touches.Move(it->second, pos);
    if (type == SDL_FINGERUP) {
        s.touches.End(it->second, TouchPhase::Ended);
        s.fingers.erase(it);
    }
}

} // namespace

bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().keyHeld[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().keyDown[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().keyUp[Index(key)]; }

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp[b]; }
Vector3 Input::mousePosition() { return Vector3(S().mouse, 0.0f); }

int Input::touchCount() { return static_cast<int>(S().touches.Touches().size()); }
const std::vector<Touch>& Input::touches() { return S().touches.Touches(); }

Touch Input::GetTouch(int index) {
    const auto& list = S().touches.Touches();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Error("[Input] GetTouch(" + std::to_string(index) + ") out of range; " +
                   std::to_string(list.size()) + " touches");
        // A bad index is logged and answered with a default Touch, so callers need not handle a
        // failure.
        return Touch{};
    }
    return list[index];
}

// Only keys and pad buttons are ramped; sticks and injected values act at once, and whichever is
// further from zero wins. The ramped part changes only in EndEventProcessing, so a key pressed
// this frame shows up after that call.
float Input::GetAxis(std::string_view name) {
    int i = AxisOrWarn(name);
    return i < 0 ? 0.0f : FurthestFromZero(S().smoothed[i], Analog(i));
}

// Same as GetAxis but without the ramp: keys and pad buttons count as a full -1, 0 or 1
// immediately.
float Input::GetAxisRaw(std::string_view name) {
    int i = AxisOrWarn(name);
    return i < 0 ? 0.0f : FurthestFromZero(DigitalRaw(S().settings.axes[i]), Analog(i));
}

Vector3 Input::acceleration() {
    State& s = S();
    return s.tilt.Value(s.pads.Acceleration());
}

bool Input::Rumble(int milliseconds) { return S().pads.Rumble(milliseconds); }

void Input::BeginFrame() {
    State& s = S();
    s.keyDown.reset();
    s.keyUp.reset();
    for (int b = 0; b < kMouseButtons; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
    s.touches.BeginFrame();
    // The queue is moved out before it runs, so a change that enqueues another neither disturbs
    // this loop nor runs before the next frame. Running after the edges are cleared lets queued
    // presses be seen this frame.
    auto queued = std::move(s.queue);
    s.queue.clear();
    for (auto& change : queued) change();
}

void InputSdl::ProcessEvent(const SDL_Event& e) {
    State& s = S();
    // Pads are asked first, and an event they consume never reaches the tilt source or the switch.
    if (s.pads.ProcessEvent(e) || s.tilt.ProcessEvent(e)) return;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // After ApplyFocusLost has released a key, an auto-repeat would otherwise look like a new
        // press.
        if (e.key.repeat) return;
        Input::ApplyKey(KeyCodeFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return; // the finger events carry it
        Input::ApplyMousePosition(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        int b = MouseButtonIndex(e.button.button);
        if (b < 0) return;
        // The position must come first, because a left press begins its touch at the stored mouse
        // position.
        Input::ApplyMousePosition(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        Input::ApplyMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return; // the mouse events carry it
        ProcessFinger(e.tfinger, e.type);
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ApplyFocusLost();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Input::SetScreenSize(e.window.data1, e.window.data2);
        return;
    default:
        return;
    }
}

void Input::EndEventProcessing(float dt) {
    State& s = S();
    // A negative or non-finite step would spoil the ramps for later frames; with 0 they make no
    // progress this frame.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    for (size_t i = 0; i < s.settings.axes.size(); ++i) {
        const AxisDefinition& axis = s.settings.axes[i];
        s.smoothed[i] = Smooth(s.smoothed[i], DigitalRaw(axis), axis, dt);
    }
    s.tilt.UpdateEmulation(dt, GetKey(s.settings.tiltLeftKey), GetKey(s.settings.tiltRightKey), s.settings);
}

void Input::Start() {
    State& s = S();
    if (s.started) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("[Input] Game controllers unavailable: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        Log::Warning(std::string("[Input] Sensors unavailable: ") + SDL_GetError());
    s.tilt.OpenDeviceSensor();
    s.started = true;
}

void Input::Shutdown() {
    State& s = S();
    if (!s.started) return;
    // Must precede SDL_QuitSubSystem, since CloseAll closes handles only while the controller
    // subsystem is still up.
    s.pads.CloseAll();
    s.tilt.CloseDeviceSensor();
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.started = false;
}

void Input::SetScreenSize(int width, int height) {
    State& s = S();
    // Negative sizes become 0, which FromWindow treats as not set.
    s.screenWidth = width > 0 ? width : 0;
    s.screenHeight = height > 0 ? height : 0;
}

void Input::Configure(const InputSettings& settings) {
    State& s = S();
    s.settings = settings;
    InputSettings defaults;
    // An out-of-range or non-finite value is replaced by the fallback, not clamped to the nearest
    // bound: a deadZone of 0.99 becomes the default, not 0.95.
    auto checked = [](float& v, float fallback, float lo, float hi, const char* what) {
        if (std::isfinite(v) && v >= lo && v <= hi) return;
        Log::Warning(std::string("[Input] ") + what + " out of range; using " + std::to_string(fallback));
        v = fallback;
    };
    checked(s.settings.deadZone, defaults.deadZone, 0.0f, 0.95f, "deadZone");
    checked(s.settings.emulatedTiltAngle, defaults.emulatedTiltAngle, 0.0f, 90.0f, "emulatedTiltAngle");
    checked(s.settings.emulatedTiltSpeed, defaults.emulatedTiltSpeed, 0.0f, 1e6f, "emulatedTiltSpeed");
    for (AxisDefinition& a : s.settings.axes) {
        // The lower bound stays above 0, as a rate of 0 would leave the ramp stuck where it is.
        checked(a.sensitivity, 3.0f, 1e-3f, 1e6f, "sensitivity");
        checked(a.gravity, 3.0f, 1e-3f, 1e6f, "gravity");
    }
    // The axis list may have changed length, so the per-axis vectors are rebuilt before anything
    // indexes them again.
    s.ResetAxes();
    s.warnedAxes.clear();
}

const InputSettings& Input::Settings() { return S().settings; }

// Returns settings and input state to their defaults but leaves `started` and the SDL subsystems
// alone. The screen size is forgotten as well, so SetScreenSize is needed before pointer heights
// are flipped again.
void Input::Reset() {
    State& s = S();
    s.settings = InputSettings{};
    s.keyHeld.reset();
    s.keyDown.reset();
    s.keyUp.reset();
    for (int b = 0; b < kMouseButtons; ++b) s.mouseHeld[b] = s.mouseDown[b] = s.mouseUp[b] = false;
    s.mouse = Vector2(0.0f);
    s.mouseTouchId = -1;
    s.touches.Clear();
    s.fingers.clear();
    s.pads.Reset();
    s.tilt.Clear();
    s.queue.clear();
    s.warnedAxes.clear();
    s.screenWidth = s.screenHeight = 0;
    s.warnedNoScreen = false;
    // Comes after the settings are replaced, because it sizes the vectors from the current axis
    // list.
    s.ResetAxes();
}

// The change runs in the next BeginFrame. The queue has no lock, so call this on the thread that
// runs the frame.
void Input::Enqueue(std::function<void()> change) { S().queue.push_back(std::move(change)); }

// Only real transitions raise an edge, so repeating the same state does nothing. A press and
// release within one frame leave keyDown and keyUp both set with keyHeld clear, so a quick tap is
// still seen.
void Input::ApplyKey(KeyCode key, bool down) {
    State& s = S();
    if (!ValidKey(key)) return;
    size_t i = Index(key);
    if (down && !s.keyHeld[i]) {
        s.keyHeld.set(i);
        s.keyDown.set(i);
    } else if (!down && s.keyHeld[i]) {
        s.keyHeld.reset(i);
        s.keyUp.set(i);
    }
}

void Input::ApplyMouseButton(int b, bool down) {
    State& s = S();
    if (!ValidButton(b) || s.mouseHeld[b] == down) return;
    s.mouseHeld[b] = down;
    (down ? s.mouseDown : s.mouseUp)[b] = true;
    // Only the left button doubles as a touch. Its id comes from the same tracker as finger
    // touches, so the two do not share one while both are down.
    if (b != 0) return;
    if (down) {
        s.mouseTouchId = s.touches.FreeId();
        s.touches.Begin(s.mouseTouchId, s.mouse);
    } else if (s.mouseTouchId >= 0) {
        s.touches.End(s.mouseTouchId, TouchPhase::Ended);
        s.mouseTouchId = -1;
    }
}

void Input::ApplyMousePosition(Vector2 position) {
    State& s = S();
    s.mouse = position;
    if (s.mouseTouchId >= 0) s.touches.Move(s.mouseTouchId, position);
}

bool Input::ApplyTouchBegin(int fingerId, Vector2 position) {
    // Negative ids are refused before they reach the tracker; mouseTouchId uses -1 to mean no
    // touch.
    if (fingerId >= 0 && S().touches.Begin(fingerId, position)) return true;
    Log::Warning("[Input] Touch " + std::to_string(fingerId) + " cannot begin: id in use or negative");
    return false;
}

bool Input::ApplyTouchMove(int fingerId, Vector2 position) {
    if (S().touches.Move(fingerId, position)) return true;
    Log::Warning("[Input] Touch " + std::to_string(fingerId) + " is not down; move ignored");
    return false;
}

bool Input::ApplyTouchEnd(int fingerId, bool canceled) {
    if (S().touches.End(fingerId, canceled ? TouchPhase::Canceled : TouchPhase::Ended)) return true;
    Log::Warning("[Input] Touch " + std::to_string(fingerId) + " is not down; end ignored");
    return false;
}

// A null pointer passes an empty value to the tilt source in place of a reading. One non-finite
// component refuses the whole vector.
void Input::ApplyAcceleration(const Vector3* value) {
    if (value && !(std::isfinite(value->x) && std::isfinite(value->y) && std::isfinite(value->z))) {
        Log::Warning("[Input] Non-finite acceleration refused");
        return;
    }
    S().tilt.Inject(value ? std::optional<Vector3>(*value) : std::nullopt);
}

bool Input::ApplyAxis(std::string_view name, float value, bool clear) {
    int i = AxisOrWarn(name);
    if (i < 0) return false;
    // Clearing is handled before the value is checked, so `value` is ignored here.
    if (clear) {
        S().injected[i].reset();
        return true;
    }
    if (!std::isfinite(value)) {
        Log::Warning("[Input] Non-finite value for axis " + std::string(name) + " refused");
        return false;
    }
    // The value is held across frames until it is cleared, overwritten, or dropped by Configure or
    // Reset. An input of 2.5 is stored as 1.
    S().injected[i] = Mathf::Clamp(value, -1.0f, 1.0f);
    return true;
}

void Input::ApplyFocusLost() {
    State& s = S();
    // Merged with |= so that keys already released this frame keep their edge; it must run before
    // keyHeld is cleared.
    s.keyUp |= s.keyHeld;
    s.keyHeld.reset();
    for (int b = 0; b < kMouseButtons; ++b) {
        if (s.mouseHeld[b]) s.mouseUp[b] = true;
        s.mouseHeld[b] = false;
    }
    // Forgotten along with the finger map, so later mouse or finger movement cannot address a
    // touch that is being cancelled.
    s.mouseTouchId = -1;
    s.touches.CancelAll();
    s.fingers.clear();
    s.pads.ReleaseAll();
}

} // namespace engine
