#pragma once
// The data hub. For now only what the save file needs: the save-name hook and the
// packing of flag lists into the record's 32-bit masks. The data hub's own work (tables,
// defaults, migration, saving on change) completes it and makes it a component.
#include <vector>

#include "foundation/data/DataManagerBase.h"

class DataManager : public DataManagerBase {
public:
    void Awake() override;

    // Bit i is element i; only elements 0..31 fit (later ones are dropped, with a
    // warning when the list is longer than 32).
    static int SaveBoolList(const std::vector<bool>& list);
    // Exactly `_count` flags (none for a negative count); elements from 32 on are false.
    static std::vector<bool> RetrieveBoolList(int savedData, int _count);
};
