#pragma once
// The player's country flag. The system language maps to a country code through a fixed
// table (nothing of the locale text itself is used), the flag is read from the cache
// FlagSave/<CODE>.png in the data folder, and when that file is missing or does not
// decode it is downloaded once from the flag service (<base>/<CODE>/flat/64.png) and
// cached again. Without a service address (the shipped settings have none) nothing is
// downloaded and the screens keep their own picture. The download runs on a worker thread; its answer, the sprite and
// the cache write are handled on the main thread.
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class PlayerHelper {
public:
    static constexpr const char* kUnknownCode = "US";
    static constexpr size_t kMaxFlagBytes = 1024u * 1024u;
    static constexpr int kMaxFlagSide = 512;  // pixels
    static constexpr double kConnectTimeoutSeconds = 10;
    static constexpr double kTimeoutSeconds = 20;

    // The player's flag once loaded or downloaded; none until then or after a failure.
    static inline engine::SpritePtr playerFlag;
    // The flag service's base address, taken from the services settings file's "flags"
    // section ("baseUrl") when the flag load starts; empty: no service.
    static inline std::string flagServiceBase;

    static engine::Sequence DoLoadPlayerFlag(std::string flagsFolderPath);
    static engine::Sequence DownloadAndSaveFlag(std::string countryCode, std::string flagsFolderPath);

    // The table's code for a language as engine::Application names it ("German"); "US"
    // for a language the table does not hold.
    static std::string ToCountryCode(std::string_view language);
    // Exactly two ASCII letters A-Z: the only codes that may become a file name or URL.
    static bool IsCountryCode(std::string_view code);
    // base (trailing "/" dropped) + "/" + CODE + "/flat/64.png"; empty when the base is
    // not an http(s) address or the code is not valid.
    static std::string FlagUrl(std::string_view base, std::string_view code);
    // The picture in `bytes` when it decodes and fits the flag limits; none otherwise.
    static engine::TexturePtr DecodeFlag(std::string_view bytes);
    // Every code the table can give, in table order without repeats (the flag tool
    // draws a picture for each).
    static const std::vector<std::string>& TableCodes();
};
