/*
 * Screens path names by their text alone and, as a separate step, compares two paths as the file
 * system resolves them. The text checks never touch the disk, so a name they accept can still pass
 * through a link that leads elsewhere. IsWithin covers that case and answers false when either
 * path cannot be resolved.
 */
#include "engine/io/Paths.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

bool Paths::IsSafeRelative(std::string_view rel, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (rel.empty()) return refuse("empty path");
    if (rel.find('\0') != std::string_view::npos) return refuse("NUL in path");
    if (rel.front() == '/') return refuse("absolute path");
    size_t start = 0;
    // The bound includes rel.size() so that a trailing slash ends on one empty segment: "a/" looks
    // at "a", then at "" with start 2. start never passes the size inside the loop, which substr
    // would answer with an exception.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        if (rel.substr(start, end - start) == "..") return refuse("'..' in path");
        start = end + 1;
    }
    return true;
}

bool Paths::IsSafeFileName(std::string_view name) {
    return IsSafeRelative(name) && name.find('/') == std::string_view::npos && name != ".";
}

bool Paths::IsWithin(const fs::path& root, const fs::path& candidate) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path c = fs::weakly_canonical(candidate, ec);
    if (ec) return false;
    // weakly_canonical keeps a trailing separator as an empty last element.
    auto trim = [](const fs::path& p) {
        std::vector<fs::path> parts;
        for (const auto& part : p)
            if (!part.empty()) parts.push_back(part);
        return parts;
    };
    auto rp = trim(r), cp = trim(c);
    // std::equal reads as many parts from cp as rp has, so a shorter candidate must be turned away
    // first. The root counts as within itself.
    if (cp.size() < rp.size()) return false;
    return std::equal(rp.begin(), rp.end(), cp.begin());
}

} // namespace engine
