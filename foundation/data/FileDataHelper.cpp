/*
 * Saves, loads and deletes GameData records, one file per name. Save encodes the whole record in
 * memory first and touches the disk only once that succeeded; Load goes the other way, reading the
 * bytes and then decoding them. In both, a local lambda logs the failure and passes it on, through
 * the callback or the status, so each early return stays one line.
 */
#include "foundation/data/FileDataHelper.h"

#include <system_error>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "foundation/data/GameDataStream.h"

namespace fs = std::filesystem;

std::filesystem::path FileDataHelper::PathOf(const std::string& fileName) {
    return engine::Application::persistentDataPath() / (fileName + ".gd");
}

template <>
void FileDataHelper::Save<GameData>(const std::string& fileName, const GameData* data, const ErrorCallback& onError) {
    const fs::path path = PathOf(fileName);
    auto fail = [&](const std::string& why) {
        engine::Log::Error("[FileData] Save failed: " + fileName + ": " + why);
        if (onError) onError(why);
    };
    std::error_code ec;
    // Asked before the write, because afterwards the file exists either way; it only selects the
    // wording of the success log.
    const bool existed = fs::exists(path, ec);
    engine::NrbfWriteResult stream = GameDataStream::Encode(data);
    if (!stream.ok) return fail("cannot encode the record: " + stream.error);
    if (!engine::AtomicFile::Write(path, stream.bytes)) return fail("cannot write " + path.string());
    if (existed)
        engine::Log::Debug("[FileData] Save Done: " + fileName + " " + engine::DateTime::Now().ToString() + "\n" +
                           path.string());
    else
        engine::Log::Debug("[FileData] Save Done: " + fileName + "\n" + path.string());
}

template <>
std::shared_ptr<GameData> FileDataHelper::Load<GameData>(const std::string& fileName, LoadStatus* status) {
    // Pairs the null record with the status, for callers that passed one.
    auto answer = [&](LoadStatus s) {
        if (status) *status = s;
        return std::shared_ptr<GameData>();
    };
    const fs::path path = PathOf(fileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        engine::Log::Warning("[LoadData] Error " + fileName + " NOT found");
        return answer(LoadStatus::NotFound);
    }
    auto unreadable = [&](const std::string& why) {
        engine::Log::Error("[LoadData] Exception " + fileName + ": " + why);
        return answer(LoadStatus::Unreadable);
    };
    std::optional<std::vector<uint8_t>> bytes = engine::AtomicFile::ReadAllBytes(path, kMaxFileBytes);
    if (!bytes) return unreadable("cannot read " + path.string());
    GameDataStream::Decoded decoded = GameDataStream::Decode(*bytes);
    if (!decoded.ok || !decoded.data) return unreadable(decoded.error);
    engine::Log::Debug("[LoadData] Done: " + fileName);
    if (status) *status = LoadStatus::Loaded;
    return decoded.data;
}

void FileDataHelper::Delete(const std::string& fileName) {
    const fs::path path = PathOf(fileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    // A false result without an error means the file vanished after the check above, which is the
    // wanted outcome, so nothing is logged.
    if (!fs::remove(path, ec) && ec)
        engine::Log::Error("[FileData] Delete failed: " + path.string() + ": " + ec.message());
}
