/*
 * Cleans ad unit ids and edits the ordered lists that hold them.
 */
#include "services/ads/AdsUnitIds.h"

namespace Pelko::AdsUnitIds {

std::string Trim(const std::string& id) {
    const char* blanks = " \t\r\n\f\v";
    size_t b = id.find_first_not_of(blanks);
    // Empty or all-blank input gives an empty string.
    if (b == std::string::npos) return {};
    size_t e = id.find_last_not_of(blanks);
    // For " ab ", b=1 and e=2, so two characters remain.
    return id.substr(b, e - b + 1);
}

void Set(std::vector<std::string>& ids, const std::string& adUnit, int index) {
    if (index >= 0 && static_cast<size_t>(index) < ids.size()) ids[static_cast<size_t>(index)] = adUnit;
    else ids.push_back(adUnit);
}

} // namespace Pelko::AdsUnitIds
