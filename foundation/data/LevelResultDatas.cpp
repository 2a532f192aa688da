/*
 * Merges saved race statistics into the live record field by field, since assigning the whole
 * struct would empty results the save lacks.
 */
#include "foundation/data/LevelResultDatas.h"

void LevelResultDatas::UpdateFromSaveData(const LevelResultDatas* saved) {
    if (!saved) return;
    totalMissionPlay = saved->totalMissionPlay;
    if (saved->missionResult) missionResult = saved->missionResult;
    if (saved->endlessResult) endlessResult = saved->endlessResult;
    if (saved->eventResult) eventResult = saved->eventResult;
    if (saved->dualResult) dualResult = saved->dualResult;
}
