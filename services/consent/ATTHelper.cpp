/*
 * Starts the short wait from Awake only if checkAtAwake is set.
 */
#include "services/consent/ATTHelper.h"

void ATTHelper::Awake() {
    if (checkAtAwake) StartSequence(DOCheckATT());
}

engine::Sequence ATTHelper::DOCheckATT() { co_await engine::Wait(0.1f); }
