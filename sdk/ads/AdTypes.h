#pragma once
// Plain records the stand-in ad network hands to its callers.
#include <cstdint>
#include <map>
#include <string>

namespace sdk::ads {

enum class AdFormat { Interstitial, Rewarded, AppOpen };
const char* FormatName(AdFormat format);  // "Interstitial", "Rewarded", "App open"

// Error codes of load and show failures.
enum AdErrorCode : int { kInternalError = 0, kInvalidRequest = 1, kNetworkError = 2, kNoFill = 3 };

struct AdError {
    int code = kInternalError;
    std::string message;
    int GetCode() const { return code; }
    const std::string& GetMessage() const { return message; }
};
// The message the network gives with a code ("No fill.", "Network error." ...).
AdError MakeAdError(int code);

// Revenue of one impression.
struct AdValue {
    int64_t valueMicros = 0;  // millionths of the currency
    std::string currencyCode;
    int precision = 0;
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

struct AdRequest {
    std::map<std::string, std::string> extras;
};

enum class AppState { Foreground, Background };

} // namespace sdk::ads
