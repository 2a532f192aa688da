#pragma once
// A popup type of its own with no behaviour beyond the base's.
#include "foundation/ui/popupBase.h"

class pupSelectLevel : public popupBase {};
