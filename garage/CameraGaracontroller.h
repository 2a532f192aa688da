#pragma once
// A marker on the showroom camera; it has no fields and no behaviour.
#include "engine/core/Component.h"

class CameraGaracontroller : public engine::Component {};
