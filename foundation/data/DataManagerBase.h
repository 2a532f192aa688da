#pragma once
// Owner of the save file: its name and the load, save and reset of the data hub. The
// main scene's data component (DataManager derives from it); its creation hook Awake
// fixes the save name before anything loads. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "foundation/data/FileDataHelper.h"

class DataManagerBase : public engine::Component {
public:
    // The save name: "game" until the data object is created, then the application id.
    static std::string SAVEFILE;

    // Creation hook: fixes the save name before anything loads.
    void Awake() override;

    template <typename T>
    std::shared_ptr<T> Load(FileDataHelper::LoadStatus* status = nullptr) {
        return FileDataHelper::Load<T>(SAVEFILE, status);
    }

    template <typename T>
    void Save(const T* saveData, std::function<void(const std::string&)> error = {}) {
        FileDataHelper::Save<T>(SAVEFILE, saveData, [error](const std::string& failure) {
            if (error) error(failure);
        });
    }

    // Deletes every preference of the app, then the save file: the next run is a first run.
    void Reset();
};
