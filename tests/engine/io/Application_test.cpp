/*
 * Checks the process-wide state behind Application: language, data folder, quit flag, and focus
 * and pause. The answers depend on environment variables, signals and earlier calls, and the state
 * is static. Each test therefore sets up what it needs and puts back what would affect later ones.
 */
#include "engine/io/Application.h"
#include "EnvGuard.h"
#include "TempDir.h"

#include <csignal>
#include <gtest/gtest.h>

using engine::Application;
namespace fs = std::filesystem;

TEST(Application, LanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* language;
        const char* code;
    } cases[] = {
        {"en_US.UTF-8", "English", "en"},
        {"vi_VN", "Vietnamese", "vi"},
        {"pt_BR.UTF-8@euro", "Portuguese", "pt"},
        {"de-AT", "German", "de"},
        {"zh_TW.UTF-8", "Chinese (Traditional)", "zh"},
        {"zh_CN.GB2312", "Chinese (Simplified)", "zh"},
        {"zh", "Chinese", "zh"},
        {"nb_NO.UTF-8", "Norwegian", "nb"},
        {"sr_RS@latin", "Serbo-Croatian", "sr"},
        {"xx_YY", "Unknown", "xx"},
        {"C", "Unknown", ""},
        {"C.UTF-8", "Unknown", ""},
        {"POSIX", "Unknown", ""},
        {"", "Unknown", ""},
    };
    // Only the part before the first separator gives the code, so pt_BR.UTF-8@euro yields pt. The
    // region matters to the name for Chinese: TW gives Traditional, CN gives Simplified, and plain
    // zh gives neither. C and POSIX name no language, so their code is empty, while the unknown xx
    // keeps its code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language);
        EXPECT_EQ(Application::LanguageCodeFromLocale(c.locale), c.code);
    }
}

TEST(Application, SystemLanguagePrefersLcAllThenLcMessagesThenLang) {
    testio::EnvGuard env;
    env.Set("LC_ALL", "de_DE.UTF-8");
    env.Set("LC_MESSAGES", "it_IT.UTF-8");
    env.Set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "German");
    // An empty LC_ALL counts as not set, so the lookup goes on to LC_MESSAGES and German becomes
    // Italian.
    env.Set("LC_ALL", "");
    EXPECT_EQ(Application::systemLanguage(), "Italian");
    env.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(Application::systemLanguage(), "French");
    EXPECT_EQ(Application::systemLanguageCode(), "fr");
}

TEST(Application, DataFolderPrecedenceAndCreation) {
    testio::TempDir tmp;
    testio::EnvGuard env;
    // Declared after tmp, so it is destroyed first, and the static path is cleared before the
    // folder goes away, even when a check throws or returns early.
    struct Reset {
        ~Reset() { Application::ResetPersistentDataPath(); }
    } reset;
    env.Set("HOME", (tmp / "home").c_str());
    env.Set("XDG_DATA_HOME", (tmp / "xdg").c_str());
    env.Set("TURBOLANE_DATA_DIR", (tmp / "env").c_str());

    // A path set by code beats all three variables, and asking for it creates the folder.
    Application::SetPersistentDataPath(tmp / "cli");
    EXPECT_EQ(Application::persistentDataPath(), tmp / "cli");
    EXPECT_TRUE(fs::is_directory(tmp / "cli"));

    Application::ResetPersistentDataPath();
    // The program's own variable is used as it stands, while the XDG and HOME folders below get a
    // turbolane folder added.
    EXPECT_EQ(Application::persistentDataPath(), tmp / "env");

    Application::ResetPersistentDataPath();
    env.Set("TURBOLANE_DATA_DIR", nullptr);
    EXPECT_EQ(Application::persistentDataPath(), tmp / "xdg/turbolane");

    Application::ResetPersistentDataPath();
    // A relative XDG_DATA_HOME is ignored, so the lookup falls through to .local/share under HOME.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Application::persistentDataPath(), tmp / "home/.local/share/turbolane");
    EXPECT_TRUE(fs::is_directory(tmp / "home/.local/share/turbolane"));
}

TEST(Application, QuitSignalsOnlySetTheFlag) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        Application::ClearQuitRequest();
        Application::InstallQuitSignalHandlers();
        // raise returns only after the handler has run, so the flag can be read straight away
        // without waiting.
        ASSERT_EQ(std::raise(sig), 0);  // the process must survive this
        EXPECT_TRUE(Application::IsQuitRequested());
    }
    // Puts the default action back, so that Ctrl-C stops the rest of the test run again instead of
    // only setting a flag.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    Application::ClearQuitRequest();
    Application::RequestQuit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ClearQuitRequest();
}

TEST(Application, FocusAndPauseNoticesFireOnChangeOnly) {
    std::vector<std::string> seen;
    auto f = Application::focusChanged.Add([&](bool v) { seen.push_back(v ? "focus" : "blur"); });
    auto p = Application::pauseChanged.Add([&](bool v) { seen.push_back(v ? "pause" : "resume"); });
    // Repeating the current state tells listeners nothing: six notices are sent, but only four
    // entries are seen.
    Application::NotifyFocus(true);  // already focused
    Application::NotifyFocus(false);
    Application::NotifyFocus(false);
    EXPECT_FALSE(Application::isFocused());
    Application::NotifyPause(true);
    EXPECT_TRUE(Application::isPaused());
    Application::NotifyPause(false);
    Application::NotifyFocus(true);
    // Both listeners hold a reference to the local vector, while the events outlive the test, so
    // they must be removed before it returns.
    Application::focusChanged.Remove(f);
    Application::pauseChanged.Remove(p);
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}
