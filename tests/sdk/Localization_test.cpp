// The text-language service and labels bound to its keys: the shipped tables (complete,
// same arguments, drawable in the shipped font), unknown languages and keys, the choice
// kept in the preferences, and labels re-reading their text on a change.
#include "sdk/localization/Localization.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/JsonMap.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "sdk/localization/LocalizedText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace engine;
using sdk::Localization;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder for its preferences and tables. Preferences, resource roots and
// the Localization instance are shared by the whole process, so a test that changes the roots must
// reload the tables, and TearDown puts all three back.
class L10n : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("turbolane-l10n-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left its folder behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "res" / "Localization");
        PlayerPrefs::Load(dir);
    }
    // Preferences and roots are emptied before the reload, so the reload picks up neither this
    // test's language nor its tables. The folder goes last.
    void TearDown() override {
        PlayerPrefs::Reset();
        Resources::SetRoots({});
        Localization::Instance().Reload();
        fs::remove_all(dir);
    }
    void UseShippedTables() {
        // The roots must be set first, because Reload reads the tables from them.
        Resources::SetRoots({fs::path(TURBOLANE_SOURCE_DIR) / "resources"});
        Localization::Instance().Reload();
    }
    // Two small tables of the test's own.
    void UseTestTables() {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before Reload reads them. German lacks "only.en" on purpose, to exercise the
        // fallback to English.
        std::ofstream(dir / "res/Localization/en.json")
            << R"({"name": "English", "strings": {"hello": "Hello {0}", "only.en": "Only English"}})";
        std::ofstream(dir / "res/Localization/de.json") << R"({"name": "Deutsch", "strings": {"hello": "Hallo {0}"}})";
        std::ofstream(dir / "res/Localization/bad.json") << R"({"strings": {}})";
        Resources::SetRoots({dir / "res"});
        Localization::Instance().Reload();
    }
    fs::path dir;
};

// Every "{N}" in the text (digits only between the braces).
std::set<std::string> Placeholders(const std::string& text) {
    // A set, so a translation may reorder or repeat its arguments and still match the English
    // text.
    std::set<std::string> out;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        // In "Hello {0}" open is 6 and close stops at 8, which gives the three characters "{0}".
        // The cast is needed because isdigit is undefined for negative char values, which UTF-8
        // bytes can be.
        size_t close = open + 1;
        while (close < text.size() && std::isdigit(static_cast<unsigned char>(text[close]))) ++close;
        // The first condition asks for at least one digit and so skips "{}"; the second keeps an
        // unclosed "{12" from reading past the end.
        if (close > open + 1 && close < text.size() && text[close] == '}')
            out.insert(text.substr(open, close - open + 1));
    }
    return out;
}

TEST_F(L10n, EveryOfferedLanguageHasACompleteTableTheFontCanDraw) {
    UseShippedTables();
    auto& l10n = Localization::Instance();
    auto listText = Resources::LoadText("Catalogue/LanguageData");
    ASSERT_TRUE(listText);
    nlohmann::json list;
    ASSERT_TRUE(ParseJson(*listText, list));
    std::vector<std::string> offered;
    // The languages come from the catalogue list and not from the tables found, so a language that
    // is offered without a table fails.
    for (auto& m : list["listLanguage"]) offered.push_back(m["name"].get<std::string>());
    ASSERT_GE(offered.size(), 2u);

    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    const std::vector<std::string> english = l10n.Keys("English");
    ASSERT_FALSE(english.empty());
    for (const std::string& language : offered) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(l10n.HasLanguage(language));
        EXPECT_EQ(l10n.Keys(language), english);
        // The language's own name has to be drawable too, not just its texts.
        for (char32_t c : utf8::Decode(language)) EXPECT_TRUE(font->HasGlyph(c)) << static_cast<uint32_t>(c);
        for (const std::string& key : english) {
            std::string text = l10n.GetIn(language, key);
            EXPECT_FALSE(text.empty()) << key;
            // Fails when a translation drops an argument or uses one the English text does not
            // have.
            EXPECT_EQ(Placeholders(text), Placeholders(l10n.GetIn("English", key))) << key;
            for (char32_t c : utf8::Decode(text)) EXPECT_TRUE(font->HasGlyph(c)) << key << " U+" << std::hex << static_cast<uint32_t>(c);
        }
    }
}

