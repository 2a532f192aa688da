#pragma once
// The comma splitter of the level tables. A line's cells are the successive matches of
//     (((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?)
// (explicit capture), each giving its group x; this is that expression's matcher
// written out by hand, with the familiar runtime's rule that the scan moves on one
// character after an empty match. So: an empty cell between two commas or before a CR
// or LF; a comma after the last cell gives no further cell; a quoted cell may hold
// commas, and a doubled quote inside it stays doubled. Plain functions; any thread.
#include <string>
#include <string_view>
#include <vector>

class HelperCSV {
public:
    // Splits on '\n', keeping empty entries.
    static std::vector<std::string> SplitCsvToLines(std::string_view csvText);

    static std::vector<std::string> SplitCsvLine(std::string_view line);

    // A grid of W + 1 columns and (lines + 1) rows, indexed [column][row], where W is
    // the most cells of a line once CRs are trimmed from its ends. Cell (x, y) is cell x
    // of line y (split untrimmed) with each doubled quote made single; the rest is empty.
    static std::vector<std::vector<std::string>> SplitCsvGrid(std::string_view csvText);

    // The line without the CRs at both ends.
    static std::string_view TrimCR(std::string_view line);
};
