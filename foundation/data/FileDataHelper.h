#pragma once
// The save file store: whole records written to and read from
// <persistent data dir>/<fileName>.gd as the object stream of GameDataStream.
//
// A save goes through engine::AtomicFile (temporary file in the same folder, flushed,
// synced, renamed over the old one), so a crash or a full disk mid-save leaves the
// previous file whole; the failure is logged and handed to the error callback. A load
// treats the file as outside input: a missing, unreadable, foreign or damaged file
// gives no record and a logged reason, never a crash.
// Main thread (the data hub's load and save); T is GameData.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class FileDataHelper {
public:
    // A save of 40 fully listed cars is about 50 KB; a file far larger is not ours.
    static constexpr size_t kMaxFileBytes = 1024u * 1024u;

    enum class LoadStatus {
        Loaded,
        NotFound,    // no file yet: a first run
        Unreadable,  // a file that cannot be read, is not a save of T, or holds no record
    };

    using ErrorCallback = std::function<void(const std::string& failure)>;

    // Replaces the file's content with `data` (null writes a stream holding nothing).
    template <typename T>
    static void Save(const std::string& fileName, const T* data, const ErrorCallback& onError = {});

    // The record, or null when the file is missing or cannot be read as a T; `status`
    // (when given) says which.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& fileName, LoadStatus* status = nullptr);

    // Removes the file when it exists; a failure is logged.
    static void Delete(const std::string& fileName);

    static std::filesystem::path PathOf(const std::string& fileName);
};

class GameData;
template <>
void FileDataHelper::Save<GameData>(const std::string& fileName, const GameData* data, const ErrorCallback& onError);
template <>
std::shared_ptr<GameData> FileDataHelper::Load<GameData>(const std::string& fileName, LoadStatus* status);
