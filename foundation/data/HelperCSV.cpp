#include "foundation/data/HelperCSV.h"

#include <algorithm>

namespace {

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// The quoted alternative at `p` (a quote): `"` then one or more of [^"] or `""`, then
// `"`. The repetition is greedy and backs off one step at a time until a quote follows,
// so the cell ends at the last step boundary that sits on a quote. npos when none does.
size_t MatchQuoted(std::string_view s, size_t p, std::string_view& content) {
    std::vector<size_t> bounds;  // positions after each step
    size_t i = p + 1;
    while (i < s.size()) {
        if (s[i] != '"') ++i;
        else if (i + 1 < s.size() && s[i + 1] == '"') i += 2;
        else break;
        bounds.push_back(i);
    }
    for (size_t k = bounds.size(); k-- > 0;) {
        size_t end = bounds[k];
        if (end < s.size() && s[end] == '"') {
            content = s.substr(p + 1, end - p - 1);
            return end + 1;
        }
    }
    return std::string_view::npos;
}

std::string UndoubleQuotes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

} // namespace

std::vector<std::string> HelperCSV::SplitCsvToLines(std::string_view csvText) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = csvText.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.emplace_back(csvText.substr(start));
            return lines;
        }
        lines.emplace_back(csvText.substr(start, nl - start));
        start = nl + 1;
    }
}

std::vector<std::string> HelperCSV::SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1);
    size_t p = 0;
    while (p < line.size()) {
        size_t end;
        std::string_view cell;
        if (IsBreak(line[p])) {
            end = p;  // the empty alternative: only a lookahead
        } else if (line[p] == '"' && (end = MatchQuoted(line, p, cell)) != std::string_view::npos) {
        } else {
            end = p;
            while (end < line.size() && !IsBreak(line[end])) ++end;
            cell = line.substr(p, end - p);
        }
        if (end < line.size() && line[end] == ',') ++end;
        cells.emplace_back(cell);
        p = end == p ? p + 1 : end;
    }
    return cells;
}

std::string_view HelperCSV::TrimCR(std::string_view line) {
    while (!line.empty() && line.front() == '\r') line.remove_prefix(1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::vector<std::vector<std::string>> HelperCSV::SplitCsvGrid(std::string_view csvText) {
    std::vector<std::string> lines = SplitCsvToLines(csvText);
    size_t width = 0;
    for (const auto& line : lines) width = std::max(width, SplitCsvLine(TrimCR(line)).size());

    std::vector<std::vector<std::string>> grid(width + 1, std::vector<std::string>(lines.size() + 1));
    for (size_t y = 0; y < lines.size(); ++y) {
        std::vector<std::string> row = SplitCsvLine(lines[y]);
        // CRs at a line's ends add empty cells that the trimmed count did not see, so a
        // line can split into more cells than the grid has columns: those are dropped
        // instead of written out of bounds.
        size_t n = std::min(row.size(), grid.size());
        for (size_t x = 0; x < n; ++x) grid[x][y] = UndoubleQuotes(row[x]);
    }
    return grid;
}
