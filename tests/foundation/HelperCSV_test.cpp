// The level tables' comma splitter against the cells its expression gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data/HelperCSV.h"

namespace {

using Cells = std::vector<std::string>;

struct LineCase {
    const char* line;
    Cells cells;
};

TEST(HelperCSV, SplitsLinesAsTheExpressionMatches) {
    const LineCase cases[] = {
        {"1,,x", {"1", "", "x"}},                 // empty cell between commas
        {"1,2,", {"1", "2"}},                     // a trailing comma adds nothing
        {",a", {"", "a"}},                        // leading empty cell
        {",,", {"", ""}},
        {"\"a,b\",c", {"a,b", "c"}},              // quoted comma
        {"\"a\"\"b\",1", {"a\"\"b", "1"}},        // a doubled quote stays doubled
        {"\"a\"\"\"", {"a\"\""}},                 // ... also right before the closing quote
        {"\"a\"\"", {"a", "\""}},                 // unclosed after a doubled quote: backs off
        {"\"\",x", {"\"\"", "x"}},                // "" holds nothing, so it is a plain cell
        {"a\"b,c", {"a\"b", "c"}},                // a quote inside a plain cell
        {"\"q\"x,y", {"q", "x", "y"}},            // text after a closing quote is a new cell
        {" 1 , 2", {" 1 ", " 2"}},                // blanks are kept
        {"a,b\r", {"a", "b", ""}},                // a CR is an empty cell of its own
        {"\ra", {"", "a"}},
        {"", {}},                                 // an empty line has no cell at all
    };
    for (const auto& c : cases) EXPECT_EQ(HelperCSV::SplitCsvLine(c.line), c.cells) << "line: " << c.line;
}

TEST(HelperCSV, SplitsTextOnLineFeedsKeepingEmptyLines) {
    EXPECT_EQ(HelperCSV::SplitCsvToLines("a\n\nb\r\n"), (Cells{"a", "", "b\r", ""}));
    EXPECT_EQ(HelperCSV::SplitCsvToLines(""), (Cells{""}));
}

TEST(HelperCSV, GridIsWidestTrimmedLinePlusOneByLinesPlusOne) {
    // Widest trimmed line: 3 cells, so 4 columns; 3 lines, so 4 rows. The CR of line 0
    // gives its own empty cell in column 2 and changes nothing else.
    auto grid = HelperCSV::SplitCsvGrid("a,b\r\n\"x\"\"y\",,z\n");
    ASSERT_EQ(grid.size(), 4u);
    for (const auto& column : grid) ASSERT_EQ(column.size(), 4u);
    EXPECT_EQ(grid[0][0], "a");
    EXPECT_EQ(grid[1][0], "b");
    EXPECT_EQ(grid[2][0], "");
    EXPECT_EQ(grid[0][1], "x\"y");  // doubled quotes become single in the grid
    EXPECT_EQ(grid[1][1], "");
    EXPECT_EQ(grid[2][1], "z");
    EXPECT_EQ(grid[0][2], "");      // the empty last line
    EXPECT_EQ(grid[3][3], "");
}

TEST(HelperCSV, GridDropsCellsThatLeadingCarriageReturnsPushPastItsWidth) {
    // Trimmed, the line has 2 cells (grid of 3 columns); untrimmed it splits into 4.
    auto grid = HelperCSV::SplitCsvGrid("\r\ra,b");
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[2][0], "a");
}

} // namespace
