// The save file against an implementation no one here wrote: Mono's binary formatter,
// driven by tools/nrbf-peer (compiled here into an assembly named Assembly-CSharp,
// the library our files name). Mono writes reference files that we must read field for
// field, and reads and dumps the files we write.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/io/Application.h"
#include "engine/io/NrbfReader.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/data/GameDataStream.h"
#include "tests/foundation/SaveFixtures.h"

namespace fs = std::filesystem;

namespace {

struct ShellResult {
    int status = -1;
    std::string out;
};

// `command` is built here from our own paths only.
ShellResult Shell(const std::string& command) {
    ShellResult r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.status = ::pclose(p);
    return r;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::string FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    for (size_t start = 0; start <= rest.size();) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        fs::path candidate = fs::path(rest.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// The peer, compiled once per version of its sources into the build folder.
class Peer {
public:
    static const Peer& Get() {
        static const Peer peer;
        return peer;
    }
    const std::string& error() const { return error_; }

    ShellResult operator()(const std::string& args) const {
        return Shell(Quote(mono_) + " " + Quote(exe_) + " " + args + " 2>&1");
    }
    std::string Dump(const fs::path& file) const {
        ShellResult r = (*this)("dump " + Quote(file));
        return r.status == 0 ? r.out : "peer failed: " + r.out;
    }

private:
    Peer() {
        mono_ = FindOnPath("mono");
        const std::string mcs = FindOnPath("mcs");
        if (mono_.empty() || mcs.empty()) {
            error_ = "Mono is needed for these tests: install mono-mcs and mono-runtime (scripts/setup does)";
            return;
        }
        const fs::path src = fs::path(TURBOLANE_SOURCE_DIR) / "tools" / "nrbf-peer";
        std::vector<fs::path> sources;
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().extension() == ".cs") sources.push_back(e.path());
        std::sort(sources.begin(), sources.end());
        uint64_t hash = 1469598103934665603ull;  // FNV-1a of the sources
        std::string files;
        for (const auto& s : sources) {
            std::ifstream f(s, std::ios::binary);
            for (char c : std::string(std::istreambuf_iterator<char>(f), {})) hash = (hash ^ uint8_t(c)) * 1099511628211ull;
            files += " " + Quote(s);
        }
        const fs::path dir = fs::path(TURBOLANE_BINARY_DIR) / "nrbf-peer" / std::to_string(hash);
        exe_ = dir / "Assembly-CSharp.exe";
        if (fs::exists(exe_)) return;
        // Built beside and renamed into place, so parallel test processes never see half a build.
        const fs::path tmp = dir.string() + ".tmp-" + std::to_string(::getpid());
        fs::create_directories(tmp);
        ShellResult built = Shell(Quote(mcs) + " -nologo -out:" + Quote(tmp / "Assembly-CSharp.exe") + files + " 2>&1");
        if (built.status != 0) {
            error_ = "mcs could not build the peer:\n" + built.out;
            return;
        }
        std::error_code ec;
        fs::rename(tmp, dir, ec);
        if (ec) fs::remove_all(tmp);
        if (!fs::exists(exe_)) error_ = "the peer was not built at " + exe_.string();
    }

    std::string mono_;
    fs::path exe_;
    std::string error_;
};

class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Peer::Get().error().empty()) GTEST_FAIL() << Peer::Get().error();
        dir_ = fs::temp_directory_path() / ("turbolane-interop-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Application::SetPersistentDataPath(dir_);
    }
    void TearDown() override {
        engine::Application::ResetPersistentDataPath();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

class NrbfInterop : public Interop, public ::testing::WithParamInterface<const char*> {};

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST_P(NrbfInterop, MonoWritesWeReadWeWriteMonoReads) {
    const std::string scenario = GetParam();
    const Peer& peer = Peer::Get();
    ShellResult wrote = peer("write " + scenario + " " + Quote(dir_ / "theirs.gd"));
    ASSERT_EQ(wrote.status, 0) << wrote.out;

    FileDataHelper::LoadStatus status{};
    std::shared_ptr<GameData> record = FileDataHelper::Load<GameData>("theirs", &status);
    ASSERT_TRUE(record) << "status " << int(status);
    const std::string ours = savefixtures::Dump(*record);
    EXPECT_EQ(ours, peer.Dump(dir_ / "theirs.gd")) << "we read Mono's file field for field";

    const std::vector<uint8_t> theirs = ReadFile(dir_ / "theirs.gd");
    if (scenario == "edge") {
        // Mono marks a local time in the repeated autumn hour with the fourth kind.
        engine::NrbfReadResult raw = engine::NrbfReader::Read(theirs);
        ASSERT_TRUE(raw.ok) << raw.error;
        EXPECT_EQ(raw.root.object()->Member("lastLoseEvent")->as<engine::NrbfDateTime>()->kindBits(), 3u);
        EXPECT_EQ(record->lastLoseEvent.Kind(), engine::DateTimeKind::Local);
    } else {
        // Without shared objects or spare list capacity our layout is Mono's, byte for byte.
        EXPECT_TRUE(GameDataStream::Encode(record.get()).bytes == theirs);
    }

    FileDataHelper::Save("ours", record.get());
    EXPECT_EQ(peer.Dump(dir_ / "ours.gd"), ours) << "Mono reads our file field for field";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, NrbfInterop, ::testing::Values("fresh", "midgame", "edge"));

TEST_F(Interop, MonoReadsAFortyCarSaveOfOurs) {
    const GameData g = savefixtures::MakeRecord(40);
    FileDataHelper::Save("ours", &g);
    EXPECT_EQ(Peer::Get().Dump(dir_ / "ours.gd"), savefixtures::Dump(g));
}

} // namespace
