#include "foundation/app/Helpers.h"

#include "engine/core/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <cstdio>

#include <mutex>
#include <random>

namespace {
// Whole hundredths, truncated toward zero as the race clock shows them.
long long Hundredths(float elapsed) {
    double t = static_cast<double>(elapsed) * 100.0;
    if (!std::isfinite(t)) return 0;
    return static_cast<long long>(t);
}

// The hundredth a value from 0 up rounds to under "{0:00.00}", or -1 where this cannot be
// sure of it cheaply: the general formatter takes nine significant digits first and then
// rounds half away from zero, so only values within a hair of a half are in doubt.
long long SureHundredth(float value) {
    double scaled = static_cast<double>(value) * 100.0;  // exact: 24 + 7 bits
    if (!(scaled >= 0.0 && scaled < 1e15)) return -1;
    double whole = std::floor(scaled), frac = scaled - whole;
    if (std::fabs(frac - 0.5) <= scaled * 1e-7 + 1e-9) return -1;
    return static_cast<long long>(whole) + (frac > 0.5 ? 1 : 0);
}
} // namespace

std::string Helpers::FormatSeconds(float elapsed) {
    // The race clock asks for this every frame and shows a new text nearly every frame.
    thread_local long long lastT = -1;
    thread_local std::string last;
    long long t = Hundredths(elapsed);
    if (t == lastT) return last;
    if (t >= 0 && t < 100 * 6000) {
        // Under 100 minutes, as a race clock always is: the digits by hand.
        auto d = [](long long v) { return static_cast<char>('0' + v); };
        long long m = t / 6000, sec = t % 6000 / 100, h = t % 100;
        const char text[8] = {d(m / 10), d(m % 10), ':', d(sec / 10), d(sec % 10), '.', d(h / 10), d(h % 10)};
        last.assign(text, sizeof text);
    } else {
        char buf[32];
        int n = std::snprintf(buf, sizeof buf, "%02lld:%02lld.%02lld", t / 6000, t % 6000 / 100, t % 100);
        last.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    }
    lastT = t;
    return last;
}

std::string Helpers::FormatSecondsUI(float elapsed) {
    long long t = Hundredths(elapsed);
    return engine::Format("{0:00}:{1:00}", t / 6000, t % 6000 / 100);
}

std::string Helpers::FormatTimeSpanToHour(const engine::TimeSpan& s) {
    return engine::Format("{0:00}:{1:00}:{2:00}", s.Days() * 24 + s.Hours(), s.Minutes(), s.Seconds());
}

std::string Helpers::FormatTimeSpanToMinute(const engine::TimeSpan& s) {
    return engine::Format("{0:00}:{1:00}:{2:00}", s.Hours(), s.Minutes(), s.Seconds());
}

std::string Helpers::FormatDistance(float distance) {
    // Asked every race frame, while the text changes every few metres.
    thread_local long long lastKey = -1;
    thread_local std::string last;
    long long key = SureHundredth(distance);
    if (key >= 0 && key == lastKey) return last;
    std::string text = engine::Format("{0:00.00}km", distance);
    if (key >= 0) {
        lastKey = key;
        last = text;
    }
    return text;
}

engine::Sequence Helpers::ActionWrapper(std::function<void()> action) {
    if (action) action();
    co_await engine::NextFrame();
}

std::array<uint64_t, 2> Helpers::FreshKey() {
    static std::mutex m;
    static std::mt19937_64 gen{std::random_device{}()};
    std::lock_guard lock(m);
    return {gen(), gen()};
}

namespace {
engine::Ref<engine::Camera> g_camera;
}

engine::Camera* Helpers::Camera() {
    if (!g_camera) g_camera = engine::Camera::main();
    return g_camera.get();
}

bool Helpers::isOverUI() {
    engine::Vector3 p = engine::Input::mousePosition();
    return engine::EventSystem::IsPointerOverUI(engine::Vector2(p.x, p.y));
}

engine::Vector3 Helpers::GetWoldPositionOfCanvasElement(engine::RectTransform* elment, engine::Camera* uiCamera) {
    if (!elment) return engine::Vector3(0);
    engine::Camera* cam = uiCamera ? uiCamera : Camera();
    engine::Vector3 world = elment->position();
    if (!cam) return world;
    engine::Vector3 screen = cam->WorldToScreenPoint(world);
    // Back onto the rect's plane: the same depth along the camera's view.
    return cam->ScreenToWorldPoint(screen);
}

engine::Vector2 Helpers::WorldToCanvas(engine::Canvas* canvas, engine::Vector3 world_position, engine::Camera* camera) {
    engine::Camera* cam = camera ? camera : Camera();
    if (!canvas || !cam) return engine::Vector2(0);
    engine::Vector3 v = cam->WorldToViewportPoint(world_position);
    engine::Vector2 s = canvas->rectTransform()->sizeDelta();
    return {v.x * s.x - s.x / 2, v.y * s.y - s.y / 2};
}

void Helpers::BringChildIntoView(engine::RectTransform* child, engine::RectTransform* contentPanel,
                                 engine::RectTransform* viewport, engine::ScrollRect* scrollRect, bool _immediately,
                                 float duration) {
    if (!child || !contentPanel || !viewport) return;
    engine::Canvas::ForceUpdateCanvases();
    float x = -(viewport->localPosition().x + child->localPosition().x);
    engine::Vector3 target(x, contentPanel->localPosition().y, 0);
    engine::Ref<engine::ScrollRect> scroll(scrollRect);
    auto clamp = [scroll] {
        if (engine::ScrollRect* s = scroll.get()) {
            s->SetHorizontalNormalizedPosition(engine::Mathf::Clamp01(s->horizontalNormalizedPosition()));
            s->SetVerticalNormalizedPosition(engine::Mathf::Clamp01(s->verticalNormalizedPosition()));
        }
    };
    if (contentPanel->gameObject()->activeInHierarchy() && !_immediately) {
        engine::TweenManager::KillTarget(contentPanel);
        engine::DOLocalMove(contentPanel, target, duration).OnUpdate(clamp);
    } else {
        contentPanel->SetLocalPosition(target);
        clamp();
    }
}
