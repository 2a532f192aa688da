#pragma once
// Every template name the catalogue files may use: race, garage and rival cars, item
// looks (plates, rims, tyres, body kits) and traffic cars. The template factories of the
// scenes register one factory under each of these names; the catalogue check in the
// tests keeps the catalogue and this table in step. Plain data; any thread.
#include <span>
#include <string_view>

namespace TemplateNames {

std::span<const std::string_view> All();
bool IsKnown(std::string_view name);

} // namespace TemplateNames
