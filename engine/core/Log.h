#pragma once
// Logging facade over spdlog. Game code writes "[ClassName] message" lines through
// Log::Info/Warning/Error; tests read them back through LogCapture. Safe from any thread.
#include <string>
#include <string_view>
#include <vector>
#include <mutex>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(std::string_view msg);
    static void Info(std::string_view msg);
    static void Warning(std::string_view msg);
    static void Error(std::string_view msg);
    static void Write(LogLevel level, std::string_view msg);

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Parses "debug", "info", "warning"/"warn", "error", "off"; false when unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);
};

// Collects every line written while it lives (all threads). Nested captures each see
// the lines written during their own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Push(LogLevel level, std::string_view msg);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

} // namespace engine
