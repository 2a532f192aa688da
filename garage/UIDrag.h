#pragma once
// A UI area whose drags go to a camera's orbit helper; the end of a drag does nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

class PK_CameraOrbit;

class UIDrag : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    engine::Ref<PK_CameraOrbit> mainCam;

    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData&) override {}
};
