/*
 * Finds a flag picture for the system language and keeps it as playerFlag. DoLoadPlayerFlag maps
 * the language to a country code and tries the cache file; if there is none or it does not decode,
 * DownloadAndSaveFlag requests the picture, sets the sprite and writes the cache. Bytes from both
 * sources go through DecodeFlag and meet the same limits. DoLoadPlayerFlag also sets
 * flagServiceBase, which DownloadAndSaveFlag needs for its address.
 */
#include "screens/PlayerHelper.h"

#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Http.h"
#include "engine/io/Paths.h"
#include "engine/io/Url.h"
#include "engine/render/ImageCodec.h"
#include "sdk/ServicesSettings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Pairs a language name with a country code, not a language code: Japanese maps to JP.
struct LanguageCode {
    const char* language;
    const char* code;
};

// By the language names engine::Application reports. Serbo-Croatian takes Serbia's code.
constexpr LanguageCode kCountryCodes[] = {
    {"Afrikaans", "ZA"},  {"Arabic", "SA"},     {"Basque", "US"},     {"Belarusian", "BY"},
    {"Bulgarian", "BG"},  {"Catalan", "ES"},    {"Chinese", "CN"},    {"Czech", "CZ"},
    {"Danish", "DK"},     {"Dutch", "BE"},      {"English", "US"},    {"Estonian", "EE"},
    {"Faroese", "FO"},    {"Finnish", "FI"},    {"French", "FR"},     {"German", "DE"},
    {"Greek", "GR"},      {"Hebrew", "IL"},     {"Hungarian", "HU"},  {"Icelandic", "IS"},
    {"Indonesian", "ID"}, {"Italian", "IT"},    {"Japanese", "JP"},   {"Korean", "KR"},
    {"Latvian", "LV"},    {"Lithuanian", "LT"}, {"Norwegian", "NO"},  {"Polish", "PL"},
    {"Portuguese", "PT"}, {"Romanian", "RO"},   {"Russian", "RU"},    {"Serbo-Croatian", "RS"},
    {"Slovak", "SK"},     {"Slovenian", "SI"},  {"Spanish", "ES"},    {"Swedish", "SE"},
    {"Thai", "TH"},       {"Turkish", "TR"},    {"Ukrainian", "UA"},  {"Vietnamese", "VN"},
    {"Chinese (Simplified)", "CN"}, {"Chinese (Traditional)", "CN"}, {"Unknown", "US"},
};

engine::SpritePtr FlagSprite(const engine::TexturePtr& texture) {
    return texture ? engine::Sprite::Create(texture, {}, {0.0f, 0.0f}) : nullptr;
}

// The cache file of a valid code in a safe folder of the data folder; empty otherwise.
std::filesystem::path CachePath(const std::string& folder, const std::string& code) {
    // Both parts are tested before they are joined into a path. Callers treat the empty path as a
    // refusal and stop.
    if (!PlayerHelper::IsCountryCode(code) || !engine::Paths::IsSafeRelative(folder)) return {};
    return engine::Application::persistentDataPath() / folder / (code + ".png");
}

} // namespace

bool PlayerHelper::IsCountryCode(std::string_view code) {
    // Plain ASCII capitals only, so "us" and "USA" are refused. A code that passes holds no dot or
    // slash and can go into a file name or an address as it is.
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string PlayerHelper::ToCountryCode(std::string_view language) {
    // The match is exact, including case; a name outside the table gives kUnknownCode.
    for (const auto& e : kCountryCodes)
        if (language == e.language) return IsCountryCode(e.code) ? e.code : kUnknownCode;
    return kUnknownCode;
}

const std::vector<std::string>& PlayerHelper::TableCodes() {
    // Built on the first call and shared by later ones. A code used by several languages, such as
    // CN, is listed once, at the place of its first row.
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        for (const auto& e : kCountryCodes)
            if (std::find(out.begin(), out.end(), e.code) == out.end()) out.emplace_back(e.code);
        return out;
    }();
    return codes;
}

std::string PlayerHelper::FlagUrl(std::string_view base, std::string_view code) {
    if (!IsCountryCode(code)) return {};
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    std::optional<std::string> checked = engine::Url::ValidateWeb(base);
    if (!checked) return {};
    // Trimmed a second time because the checked form may end in a slash again; the join below adds
    // exactly one. The code FR ends the address in /FR/flat/64.png.
    std::string url = *checked;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + "/" + std::string(code) + "/flat/64.png";
}

