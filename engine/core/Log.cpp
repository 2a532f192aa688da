/*
 * Hands a message to the registered LogCapture objects first and then, if it reaches the
 * threshold, to one shared spdlog logger on stderr. Captures add themselves to a list when built
 * and leave it when destroyed. g_captureMutex guards that list and each capture's own mutex guards
 * its lines; Write takes them in that order.
 */
#include "engine/core/Log.h"

#include <spdlog/spdlog.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::mutex g_captureMutex;
std::vector<LogCapture*>& Captures() {
    // Built on first use, so logging during static initialisation finds it ready.
    static std::vector<LogCapture*> c;
    return c;
}
std::atomic<int> g_level{static_cast<int>(LogLevel::Info)};

std::shared_ptr<spdlog::logger> Logger() {
    // The initialiser runs once even with several threads; spdlog throws if a logger name is
    // registered twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("turbolane");
        l->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        // Lets everything through, which leaves g_level as the one threshold.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return logger;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    default: return spdlog::level::off;
    }
}

} // namespace

void Log::Write(LogLevel level, std::string_view msg) {
    {
        // Held across the whole loop: a capture's destructor waits for this lock, so no capture
        // can vanish during Push.
        std::lock_guard lock(g_captureMutex);
        for (LogCapture* c : Captures()) c->Push(level, msg);
    }
    // Captures have already received the line, whatever the threshold. The text goes in as an
    // argument, so braces in it are not read as a format.
    if (static_cast<int>(level) >= g_level.load()) Logger()->log(ToSpd(level), "{}", msg);
}

void Log::Debug(std::string_view msg) { Write(LogLevel::Debug, msg); }
void Log::Info(std::string_view msg) { Write(LogLevel::Info, msg); }
void Log::Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
void Log::Error(std::string_view msg) { Write(LogLevel::Error, msg); }
void Log::SetLevel(LogLevel level) { g_level = static_cast<int>(level); }
LogLevel Log::Level() { return static_cast<LogLevel>(g_level.load()); }

// Matches lower-case names exactly and leaves `out` untouched when it returns false.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    if (name == "debug") out = LogLevel::Debug;
    else if (name == "info") out = LogLevel::Info;
    else if (name == "warning" || name == "warn") out = LogLevel::Warning;
    else if (name == "error") out = LogLevel::Error;
    else if (name == "off") out = LogLevel::Off;
    else return false;
    return true;
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_captureMutex);
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_captureMutex);
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Push(LogLevel level, std::string_view msg) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(msg)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a fragment found twice in one line adds one, and an empty
// fragment matches every line.
size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine
