/*
 * Builds one log line from a race result: handler and mode first, then details that apply to this
 * kind or mode, then the numbers common to all.
 */
#include "race/core/RaceOutcome.h"

#include <cstdio>

std::string RaceOutcome::Describe() const {
    char numbers[160];
    // The buffer is fixed; snprintf cuts an overlong text short instead of writing past the end.
    std::snprintf(numbers, sizeof numbers, " distance=%.3fkm time=%.2fs left=%.2fs points=%g gold=%d diamonds=%d",
                  distanceKm, timePlay, timeRemain, points, gold, diamonds);
    std::string text = handler + " mode=" + ToString(mode);
    if (kind == Kind::Lost)
        text += std::string(" lose=") + ToString(loseType) + " bot=" + std::to_string(botIndex) +
                (reviveFree ? " revive=free" : " revive=none");
    // `canWin` and `isCrash` carry meaning only in these modes, so other lines omit them.
    if (mode == ModeOption::Event || mode == ModeOption::Dual)
        text += std::string(" won=") + (canWin ? "yes" : "no") + (isCrash ? " crash" : "");
    if (mode == ModeOption::Challenge)
        text += std::string(" goal=") + ToString(challangeType) + " count=" + std::to_string(challengeTarget);
    return text + numbers;
}
