#pragma once
// Three fixed settings of the app; the store ids are read by the rate popup.
#include <string>
#include <vector>

struct LocalConfig {
    static inline std::vector<std::string> sceneName{"TestScene"};
    static inline std::string APPID_IOS;
    static inline std::string APPID_ANDROID = "com.turbolane.game";
};
