// The fake opponents' names: the shipped list, a malformed list, distinct draws and the
// upper case of the tag over the rival.
#include "screens/Utils.h"

#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The resource roots are set by a static call, so they outlast a single test. TearDown therefore
// empties them again, and every change of roots is followed by ResetForTests so that the next test
// starts afresh.
struct NamesTest : ::testing::Test {
    void SetUp() override {
        engine::Resources::SetRoots({std::string(TURBOLANE_SOURCE_DIR) + "/resources"});
        Utils::ResetForTests();
    }
    void TearDown() override {
        engine::Resources::SetRoots({});
        Utils::ResetForTests();
    }
};

TEST_F(NamesTest, TheShippedListHoldsAFewHundredDistinctNames) {
    const auto& names = Utils::CurrentNamesList().names;
    EXPECT_GE(names.size(), 200u);
    // A set drops repeats, so equal sizes prove that no name occurs twice. The draw of ten
    // distinct names below is checked the same way.
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size());
    for (int i = 0; i < 50; ++i) {
        std::optional<std::string> n = Utils::GetRandomName();
        ASSERT_TRUE(n);
        EXPECT_TRUE(distinct.count(*n));
    }
    std::vector<std::string> ten = Utils::GetRandomNames(10);
    EXPECT_EQ(std::set<std::string>(ten.begin(), ten.end()).size(), 10u);
}

TEST_F(NamesTest, AskingForMoreDistinctNamesThanThereAreFails) {
    std::string error;
    // One more than the list holds is the smallest request that cannot be met. It gives an empty
    // result plus the error text, not a shorter list.
    EXPECT_TRUE(Utils::GetRandomNames(static_cast<int>(Utils::CurrentNamesList().names.size()) + 1, &error).empty());
    EXPECT_EQ(error, "Asking for more random names than there actually are!");
}

TEST_F(NamesTest, AMalformedOrMissingListIsEmptyAndGivesNoName) {
    // A single wrong entry rejects the whole list: "Ann" followed by 3 yields nothing, not just
    // "Ann".
    for (const char* bad : {"", "{", "[]", "{\"names\": 5}", "{\"names\": [\"Ann\", 3]}", "{\"other\": []}"})
        EXPECT_TRUE(Utils::ParseNames(bad).names.empty()) << bad;
    EXPECT_EQ(Utils::ParseNames("{\"names\": [\"Ann\", \"Bo\"]}").names, (std::vector<std::string>{"Ann", "Bo"}));
    // With no roots there is no list to read, and the draw returns an empty optional.
    engine::Resources::SetRoots({});
    Utils::ResetForTests();
    EXPECT_FALSE(Utils::GetRandomName());
}

TEST(UtilsUpper, UpperCaseByCodePointInEveryScript) {
    const std::pair<const char*, const char*> cases[] = {
        {"emil18", "EMIL18"},   {"émile_ñandú", "ÉMILE_ÑANDÚ"}, {"łukasz", "ŁUKASZ"},
        {"žofia", "ŽOFIA"},     {"иван", "ИВАН"},               {"ελενη", "ΕΛΕΝΗ"},
        {"straße", "STRAßE"},  {"ÿ", "Ÿ"},                     {"健太", "健太"},
    };
    // Characters without a single upper-case counterpart stay as they are, such as ß and 健太, while
    // ÿ maps to Ÿ, which lies outside Latin-1.
    for (auto& [in, out] : cases) EXPECT_EQ(Utils::ToUpper(in), out) << in;
    // Broken bytes never cut into the next character.
    EXPECT_EQ(Utils::ToUpper("a\xC3"), "A\xEF\xBF\xBD");
}

} // namespace
