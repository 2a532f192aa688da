/*
 * Checks how the services settings are found, cached and converted, whether they come from the
 * shipped resources, a file named with SetPath or a document set directly. The fixture gives each
 * test a temporary folder, where Put writes the file a test then names. The settings are static
 * and outlive a test, so TearDown resets them along with the resource roots. Bad input is answered
 * with a fallback value and a message, so those tests count log lines as well as values.
 */
#include "sdk/ServicesSettings.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using sdk::ServicesSettings;

namespace {

class ServicesSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place with a unique suffix, so the pattern has to be a
        // writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "turbolane-sdk-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        ServicesSettings::Reset();
        engine::Resources::SetRoots({});
        // With an error code the removal reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Overwrites the same file at each call. The temporary stream closes at the end of its
    // statement, so the text is written out before the path is returned.
    std::filesystem::path Put(const std::string& text) {
        auto p = dir_ / "services.json";
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::filesystem::path dir_;
};

TEST_F(ServicesSettingsTest, ShippedDefaultIsAnObjectWithAnAdsSection) {
    engine::Resources::SetRoots({std::filesystem::path(TURBOLANE_SOURCE_DIR) / "resources"});
    engine::LogCapture log;
    // Not enough alone: a missing file or section also gives an object, an empty one. The two log
    // checks tell the cases apart.
    EXPECT_TRUE(ServicesSettings::Section("ads").is_object());
    EXPECT_FALSE(log.Contains("[ServicesSettings] cannot read"));
    EXPECT_FALSE(log.Contains("no \"ads\" section"));
}

TEST_F(ServicesSettingsTest, NamedFileGivesItsSectionsAndTypedValues) {
    ServicesSettings::SetPath(Put(R"({"ads": {"on": true, "delay": 0.5, "count": 3, "name": "x",
                                          "big": 5000000000, "neg": -2}})"));
    EXPECT_EQ(ServicesSettings::Section("ads")["count"], 3);
    EXPECT_TRUE(ServicesSettings::Value("ads", "on", false));
    EXPECT_FLOAT_EQ(ServicesSettings::Value("ads", "delay", 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(ServicesSettings::Value("ads", "count", 0.0f), 3.0f);  // a whole number is a number
    EXPECT_EQ(ServicesSettings::Value("ads", "count", 0), 3);
    EXPECT_EQ(ServicesSettings::Value("ads", "neg", 0), -2);
    EXPECT_EQ(ServicesSettings::Value<std::string>("ads", "name", ""), "x");
    EXPECT_EQ(ServicesSettings::Value("ads", "missing", 7), 7);
    // Above 2147483647, the largest 32-bit int, so it is asked for as int64_t.
    EXPECT_EQ(ServicesSettings::Value<int64_t>("ads", "big", 0), 5000000000);
}

TEST_F(ServicesSettingsTest, WrongKindsFallBackAndAreLoggedOncePerMember) {
    ServicesSettings::SetPath(Put(R"({"ads": {"on": "yes", "delay": 1.5, "big": 5000000000, "neg": -1}})"));
    engine::LogCapture log;
    // Three rounds, so that a message repeated at each lookup would give a count of 3 instead of
    // 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ServicesSettings::Value("ads", "on", false));
        EXPECT_EQ(ServicesSettings::Value("ads", "delay", 4), 4);          // 1.5 is no whole number
        EXPECT_EQ(ServicesSettings::Value("ads", "big", 9), 9);            // out of int's range
        EXPECT_EQ(ServicesSettings::Value<unsigned>("ads", "neg", 2u), 2u);  // out of unsigned's range
    }
    EXPECT_EQ(log.Count("ads.on should be true or false"), 1u);
    EXPECT_EQ(log.Count("ads.delay should be a whole number"), 1u);
    EXPECT_EQ(log.Count("ads.big should be"), 1u);
    EXPECT_EQ(log.Count("ads.neg should be"), 1u);
}

TEST_F(ServicesSettingsTest, BadFilesAndSectionsGiveEmptySectionsLoggedOnce) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"missing file", "", "cannot read"},
        {"not JSON", "{\"ads\": ", "is not a JSON object"},
        {"JSON but not an object", "[1, 2]", "is not a JSON object"},
        {"no such section", R"({"consent": {}})", "no \"ads\" section"},
        {"section not an object", R"({"ads": [true]})", "the \"ads\" section is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Naming the path again at each turn drops the previous case's document, even where the
        // file name is the same.
        ServicesSettings::SetPath(c.text.empty() ? dir_ / "absent.json" : Put(c.text));
        engine::LogCapture log;
        for (int i = 0; i < 3; ++i) {
            nlohmann::json s = ServicesSettings::Section("ads");
            EXPECT_TRUE(s.is_object());
            EXPECT_TRUE(s.empty());
            EXPECT_EQ(ServicesSettings::Value("ads", "fill", false), false);
        }
        // Six lookups, three by Section and three by Value, share one message.
        EXPECT_EQ(log.Count(c.message), 1u);
    }
}

TEST_F(ServicesSettingsTest, FileIsReadOnceUntilThePathIsSetAgain) {
    auto p = Put(R"({"ads": {"n": 1}})");
    ServicesSettings::SetPath(p);
    EXPECT_EQ(ServicesSettings::Value("ads", "n", 0), 1);
    // Changes the file on disk behind the same path: the value stays 1 until SetPath, even with an
    // unchanged path, makes it be read again.
    Put(R"({"ads": {"n": 2}})");
    EXPECT_EQ(ServicesSettings::Value("ads", "n", 0), 1);
    ServicesSettings::SetPath(p);
    EXPECT_EQ(ServicesSettings::Value("ads", "n", 0), 2);
    ServicesSettings::SetDocumentForTests({{"ads", {{"n", 3}}}});
    EXPECT_EQ(ServicesSettings::Value("ads", "n", 0), 3);
}

} // namespace
