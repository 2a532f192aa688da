#pragma once
// Small shared services every screen uses: cached waits, the time and distance texts,
// random picks and shuffles, and a wrapper that runs an action as a one-step sequence.
// Main thread only (the shuffles may run anywhere).
#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class ScrollRect;
} // namespace engine

class Helpers {
public:
    // The main camera, looked up again when the cached one is gone.
    static engine::Camera* Camera();
    // True when a UI element is under the pointer (mouse, which follows the touch).
    static bool isOverUI();
    // World position of a UI rect projected through `uiCamera` (the main camera when
    // null) and back onto the rect's plane.
    static engine::Vector3 GetWoldPositionOfCanvasElement(engine::RectTransform* elment, engine::Camera* uiCamera);
    // Canvas-local point of a world position, through `camera` (the main camera when null).
    static engine::Vector2 WorldToCanvas(engine::Canvas* canvas, engine::Vector3 world_position, engine::Camera* camera);
    // Scrolls a horizontal list so `child` is in view, at once or over `duration` s.
    static void BringChildIntoView(engine::RectTransform* child, engine::RectTransform* contentPanel,
                                   engine::RectTransform* viewport, engine::ScrollRect* scrollRect, bool _immediately,
                                   float duration);

    // A wait of `time` scaled seconds. Waits are plain values here, so "caching" them
    // costs nothing; the call stays so sequences read as they were written.
    static engine::WaitAwaiter GetWait(float time) { return engine::Wait(time); }

    static std::string FormatSeconds(float elapsed);    // "mm:ss.hh", minutes not wrapped
    static std::string FormatSecondsUI(float elapsed);  // "mm:ss"
    static std::string FormatTimeSpanToHour(const engine::TimeSpan& timer);    // days folded into hours
    static std::string FormatTimeSpanToMinute(const engine::TimeSpan& timer);  // days dropped
    static std::string FormatDistance(float distance);  // "{0:00.00}km"

    // Runs `action` (when set) on its first step and ends on the next frame.
    static engine::Sequence ActionWrapper(std::function<void()> action);

    static int ToInt(char c) { return c - '0'; }

    // Elements in a random order by a fresh 128-bit key per element and call; the
    // game's seeded generator is not involved.
    template <typename T>
    static std::vector<T> Shuffle(const std::vector<T>& source);
    // The first `count` of a shuffled copy (all when count exceeds the size).
    template <typename T>
    static std::vector<T> PickRandom(const std::vector<T>& source, int count);
    // One random element; an empty source is the caller's error: logged, no value.
    template <typename T>
    static std::optional<T> PickRandom(const std::vector<T>& source);

private:
    static std::array<uint64_t, 2> FreshKey();
};

template <typename T>
std::vector<T> Helpers::Shuffle(const std::vector<T>& source) {
    std::vector<std::pair<std::array<uint64_t, 2>, size_t>> keys;
    keys.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) keys.push_back({FreshKey(), i});
    std::sort(keys.begin(), keys.end());
    std::vector<T> out;
    out.reserve(source.size());
    for (auto& k : keys) out.push_back(source[k.second]);
    return out;
}

template <typename T>
std::vector<T> Helpers::PickRandom(const std::vector<T>& source, int count) {
    std::vector<T> all = Shuffle(source);
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) < all.size()) all.resize(static_cast<size_t>(count));
    return all;
}

template <typename T>
std::optional<T> Helpers::PickRandom(const std::vector<T>& source) {
    if (source.empty()) {
        engine::Log::Error("[Helpers] PickRandom called on an empty list");
        return std::nullopt;
    }
    return PickRandom(source, 1).front();
}
