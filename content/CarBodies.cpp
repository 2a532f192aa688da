/*
 * Chooses the body proportions for a car from its name. Player cars are looked up in a catalogue
 * whose row names a base style and then overrides its main measurements; traffic cars get a bare
 * style picked by words in their name. Both routes go through Style, which edits a default
 * CarShape, and both fall back to the saloon when nothing matches. No state is kept, so the same
 * name gives the same shape each time.
 */
#include "content/CarBodies.h"

#include <array>

namespace content {
namespace {

// One catalogue car's proportions over its style.
struct Proportions {
    // Searched for inside the full car name, so no entry should be part of another entry's name:
    // the earlier row would take both cars.
    std::string_view name;
    BodyStyle style;
    float length, width, height;  // m overall; height scales the lower body
    float roof;                   // m, glasshouse height at the beltline
    // Replaces the style's archScale outright; it is not multiplied with it.
    float arch;                   // arch radius over wheel radius
    float cabinShift;             // m, glasshouse moved forward (+) or back (-)
};

// Cheapest first, as the car list shows them.
constexpr std::array<Proportions, 12> kCatalogue = {{
    {"Sparrow", BodyStyle::Hatchback, 3.85f, 1.72f, 0.60f, 0.60f, 1.10f, 0.00f},
    {"Marlin", BodyStyle::Saloon, 4.55f, 1.80f, 0.62f, 0.54f, 1.12f, 0.00f},
    {"Cinder", BodyStyle::Hatchback, 4.05f, 1.80f, 0.56f, 0.52f, 1.20f, -0.05f},
    {"Nomad", BodyStyle::Saloon, 4.80f, 1.86f, 0.68f, 0.58f, 1.14f, -0.10f},
    {"Aurora", BodyStyle::Coupe, 4.45f, 1.82f, 0.56f, 0.47f, 1.16f, -0.10f},
    {"Bolt", BodyStyle::Sports, 4.20f, 1.84f, 0.50f, 0.44f, 1.20f, -0.05f},
    {"Zephyr", BodyStyle::Coupe, 4.70f, 1.88f, 0.58f, 0.45f, 1.14f, -0.25f},
    {"Tempest", BodyStyle::Sports, 4.45f, 1.90f, 0.48f, 0.42f, 1.24f, 0.05f},
    {"Halcyon", BodyStyle::Saloon, 5.00f, 1.92f, 0.64f, 0.52f, 1.12f, -0.15f},
    {"Vortex", BodyStyle::Supercar, 4.50f, 1.96f, 0.44f, 0.40f, 1.26f, 0.10f},
    {"Onyx", BodyStyle::Supercar, 4.65f, 2.00f, 0.42f, 0.38f, 1.22f, 0.20f},
    {"Phantom", BodyStyle::Supercar, 4.80f, 2.02f, 0.40f, 0.37f, 1.28f, 0.00f},
}};

// Case-sensitive, and true wherever the part occurs, so "Van" is also found inside a longer word.
bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

} // namespace

// Each case sets only what differs from CarShape's defaults, so changing a default alters every
// style that does not set that field. The switch has no default label: a new BodyStyle without a
// case would come out with saloon proportions under its own style value.
CarShape CarBodies::Style(BodyStyle style) {
    CarShape s;
    s.style = style;
    switch (style) {
    case BodyStyle::Hatchback:
        s.length = 3.95f; s.bodyHeight = 0.60f; s.cabinLength = 2.3f; s.cabinHeight = 0.60f; s.cabinOffset = -0.55f;
        s.wheelbase = 2.45f; s.noseHeight = 0.70f; s.tailHeight = 1.0f; s.windscreen = 0.34f; s.rearWindow = 0.12f;
        break;
    // The saloon is the plain set of defaults, which is why its case is empty.
    case BodyStyle::Saloon:
        break;
    case BodyStyle::Taxi:
        // A saloon with its body and cabin heights changed; the rest stays at the defaults.
        s.bodyHeight = 0.64f; s.cabinHeight = 0.56f;
        break;
    case BodyStyle::Coupe:
        s.bodyHeight = 0.56f; s.cabinLength = 2.0f; s.cabinHeight = 0.47f; s.cabinOffset = -0.2f;
        s.windscreen = 0.42f; s.rearWindow = 0.40f; s.tailHeight = 0.92f;
        break;
    case BodyStyle::Sports:
        s.bodyHeight = 0.50f; s.groundClearance = 0.17f; s.cabinLength = 1.8f; s.cabinHeight = 0.44f;
        s.cabinOffset = -0.3f; s.windscreen = 0.48f; s.rearWindow = 0.38f; s.noseHeight = 0.55f; s.tailHeight = 0.95f;
        s.archScale = 1.22f; s.noseTaper = 0.18f; s.tumblehome = 0.74f;
        break;
    case BodyStyle::Supercar:
        s.width = 1.98f; s.bodyHeight = 0.44f; s.groundClearance = 0.14f; s.cabinLength = 1.7f; s.cabinHeight = 0.40f;
        s.cabinOffset = 0.05f; s.windscreen = 0.55f; s.rearWindow = 0.42f; s.noseHeight = 0.42f; s.tailHeight = 1.0f;
        s.archScale = 1.25f; s.noseTaper = 0.22f; s.tumblehome = 0.70f;
        break;
    case BodyStyle::Van:
        // The cabin takes 4.9 of the 5.4 length, and a rearWindow of 0 and a tumblehome near 1 go
        // with the boxy shape. These values depend on each other, so change them together.
        s.length = 5.4f; s.width = 1.95f; s.bodyHeight = 1.05f; s.cabinLength = 4.9f; s.cabinHeight = 0.85f;
        s.cabinOffset = -0.25f; s.wheelbase = 3.3f; s.windscreen = 0.14f; s.rearWindow = 0.0f; s.noseHeight = 0.62f;
        s.tailHeight = 1.0f; s.tumblehome = 0.94f; s.noseTaper = 0.06f; s.wheelRadius = 0.38f;
        break;
    case BodyStyle::Lorry:
        // A short cabin of 1.55 is pushed 1.98 forward on a 5.6 body. The tailHeight of 2.25 is
        // more than twice any other set here.
        s.length = 5.6f; s.width = 2.0f; s.bodyHeight = 0.95f; s.groundClearance = 0.3f; s.cabinLength = 1.55f;
        s.cabinHeight = 0.85f; s.cabinOffset = 1.98f; s.wheelbase = 3.4f; s.windscreen = 0.18f; s.rearWindow = 0.0f;
        s.noseHeight = 0.95f; s.tailHeight = 2.25f; s.tumblehome = 0.95f; s.noseTaper = 0.03f; s.wheelRadius = 0.42f;
        s.archScale = 1.1f;
        break;
    case BodyStyle::Bus:
        s.length = 5.6f; s.width = 2.05f; s.bodyHeight = 0.95f; s.groundClearance = 0.25f; s.cabinLength = 5.55f;
        s.cabinHeight = 1.05f; s.cabinOffset = 0.0f; s.wheelbase = 3.5f; s.windscreen = 0.05f; s.rearWindow = 0.03f;
        s.noseHeight = 0.98f; s.tailHeight = 1.0f; s.tumblehome = 0.97f; s.noseTaper = 0.02f; s.wheelRadius = 0.42f;
        s.archScale = 1.1f;
        break;
    case BodyStyle::Pickup:
        s.length = 5.0f; s.width = 1.9f; s.bodyHeight = 0.78f; s.groundClearance = 0.3f; s.cabinLength = 1.8f;
        s.cabinHeight = 0.66f; s.cabinOffset = 0.55f; s.wheelbase = 3.0f; s.windscreen = 0.30f; s.rearWindow = 0.06f;
        s.noseHeight = 0.82f; s.tailHeight = 1.0f; s.wheelRadius = 0.40f; s.archScale = 1.14f; s.tumblehome = 0.88f;
        break;
    }
    return s;
}

// Rows are tried in table order and the first whose name occurs in the given one wins. Fields the
// row lacks, such as the wheelbase and window values, stay as the style has them.
CarShape CarBodies::ForCar(std::string_view name) {
    for (const Proportions& p : kCatalogue) {
        if (!Has(name, p.name)) continue;
        CarShape s = Style(p.style);
        // Must be taken before length is overwritten, or it would be 1. Cinder, a 4.05 hatchback
        // on a 3.95 base, gives 1.025: cabinLength goes from 2.3 to about 2.36, and cabinOffset
        // from -0.55 to -0.564, then to -0.614 with the shift of -0.05. The shift is in metres and
        // is not scaled.
        float stretch = p.length / s.length;
        s.length = p.length;
        s.cabinLength *= stretch;
        s.cabinOffset = s.cabinOffset * stretch + p.cabinShift;
        s.width = p.width;
        s.bodyHeight = p.height;
        s.cabinHeight = p.roof;
        s.archScale = p.arch;
        // The shop's tyres and rims fit every car: one wheel size.
        s.wheelRadius = CarShape{}.wheelRadius;
        // The styles in the catalogue today leave the wheels alone, so this matters once a row
        // uses one such as Pickup, whose radius is 0.40.
        s.wheelWidth = CarShape{}.wheelWidth;
        return s;
    }
    // An unknown or empty name still yields a usable shape, so callers get no sign that the lookup
    // missed.
    return Style(BodyStyle::Saloon);
}

// The order of the tests decides when a name holds several of the words. Vehicle words come before
// the event and turn codes, so a name with both "Van" and "Event_A" becomes a van, not a pickup.
CarShape CarBodies::ForTraffic(std::string_view t) {
    if (Has(t, "Bus")) return Style(BodyStyle::Bus);
    if (Has(t, "Truck")) return Style(BodyStyle::Lorry);
    if (Has(t, "Van")) return Style(BodyStyle::Van);
    if (Has(t, "Taxi")) return Style(BodyStyle::Taxi);
    if (Has(t, "Compact")) return Style(BodyStyle::Hatchback);
    if (Has(t, "Turn_02") || Has(t, "Event_A") || Has(t, "Event_Turn")) return Style(BodyStyle::Pickup);
    if (Has(t, "Event_C")) return Style(BodyStyle::Hatchback);
    return Style(BodyStyle::Saloon);
}

} // namespace content
