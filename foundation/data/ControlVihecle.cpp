/*
 * Names a steering control; the switch has no default, so other values reach the last return.
 */
#include "foundation/data/ControlVihecle.h"

const char* ToString(ControlVihecle c) {
    switch (c) {
    case ControlVihecle::Left: return "Left";
    case ControlVihecle::Right: return "Right";
    case ControlVihecle::TiltSteering: return "TiltSteering";
    }
    return "Unknown";
}
