/*
 * Passes drag events on to the orbit helper when one is assigned.
 */
#include "garage/UIDrag.h"

#include "garage/PK_CameraOrbit.h"

void UIDrag::OnDrag(engine::PointerEventData& data) {
    if (PK_CameraOrbit* orbit = mainCam.get()) orbit->OnDrag(data);
}
