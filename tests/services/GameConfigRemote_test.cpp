/*
 * Checks how the remote texts for the weekly event and the unlock levels are turned into values,
 * by calling GameConfigRemote directly. The current time is passed in as an argument, so the
 * window cases need neither a pinned clock nor a server. Each test runs a table of texts or
 * offsets, including ones that must be refused or fall back.
 */
#include "engine/core/Log.h"
#include "foundation/data/GameConfig.h"
#include "foundation/data/GameConfigRemote.h"

#include <gtest/gtest.h>

using engine::DateTime;

namespace {

// A window that lasts 3 days and started `daysAgo` days before now.
GameConfigRemote::EventWindow Window(double daysAgo, DateTime now) {
    const DateTime start = now.AddDays(-daysAgo);
    const DateTime end = start.AddDays(3);
    // The format has no seconds. The tables use whole and half days from a time on the full hour,
    // so the round trip through text loses nothing and the tests can compare for equality.
    return GameConfigRemote::ComputeEventWindow(start.ToString("MM/dd/yyyy h:mm tt"),
                                                end.ToString("MM/dd/yyyy h:mm tt"), now);
}

TEST(EventWindow, MovesByWholeWeeksAndTellsTheStatus) {
    const DateTime now(2026, 3, 18, 15, 0, 0);
    struct Case {
        double daysAgo;
        int week;
        EventStatus status;
    };
    // Started 9.5 days ago, the window ran from -9.5 to -6.5 days; one week later it is -2.5 to
    // +0.5, which is under way. From 10.5 days it becomes -3.5 to -0.5, already over, and from
    // 11.5 days two weeks are added, so it starts in 2.5 days.
    for (const Case& c : {Case{9.5, 1, EventStatus::Happenning}, Case{10.5, 1, EventStatus::Ended},
                          Case{11.5, 2, EventStatus::Coming}, Case{13, 2, EventStatus::Coming},
                          Case{1, 0, EventStatus::Happenning}, Case{-2, 0, EventStatus::Coming},
                          Case{-9, 0, EventStatus::Coming},  // a first start ahead stays where it is
                          Case{3.5, 0, EventStatus::Ended}}) {
        SCOPED_TRACE(c.daysAgo);
        auto w = Window(c.daysAgo, now);
        ASSERT_TRUE(w.parsed);
        EXPECT_EQ(w.week, c.week);
        EXPECT_EQ(w.status, c.status);
        EXPECT_EQ(w.start, now.AddDays(-c.daysAgo + 7.0 * c.week));
        EXPECT_EQ(w.end - w.start, engine::TimeSpan::FromDays(3));
    }
}

// Month, day and year may be separated by slashes, dashes or dots, but the month needs two digits
// and the time needs AM or PM. 12:05 AM is hour 0 and 12:05 PM is hour 12.
TEST(EventWindow, OnlyTheThreeExactFormatsParse) {
    DateTime t;
    struct Case {
        const char* text;
        bool ok;
        int hour;
    };
    for (const Case& c : {Case{"12/01/2026 9:00 PM", true, 21}, Case{"12-01-2026 9:00 pm", true, 21},
                          Case{"12.01.2026 12:05 AM", true, 0}, Case{"12/01/2026 12:05 PM", true, 12},
                          Case{"2026-12-01 21:00", false, 0}, Case{"12/01/2026 21:00", false, 0},
                          Case{"1/01/2026 9:00 PM", false, 0}, Case{"13/01/2026 9:00 PM", false, 0},
                          Case{"", false, 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameConfigRemote::ParseEventTime(c.text, t), c.ok);
        if (c.ok) {
            EXPECT_EQ(t.Hour(), c.hour);
        }
    }
}

TEST(EventWindow, ATextThatDoesNotParseEndsTheEventAndStoresTheMinimumDate) {
    const DateTime now(2026, 3, 18, 15, 0, 0);
    // The end alone is readable and still two days ahead, so it is the failed start that ends the
    // event.
    auto w = GameConfigRemote::ComputeEventWindow("2026-03-17 09:00", "03/20/2026 9:00 AM", now);
    EXPECT_FALSE(w.parsed);
    EXPECT_EQ(w.status, EventStatus::Ended);
    EXPECT_EQ(w.start, DateTime::MinValue);
    EXPECT_EQ(w.end, DateTime(2026, 3, 20, 9, 0, 0));  // both parses are attempted
    EXPECT_EQ(GameConfigRemote::ComputeEventWindow("", "", now).end, DateTime::MinValue);
}

// The names before "=" don't matter: the first part is dual, the second endless, the third
// challenge. Empty parts are skipped, and "d=7=8" reads as 7. With only two parts nothing changes
// and nothing is logged, while an unreadable part gives 6, 9, 12 and a log line.
TEST(UnlockLevels, AreReadByPositionAndFallBackWhenAPartDoesNotRead) {
    struct Case {
        const char* text;
        int dual, endless, challenge;
        bool logged;
    };
    for (const Case& c : {Case{"a=3,b=4,c=5", 3, 4, 5, false}, Case{",dual=6,,endless=9,challenge=12,", 6, 9, 12, false},
                          Case{"dual=6,endless=9", 1, 2, 3, false}, Case{"dual=x,endless=9,challenge=12", 6, 9, 12, true},
                          Case{"dual,endless=9,challenge=12", 6, 9, 12, true}, Case{"d=7=8,e=9,c=10", 7, 9, 10, false}}) {
        SCOPED_TRACE(c.text);
        GameConfig cfg;
        // Starting values that differ from the fallback 6, 9, 12 show whether a row left the
        // config alone or fell back.
        cfg.levelUnlockDual = 1;
        cfg.levelUnlockEndless = 2;
        cfg.levelUnlockChallenge = 3;
        cfg.levelUnlockConfig = c.text;
        engine::LogCapture log;
        GameConfigRemote::ApplyUnlockLevels(cfg);
        EXPECT_EQ(cfg.levelUnlockDual, c.dual);
        EXPECT_EQ(cfg.levelUnlockEndless, c.endless);
        EXPECT_EQ(cfg.levelUnlockChallenge, c.challenge);
        EXPECT_EQ(log.Contains("[GameConfigRemote] levelUnlockConfig"), c.logged);
    }
}

} // namespace