TEST_F(L10n, UnknownLanguagesAndKeysFallBack) {
    UseTestTables();
    auto& l10n = Localization::Instance();
    EXPECT_EQ(l10n.Languages(), (std::vector<std::string>{"Deutsch", "English"}));  // the nameless table is skipped
    EXPECT_EQ(l10n.CurrentLanguage(), "English");
    LogCapture log;
    EXPECT_FALSE(l10n.SetCurrentLanguage("Klingon"));
    EXPECT_EQ(l10n.CurrentLanguage(), "English");
    // A refused language must leave no trace in the preferences, and falling back to English is
    // not stored as a choice either.
    EXPECT_FALSE(PlayerPrefs::HasKey(Localization::kPreferenceKey));

    EXPECT_TRUE(l10n.SetCurrentLanguage("Deutsch"));
    EXPECT_EQ(l10n.Format("hello", {"Mia"}), "Hallo Mia");
    EXPECT_EQ(l10n.Get("only.en"), "Only English");  // missing in German: the English text
    EXPECT_EQ(l10n.Get("nowhere"), "nowhere");       // missing everywhere: the key, logged once
    EXPECT_EQ(l10n.Get("nowhere"), "nowhere");
    EXPECT_EQ(log.Count("[Localization] no text for \"nowhere\""), 1u);

    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* out;
    } cases[] = {{"{0} and {1}", {"a", "b"}, "a and b"}, {"{1}{0}", {"a", "b"}, "ba"}, {"{2} stays", {"a"}, "{2} stays"},
                 {"{x} {} {", {"a"}, "{x} {} {"}, {"{0}{0}", {"z"}, "zz"}};
    // An index without an argument stays as written, as in "{2} stays" with one argument, and so
    // do braces that hold no number. The same argument may be used more than once.
    for (const Case& c : cases) EXPECT_EQ(Localization::Substitute(c.text, c.args), c.out) << c.text;
}

TEST_F(L10n, TheChoiceIsKeptInThePreferences) {
    UseTestTables();
    auto& l10n = Localization::Instance();
    ASSERT_TRUE(l10n.SetCurrentLanguage("Deutsch"));
    // Dropping the preferences and loading them from the same folder imitates a restart, so the
    // choice has to have reached the disk without a separate save call here.
    PlayerPrefs::Reset();
    PlayerPrefs::Load(dir);  // the next run
    l10n.Reload();
    EXPECT_EQ(l10n.CurrentLanguage(), "Deutsch");

    // Written straight into the preferences, because SetCurrentLanguage would refuse this name.
    PlayerPrefs::SetString(Localization::kPreferenceKey, "Klingon");
    l10n.Reload();
    LogCapture log;
    // The capture starts after Reload and still sees the message, so the stored name is checked
    // when the language is first read. This line therefore has to come before the log check.
    EXPECT_EQ(l10n.CurrentLanguage(), "English");
    EXPECT_TRUE(log.Contains("stored language \"Klingon\" is unknown"));
}

TEST_F(L10n, BoundLabelsReadTheirTextAgainOnAChange) {
    UseTestTables();
    Engine engine;
    Text* shown = GameObject::Create("Shown")->AddComponent<Text>();
    Text* hidden = GameObject::Create("Hidden")->AddComponent<Text>();
    Localize(shown, "hello", {"Mia"});
    Localize(hidden, "hello", {"Ben"});
    hidden->gameObject()->SetActive(false);
    // The copy has to take over the key and the arguments as well, so that it follows the language
    // by itself.
    GameObject* copy = Instantiate(shown->gameObject());
    Text* gone = GameObject::Create("Gone")->AddComponent<Text>();
    Localize(gone, "hello");
    // Destroyed while bound: the change of language below must not touch this label.
    DestroyImmediate(gone->gameObject());
    EXPECT_EQ(shown->text(), "Hello Mia");

    ASSERT_TRUE(Localization::Instance().SetCurrentLanguage("Deutsch"));
    EXPECT_EQ(shown->text(), "Hallo Mia");
    EXPECT_EQ(copy->GetComponent<Text>()->text(), "Hallo Mia");
    // The text is read only after the label is active again, so a label may catch up at that point
    // instead of during the change.
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(hidden->text(), "Hallo Ben");
    // New arguments show at once, in the language that is current now.
    shown->GetComponent<sdk::LocalizedText>()->SetArgs({"Jo"});
    EXPECT_EQ(shown->text(), "Hallo Jo");
}

} // namespace
