#pragma once
// A screen component type of its own with no behaviour.
#include "engine/core/Component.h"

class pupTimeup : public engine::Component {};
