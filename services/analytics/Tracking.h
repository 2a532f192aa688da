#pragma once
// Starts the outside services. For now a stand-in: the social, analytics and remote
// configuration services are not there, so it logs and finishes after one frame.
#include "engine/core/Component.h"

class Tracking : public engine::Component {
public:
    engine::Sequence OnStartGame();
    bool firebaseRemoteLoaded = false;
};
