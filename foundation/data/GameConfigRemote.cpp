#include "foundation/data/GameConfigRemote.h"

#include "engine/core/Log.h"
#include "foundation/data/GameConfig.h"
#include "foundation/data/NumberParse.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::DateTime;

bool GameConfigRemote::ParseEventTime(std::string_view text, DateTime& out) {
    return DateTime::TryParseExact(text, {"MM/dd/yyyy h:mm tt", "MM-dd-yyyy h:mm tt", "MM.dd.yyyy h:mm tt"}, out);
}

GameConfigRemote::EventWindow GameConfigRemote::ComputeEventWindow(std::string_view startText,
                                                                   std::string_view endText, DateTime now) {
    EventWindow w;
    const bool startOk = ParseEventTime(startText, w.start);
    const bool endOk = ParseEventTime(endText, w.end);
    if (!startOk || !endOk) return w;  // status Ended
    w.parsed = true;

    const double d = (now - w.start).TotalDays();
    const double span = (w.end - w.start).TotalDays();
    int weeks = d >= 0 ? static_cast<int>(std::trunc(d / 7)) : 0;
    // Where now sits inside the schedule's current week, in single precision. Before the
    // schedule's first start there is no week of it yet: the first event is the next one.
    const float df = static_cast<float>(d);
    const float r = std::clamp(df - std::floor(df / 7.0f) * 7.0f, 0.0f, 7.0f);
    if (d >= 0 && span + 1 < r) ++weeks;  // this week's event ended over a day ago: show next week's
    if (weeks >= 1) {
        w.start = w.start.AddDays(7.0 * weeks);
        w.end = w.end.AddDays(7.0 * weeks);
    }
    w.week = weeks;
    w.status = w.start > now ? EventStatus::Coming : w.end > now ? EventStatus::Happenning : EventStatus::Ended;
    return w;
}

void GameConfigRemote::ApplyUnlockLevels(GameConfig& config) {
    std::vector<std::string> parts;
    std::string_view text = config.levelUnlockConfig;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        if (comma > start) parts.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (parts.size() < 3) return;

    int levels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const size_t eq = parts[i].find('=');
        // The text between the first '=' and the next one (or the end) is the level.
        std::string_view value = eq == std::string::npos ? std::string_view() : std::string_view(parts[i]).substr(eq + 1);
        value = value.substr(0, value.find('='));
        if (eq == std::string::npos || !NumberParse::TryParseInt32(value, levels[i])) {
            engine::Log::Error("[GameConfigRemote] levelUnlockConfig part \"" + parts[i] + "\" is not name=level; " +
                               "unlock levels fall back to 6, 9, 12");
            config.levelUnlockDual = 6;
            config.levelUnlockEndless = 9;
            config.levelUnlockChallenge = 12;
            return;
        }
    }
    config.levelUnlockDual = levels[0];
    config.levelUnlockEndless = levels[1];
    config.levelUnlockChallenge = levels[2];
}
