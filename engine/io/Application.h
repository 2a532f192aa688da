#pragma once
// The running application as the game sees it: identity, platform, system language,
// the persistent data folder, quit requests and focus/pause notices.
//
// Quit: InstallQuitSignalHandlers makes SIGINT and SIGTERM set a flag (nothing else
// runs in the handler); the frame loop polls IsQuitRequested, runs OnApplicationQuit
// and saves the preferences. A second signal of the same kind ends the process the
// ordinary way, so a stuck game can still be stopped from the terminal.
// Focus and pause are raised on the main thread by the window code through
// NotifyFocus/NotifyPause; the events fire only on a change.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/io/Device.h"

namespace engine {

class Application {
public:
    static std::string identifier();  // "com.turbolane.game" unless set
    static void SetIdentifier(std::string id);
    static std::string version();     // "1.0.0" unless set
    static void SetVersion(std::string version);
    static std::string platform();    // "LinuxPlayer"

    // From LC_ALL, else LC_MESSAGES, else LANG (the first that is set and not empty).
    static std::string systemLanguage();      // e.g. "English"; "Unknown" when not in the table
    static std::string systemLanguageCode();  // e.g. "en"; "" when there is no language
    // The same two for a locale string such as "pt_BR.UTF-8" (pure; for tests and tools).
    static std::string LanguageFromLocale(std::string_view locale);
    static std::string LanguageCodeFromLocale(std::string_view locale);

    // The folder the game writes to, created on first use. Chosen by, in order:
    // SetPersistentDataPath (the --data-dir option), the TURBOLANE_DATA_DIR
    // environment variable, $XDG_DATA_HOME/turbolane, ~/.local/share/turbolane.
    static std::filesystem::path persistentDataPath();
    // A relative path is made absolute against the current folder now.
    static void SetPersistentDataPath(const std::filesystem::path& dir);
    // Forget the chosen folder so the next read decides again (tests).
    static void ResetPersistentDataPath();

    static void InstallQuitSignalHandlers();
    static void RequestQuit();  // any thread
    static bool IsQuitRequested();
    static void ClearQuitRequest();  // tests and engine restarts

    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    static bool isFocused();
    static bool isPaused();
    static Event<bool> focusChanged;
    static Event<bool> pauseChanged;

    static NetworkReachability internetReachability() { return Device::reachability(); }

    // Opens an http(s) address in the desktop browser; see Url::OpenURL.
    static bool OpenURL(std::string_view url);
};

} // namespace engine
