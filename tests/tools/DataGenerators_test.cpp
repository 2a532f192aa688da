// The committed level tables and catalogue files are exactly what their generators
// write: regenerate into a temporary folder and compare file by file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
// cannot be opened reads as empty.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the X characters in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "turbolane-datagen-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload reports a failed clean-up without throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct Generator {
    const char* tool;        // under the build's tools/
    const char* committed;   // under resources/
    const char* extension;   // of the files it writes
};

TEST(DataGenerators, CommittedOutputIsUpToDate) {
    const Generator generators[] = {
        {"leveltables/turbolane_leveltables", "Data", ".csv"},
        {"catalogue/turbolane_catalogue", "Catalogue", ".json"},
    };
    for (const auto& g : generators) {
        TempDir out;
        // The quotes keep paths with spaces in one argument.
        std::string cmd = "'" + std::string(TURBOLANE_BINARY_DIR) + "/tools/" + g.tool + "' --out '" +
                          out.path().string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << g.tool;
        const fs::path committed = fs::path(TURBOLANE_SOURCE_DIR) / "resources" / g.committed;
        int files = 0;
        for (const auto& entry : fs::directory_iterator(out.path())) {
            ++files;
            const fs::path shipped = committed / entry.path().filename();
            ASSERT_TRUE(fs::exists(shipped)) << shipped << " is not committed";
            // Compared inside EXPECT_TRUE so that a mismatch prints the hint below and not two
            // whole files.
            EXPECT_TRUE(Slurp(entry.path()) == Slurp(shipped))
                << shipped << " differs from its generator's output; run " << g.tool << " --out " << committed;
        }
        int shipped = 0;
        // The loop above finds committed files that are missing or stale; this count finds
        // leftovers. If the generator writes 12 tables and the folder holds 13, every comparison
        // passes but 12 against 13 fails. Files with other extensions are not counted.
        for (const auto& entry : fs::directory_iterator(committed)) shipped += entry.path().extension() == g.extension;
        EXPECT_GT(files, 0) << g.tool;
        EXPECT_EQ(files, shipped) << committed << " holds files no generator writes";
    }
}

} // namespace
