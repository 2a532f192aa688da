/*
 * Turns a grid stored column by column into one flat array of 0 and 1 flags, and answers lookups
 * from it. Until Build has run, lookups give 0. Build starts with Clear, which also forgets the
 * indexes already logged, so a reloaded table reports them again.
 */
#include "foundation/data/TrapGrid.h"

#include "engine/core/Log.h"

void TrapGrid::Build(const std::vector<std::vector<std::string>>& grid) {
    Clear();
    if (grid.empty()) return;
    width_ = static_cast<int>(grid.size()) - 1;
    lines_ = static_cast<int>(grid[0].size()) - 1;
    if (width_ <= 0 || lines_ <= 0) {
        width_ = lines_ = 0;
        return;
    }
    flags_.assign(static_cast<size_t>(width_) * lines_, 0);
    for (int i = 0; i < width_; ++i) {
        // With six grid columns width_ is 5: flag column 0 reads grid column 0, flag columns 1 to
        // 4 read grid columns 4 down to 1, and grid column 5 is left out.
        const auto& column = grid[i == 0 ? 0 : width_ - i];
        for (int j = 0; j < lines_; ++j) flags_[static_cast<size_t>(i) * lines_ + j] = column[j].empty() ? 0 : 1;
    }
}

void TrapGrid::Clear() {
    width_ = lines_ = 0;
    flags_.clear();
    reported_.clear();
}

int TrapGrid::Flag(int column, int line) const {
    if (column < 0 || column >= width_ || line < 0 || line >= lines_) return 0;
    return flags_[static_cast<size_t>(column) * lines_ + line];
}

std::array<int, 4> TrapGrid::GetTrapByIndex(int _index) const {
    if (_index < 0 || _index >= lines_ || width_ < 5) {
        if (reported_.insert(_index).second)
            engine::Log::Error("[TrapGrid] trap line " + std::to_string(_index) + " cannot be read from a table of " +
                               std::to_string(lines_) + " lines and " + std::to_string(width_) +
                               " columns (5 needed); it places no traffic");
        return {0, 0, 0, 0};
    }
    return {Flag(1, _index), Flag(2, _index), Flag(3, _index), Flag(4, _index)};
}
