#include "foundation/app/Helpers.h"

#include "engine/core/NumberFormat.h"

#include <mutex>
#include <random>

namespace {
// Whole hundredths, truncated toward zero as the race clock shows them.
long long Hundredths(float elapsed) {
    double t = static_cast<double>(elapsed) * 100.0;
    if (!std::isfinite(t)) return 0;
    return static_cast<long long>(t);
}
} // namespace

std::string Helpers::FormatSeconds(float elapsed) {
    long long t = Hundredths(elapsed);
    return engine::Format("{0:00}:{1:00}.{2:00}", t / 6000, t % 6000 / 100, t % 100);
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

std::string Helpers::FormatDistance(float distance) { return engine::Format("{0:00.00}km", distance); }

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
