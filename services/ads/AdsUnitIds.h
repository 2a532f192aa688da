#pragma once
// Unit-id list helpers shared by the ad units.
#include <string>
#include <vector>

namespace Pelko::AdsUnitIds {

// The id with surrounding blanks removed, as the network is asked for it.
std::string Trim(const std::string& id);
// Replaces the id at index, or appends it when index is past the end (or negative).
void Set(std::vector<std::string>& ids, const std::string& adUnit, int index);

} // namespace Pelko::AdsUnitIds
