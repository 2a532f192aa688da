#pragma once
// Web addresses that come from configuration or remote data. Only absolute http and
// https addresses with a host pass; they are checked before any network use or
// process start. Any thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Url {
public:
    static constexpr size_t kMaxLength = 8192;

    // The address in normalised form when it is an absolute http(s) URL with a host
    // and no whitespace or control characters; none otherwise (`why` says why).
    static std::optional<std::string> ValidateWeb(std::string_view url, std::string* why = nullptr);

    // Opens the address in the desktop browser through SDL's URL opener (which execs
    // xdg-open, no shell). False, with a log line, when the address is refused or the program
    // cannot be started; true says the opener started, not that a page showed.
    static bool OpenURL(std::string_view url);

    // Replaces the process start for tests: receives the argument vector and answers
    // whether it "started". Empty restores the real launcher.
    static void SetLauncherForTests(std::function<bool(const std::vector<std::string>& argv)> launcher);
};

} // namespace engine
