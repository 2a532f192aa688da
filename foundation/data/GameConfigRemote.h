#pragma once
// The parts of the remote-configuration apply step that are pure rules on GameConfig
// and the clock: the mode unlock levels read from `levelUnlockConfig` by position, and
// the weekly event window (three exact text formats, local time, moved forward by whole
// weeks). Tracking runs them on the main thread; the functions themselves touch
// nothing but their arguments.
#include "engine/core/DateTime.h"
#include "foundation/data/EventStatus.h"

#include <string_view>

class GameConfig;

class GameConfigRemote {
public:
    // "MM/dd/yyyy h:mm tt", "MM-dd-yyyy h:mm tt" or "MM.dd.yyyy h:mm tt", invariant
    // AM/PM; false and `out` untouched for anything else.
    static bool ParseEventTime(std::string_view text, engine::DateTime& out);

    struct EventWindow {
        engine::DateTime start = engine::DateTime::MinValue;  // MinValue when its text failed
        engine::DateTime end = engine::DateTime::MinValue;
        bool parsed = false;  // both texts parsed; only then is `week` meaningful
        int week = 0;         // whole weeks the schedule moved forward
        EventStatus status = EventStatus::Ended;
    };
    // The window of this week (or the next, once this week's event ended more than a
    // day ago) around local time `now`; a schedule that starts after `now` stays as given.
    static EventWindow ComputeEventWindow(std::string_view startText, std::string_view endText,
                                          engine::DateTime now);

    // Dual, Endless and Challenge unlock levels from the 1st, 2nd and 3rd comma part
    // of config.levelUnlockConfig ("dual=6,endless=9,challenge=12"; the words are not
    // compared). Fewer than three parts change nothing; a part that does not read
    // logs why and sets 6, 9 and 12.
    static void ApplyUnlockLevels(GameConfig& config);
};
