#pragma once
// The trap table as flags: column 0 is the label column, and the lane columns follow in
// reverse, so with the usual five columns (label, then lanes 3, 2, 1, 0 as written)
// GetTrapByIndex(j) gives the flags of line j for lanes 0 to 3. Main thread.
#include <array>
#include <set>
#include <string>
#include <vector>

class TrapGrid {
public:
    // From HelperCSV::SplitCsvGrid: W = its last column number, N = its last row number
    // (the number of lines); flag (0, j) is grid cell (0, j) non-empty, flag (i, j) for
    // i >= 1 is grid cell (W - i, j) non-empty.
    void Build(const std::vector<std::vector<std::string>>& grid);
    void Clear();

    int width() const { return width_; }       // W
    int lineCount() const { return lines_; }   // N
    int Flag(int column, int line) const;      // 0 outside the grid

    // The flags of columns 1..4 of line `_index`. A line past the table, or a table
    // narrower than five columns, gives four 0 flags (no traffic) and logs once per index.
    std::array<int, 4> GetTrapByIndex(int _index) const;

private:
    int width_ = 0;
    int lines_ = 0;
    std::vector<int> flags_;  // column-major: column * lines_ + line
    mutable std::set<int> reported_;
};
