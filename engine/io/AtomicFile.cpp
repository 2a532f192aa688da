/*
 * Replaces files whole and reads them back under a size cap, using plain POSIX calls. Both Write
 * overloads lead to WriteImpl, which creates the folder, fills a uniquely named temporary file
 * beside the target, syncs it and renames it over the target. ReadAll and ReadAllBytes share
 * ReadImpl, which differs only in the buffer it fills. The one piece of lasting state besides the
 * name counter is the test hook, asked through Faulted before the open, write, sync and rename.
 */
#include "engine/io/AtomicFile.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::mutex g_hookMutex;
std::function<bool(AtomicFile::Step)> g_hook;

// The hook runs with g_hookMutex held, so it must not call Write or SetFaultHookForTests itself:
// either would lock the same mutex again on the same thread.
bool Faulted(AtomicFile::Step step) {
    std::lock_guard lock(g_hookMutex);
    return g_hook && g_hook(step);
}

std::string Errno(int err) { return std::strerror(err); }

void Fail(const fs::path& target, const std::string& what) {
    Log::Error("[AtomicFile] cannot write " + target.string() + ": " + what);
}

// write may take only part of the data: if 4096 of 10000 bytes go through, the next round offers
// the remaining 5904. A size of 0 succeeds without a call, which gives an empty file.
bool WriteAllFd(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Unique among threads and processes writing into the same folder.
std::string TempName(const fs::path& target) {
    // The process id keeps processes apart and the counter keeps threads apart: "save.json" in
    // process 4242 gives ".save.json.tmp-4242-0", then "-1" at the end.
    static std::atomic<uint64_t> counter{0};
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    return name;
}

bool WriteImpl(const fs::path& target, const char* data, size_t size) {
    if (target.filename().empty()) {
        Fail(target, "no file name");
        return false;
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    if (!AtomicFile::CreateDirectories(dir)) {
        Fail(target, "folder cannot be created");
        return false;
    }
    // The temporary file must share the target's folder, because rename cannot cross file systems.
    const fs::path temp = dir / TempName(target);

    // O_EXCL refuses a name that already exists instead of writing into it. A faulted step sets
    // errno by hand so that the message reads like a real failure.
    int fd = Faulted(AtomicFile::Step::Open)
                 ? (errno = EACCES, -1)
                 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(target, "temporary file: " + Errno(errno));
        return false;
    }
    // Callers build the reason before the call, so errno is read before close and unlink can
    // overwrite it.
    auto abandon = [&](const std::string& why) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        Fail(target, why);
        return false;
    };

    if (Faulted(AtomicFile::Step::Write)) {
        errno = ENOSPC;
        return abandon("write: " + Errno(errno));
    }
    if (!WriteAllFd(fd, data, size)) return abandon("write: " + Errno(errno));
    if (Faulted(AtomicFile::Step::Sync)) {
        errno = EIO;
        return abandon("fsync: " + Errno(errno));
    }
    // The data must reach the disk before the rename. In the other order a power cut could leave
    // the new name pointing at missing content.
    if (::fsync(fd) != 0) return abandon("fsync: " + Errno(errno));
    int closeResult = ::close(fd);
    // The descriptor is gone even when close reports an error, so abandon must not close it again:
    // the number may already belong to another thread's file.
    fd = -1;
    if (closeResult != 0) return abandon("close: " + Errno(errno));

    if (Faulted(AtomicFile::Step::Rename)) {
        errno = EXDEV;
        return abandon("rename: " + Errno(errno));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("rename: " + Errno(errno));

    // The new file is in place from here on; a folder that cannot be synced only
    // weakens durability across a power cut, so it is a warning, not a failure.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0)
        Log::Warning("[AtomicFile] folder not synced after writing " + target.string() + ": " +
                     Errno(errno));
    if (dfd >= 0) ::close(dfd);
    return true;
}

template <typename Buffer>
std::optional<Buffer> ReadImpl(const fs::path& path, size_t maxBytes) {
    // Non-blocking, so a FIFO or device in the file's place cannot hang the open; it is
    // refused below, and a regular file reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, which counts as a missing file
        // and is not logged.
        if (errno != ENOENT && errno != ENOTDIR)
            Log::Warning("[AtomicFile] cannot read " + path.string() + ": " + Errno(errno));
        return std::nullopt;
    }
    struct stat st {};
    // The check is made on the open descriptor, not the path, so the file examined is the one that
    // is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Log::Warning("[AtomicFile] not a regular file: " + path.string());
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        Log::Warning("[AtomicFile] " + path.string() + " is larger than " + std::to_string(maxBytes) +
                     " bytes; not read");
        return std::nullopt;
    }
    Buffer out;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // The file may grow or shrink while we read; read to EOF but never past the cap.
    for (;;) {
        // A full buffer grows by up to 4096 bytes, but to no more than one byte past the cap; that
        // extra byte reveals a file that is too large. With a cap of 256, a 33-byte file grows the
        // buffer to 257, the next read returns 0 and the result is cut back to 33.
        if (got == out.size()) {
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, out.size() + 4096));
            if (got == out.size()) break;
        }
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may change errno, so the cause is kept first.
            int err = errno;
            ::close(fd);
            Log::Warning("[AtomicFile] cannot read " + path.string() + ": " + Errno(err));
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        Log::Warning("[AtomicFile] " + path.string() + " is larger than " + std::to_string(maxBytes) +
                     " bytes; not read");
        return std::nullopt;
    }
    out.resize(got);
    return out;
}

} // namespace

bool AtomicFile::Write(const fs::path& target, std::string_view bytes) {
    return WriteImpl(target, bytes.data(), bytes.size());
}

bool AtomicFile::Write(const fs::path& target, std::span<const uint8_t> bytes) {
    return WriteImpl(target, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::string> AtomicFile::ReadAll(const fs::path& path, size_t maxBytes) {
    return ReadImpl<std::string>(path, maxBytes);
}

std::optional<std::vector<uint8_t>> AtomicFile::ReadAllBytes(const fs::path& path, size_t maxBytes) {
    return ReadImpl<std::vector<uint8_t>>(path, maxBytes);
}

bool AtomicFile::CreateDirectories(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    // The folder itself decides, not the result of create_directories, so losing a race with
    // another thread that creates it still counts as success.
    if (fs::is_directory(dir, ec)) return true;
    Log::Error("[AtomicFile] cannot create folder " + dir.string() + (ec ? ": " + ec.message() : ""));
    return false;
}

void AtomicFile::SetFaultHookForTests(std::function<bool(Step)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

} // namespace engine
