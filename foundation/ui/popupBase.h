#pragma once
// Base of every screen and popup. For now a stand-in that shows by activating its object
// and hides by deactivating it, with the show-start, show-completed and hide-completed
// continuations; the screen-framework issue adds the slides and fades.
#include "engine/core/Component.h"

#include <functional>

class popupBase : public engine::Component {
public:
    using Callback = std::function<void()>;

    bool isShow = false;
    Callback actionOnHideCompleted;

    virtual void Show(Callback actionOnShowStart = nullptr, Callback actionOnShowCompleted = nullptr,
                      Callback actionOnHideCompleted = nullptr);
    virtual void Hide(Callback onCompleted = nullptr);
};