engine::TexturePtr PlayerHelper::DecodeFlag(std::string_view bytes) {
    // The byte limit comes before decoding, so an oversized body costs no decoding work.
    if (bytes.empty() || bytes.size() > kMaxFlagBytes) return nullptr;
    auto image = engine::ImageCodec::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // Too large a picture on either side is refused before a texture is made from it.
    if (!image || image->width > kMaxFlagSide || image->height > kMaxFlagSide) return nullptr;
    return engine::Texture::FromPixels(image->width, image->height, image->rgba);
}

engine::Sequence PlayerHelper::DoLoadPlayerFlag(std::string flagsFolderPath) {
    flagServiceBase = sdk::ServicesSettings::Value<std::string>("flags", "baseUrl", "");
    const std::string code = ToCountryCode(engine::Application::systemLanguage());
    const std::filesystem::path path = CachePath(flagsFolderPath, code);
    if (path.empty()) {
        engine::Log::Error("[PlayerHelper] refused flag folder \"" + flagsFolderPath + "\"");
        co_return;
    }
    // With an error code, exists() reports a file system error as false instead of throwing, and
    // the flag is then downloaded.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::optional<std::string> bytes = engine::AtomicFile::ReadAll(path, kMaxFlagBytes);
        if (engine::TexturePtr texture = bytes ? DecodeFlag(*bytes) : nullptr) {
            playerFlag = FlagSprite(texture);
            // The sprite is set before this wait, so others can use it within the same frame.
            co_await engine::EndOfFrame();
            co_return;
        }
        // A cut or corrupt cache file would hide the flag for good: fetch it again.
        engine::Log::Warning("[PlayerHelper] cached flag " + code + ".png does not decode; downloading it again");
    }
    co_await DownloadAndSaveFlag(code, flagsFolderPath);
}

// The strings are taken by value because the coroutine keeps its own copies across co_await;
// references could dangle by the time it resumes.
engine::Sequence PlayerHelper::DownloadAndSaveFlag(std::string countryCode, std::string flagsFolderPath) {
    std::string code;
    // IsCountryCode accepts capitals only, so "fr" is raised to "FR" before the path and address
    // are built.
    for (char c : countryCode) code += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::filesystem::path path = CachePath(flagsFolderPath, code);
    if (path.empty()) {
        // Each failure exit of this method clears playerFlag, so the flag of an earlier call does
        // not remain in place of the one asked for.
        playerFlag = nullptr;
        engine::Log::Error("[PlayerHelper] refused flag code or folder");
        co_return;
    }
    const std::string url = FlagUrl(flagServiceBase, code);
    if (url.empty()) {
        playerFlag = nullptr;
        engine::Log::Info("[PlayerHelper] no flag service address; the player's flag is not downloaded");
        co_return;
    }

    // The answer may come after this sequence is gone (its owner deactivated); the state
    // it writes is shared, never the frame.
    struct Answer {
        bool done = false;
        engine::HttpResult result;
    };
    auto answer = std::make_shared<Answer>();
    engine::HttpOptions options;
    options.connectTimeoutSeconds = kConnectTimeoutSeconds;
    options.timeoutSeconds = kTimeoutSeconds;
    options.maxBytes = kMaxFlagBytes;
    engine::Http::Get(url, options, [answer](engine::HttpResult r) {
        // The result is stored before done is set, since the wait below tests only done and the
        // code after it reads the result.
        answer->result = std::move(r);
        answer->done = true;
    });
    // A plain pointer is enough for the wait: the frame's own shared_ptr keeps the Answer alive
    // for as long as the sequence is waiting.
    Answer* waiting = answer.get();
    co_await engine::WaitUntil([waiting] { return waiting->done; });

    engine::HttpResult& r = answer->result;
    // A failed request and a body that does not decode both end as a null texture; the message
    // below tells them apart by r.ok.
    engine::TexturePtr texture = r.ok ? DecodeFlag(r.body) : nullptr;
    if (!texture) {
        playerFlag = nullptr;
        std::string why = !r.ok ? r.error : "the answer is not a flag picture of at most 512x512 in 1 MiB";
        engine::Log::Error("[PlayerHelper] Failed to download flag: " + why);
        co_return;
    }
    // Set before the cache is written, so a failed write costs another download later but not the
    // flag now.
    playerFlag = FlagSprite(texture);
    // Encoded again from the decoded texture, so the cache file is a PNG whatever image format the
    // answer had.
    std::vector<uint8_t> png = texture->EncodeToPNG();
    if (png.empty() || !engine::AtomicFile::Write(path, std::span<const uint8_t>(png)))
        engine::Log::Error("[PlayerHelper] could not cache the flag as " + path.string() + "; it is used for this run");
}
