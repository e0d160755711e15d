/*
 * Checks how the application object works out its data folder and language from an environment,
 * and how it passes links, clipboard text and lifecycle events to handlers. The environment is a
 * lookup function built from a map, so no test depends on the variables of the machine it runs on.
 * Data folders lie in a temporary folder that each fixture owns. Handlers that throw are part of
 * many tests: the exception must end up in the log and not reach the caller.
 */
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/TempFolder.h"

namespace {

using Engine::Application;
using Engine::LogLevel;

// The map is moved into the returned lambda, so the lookup stays valid after the argument is gone.
// An absent name gives nullopt, which keeps it apart from a variable that is set but empty.
Application::EnvironmentLookup Environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

class ApplicationTest : public testing::Test {
protected:
    // Builds an application with a data folder inside the temporary one and a Russian locale. It
    // borrows the fixture's file system, so it must not outlive the fixture.
    Application Make() {
        Engine::ApplicationOptions options;
        options.DataFolder = dir / "data";
        return Application(files, options, Environment({{"LANG", "ru_RU.UTF-8"}}));
    }
    TempFolder dir;
    Engine::LocalFileSystem files;
};

TEST(ApplicationDataFolder, FollowsXdgDataHome) {
    struct Case {
        std::map<std::string, std::string> Env;
        std::string Expected;
    };
    // An absolute XDG_DATA_HOME wins over HOME, and a trailing slash must not lead to a double one
    // in the result. Without it the folder falls back to .local/share below HOME.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/garden"},
        {{{"XDG_DATA_HOME", "/xdg/"}, {"HOME", "/home/u"}}, "/xdg/garden"},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/garden"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/garden"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {{{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/u"}}, "/home/u/.local/share/garden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Application::DefaultDataFolder(Environment(c.Env)), c.Expected) << c.Expected;
    }
}

TEST_F(ApplicationTest, ExplicitDataFolderIsCreatedWhenFirstAskedFor) {
    Engine::ApplicationOptions options;
    options.DataFolder = dir / "custom/data/";
    Application app(files, options, Environment({{"XDG_DATA_HOME", dir / "xdg"}}));
    // Constructing the application must not touch the disk. The folder appears only with the call
    // to PersistentDataPath below.
    EXPECT_FALSE(dir.Exists("custom"));

    // The trailing slash given in the options is gone from the result.
    EXPECT_EQ(app.PersistentDataPath(), dir / "custom/data");
    EXPECT_TRUE(files.DirectoryExists(dir / "custom/data"));
    // An explicit folder takes the place of the XDG one, which is then not created at all.
    EXPECT_FALSE(dir.Exists("xdg"));
}

TEST_F(ApplicationTest, DefaultDataFolderIsCreatedUnderXdgDataHome) {
    Application app(files, {}, Environment({{"XDG_DATA_HOME", dir / "xdg"}}));
    EXPECT_EQ(app.PersistentDataPath(), dir / "xdg/garden");
    EXPECT_TRUE(files.DirectoryExists(dir / "xdg/garden"));
}

TEST(ApplicationLanguage, ComesFromTheLocale) {
    struct Case {
        std::map<std::string, std::string> Env;
        std::string Expected;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG. Only the part ahead of the underscore
    // is kept, so ru_RU.UTF-8 gives ru, while the C and POSIX locales and an environment with no
    // locale give en.
    const Case cases[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "zh_TW.UTF-8"}}, "zh"},
        {{{"LANG", "de_DE@euro"}}, "de"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "zh_CN"}}, "zh"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "zh_CN"}, {"LC_ALL", "en_GB"}}, "en"},
        {{{"LANG", "ru_RU"}, {"LC_ALL", ""}}, "ru"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Application::LanguageFromEnvironment(Environment(c.Env)), c.Expected) << c.Expected;
    }
}

TEST_F(ApplicationTest, OptionsAndSettersControlThePlatformFlags) {
    Engine::ApplicationOptions options;
    options.DataFolder = dir / "data";
    options.Version = "1.2.3";
    options.IsAndroid = true;
    options.IsMobilePlatform = true;
    options.IsDebugBuild = false;
    options.SystemLanguage = "zh";
    Application app(files, options, Environment({{"LANG", "ru_RU"}}));
    EXPECT_EQ(app.Version(), "1.2.3");
    EXPECT_TRUE(app.IsAndroid());
    EXPECT_TRUE(app.IsMobilePlatform());
    EXPECT_FALSE(app.IsDebugBuild());
    // The options above leave this flag alone, so this checks its default.
    EXPECT_FALSE(app.IsEditor());
    // The language in the options beats the one from LANG, which would be ru.
    EXPECT_EQ(app.SystemLanguage(), "zh");

    app.SetIsEditor(true);
    app.SetIsAndroid(false);
    app.SetIsPlaying(false);
    EXPECT_TRUE(app.IsEditor());
    EXPECT_FALSE(app.IsAndroid());
    EXPECT_FALSE(app.IsPlaying());
    // Make() sets no language option, so here the locale decides.
    EXPECT_EQ(Make().SystemLanguage(), "ru");
}

TEST_F(ApplicationTest, OpenUrlPassesOnlyWebAndMailLinks) {
    auto app = Make();
    std::vector<std::string> opened;
    app.SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });

    const std::string allowed[] = {"https://example.com/garden?id=1", "http://example.com", "HTTPS://EXAMPLE.COM",
                                   "mailto:support@example.com"};
    for (const auto& url : allowed) EXPECT_TRUE(app.OpenURL(url)) << url;
    // The handler gets each link just as it was passed in, in order and with its upper case kept.
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(allowed), std::end(allowed)));

    // Besides other schemes, the list holds links with an allowed scheme that still must not pass:
    // with a space, a line break or nothing after the scheme. The string with an explicit length
    // carries a NUL character inside, which a plain literal would have been cut off at.
    const std::string refused[] = {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "example.com",
                                   "https://example.com/a b", "https://example.com/\n--flag", "https://", "mailto:",
                                   "", std::string("https://x.com/\0evil", 18), "intent://x#Intent;end"};
    for (const auto& url : refused) {
        // A fresh scope for each link makes sure that every refusal logs its own warning and none
        // is covered by an earlier one.
        Engine::CaptureLogScope log;
        EXPECT_FALSE(app.OpenURL(url)) << url;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refused to open")) << url;
    }
    // The count is unchanged, so no refused link got as far as the handler.
    EXPECT_EQ(opened.size(), std::size(allowed));
}

TEST_F(ApplicationTest, OpenUrlWithoutOrWithAFailingHandlerReportsFailure) {
    auto app = Make();
    {
        Engine::CaptureLogScope log;
        EXPECT_FALSE(app.OpenURL("https://example.com"));
        // With no handler set the call fails, and the log names the link that could not be opened.
        EXPECT_TRUE(log.Contains("https://example.com"));
    }
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a handler returning bool.
    app.SetUrlHandler([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
    Engine::CaptureLogScope log;
    EXPECT_FALSE(app.OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "no browser"));
}

TEST_F(ApplicationTest, ClipboardGoesThroughTheHandler) {
    auto app = Make();
    // No handler is set yet, so the text is kept in memory by the application itself.
    EXPECT_TRUE(app.SetClipboard("support@example.com"));
    EXPECT_EQ(app.Clipboard(), "support@example.com");

    std::string system;
    // The handler is a pair, first the writer and then the reader, both working on the local
    // string that stands in for the system clipboard.
    app.SetClipboardHandler({[&](const std::string& text) { system = text; }, [&] { return system; }});
    EXPECT_TRUE(app.SetClipboard("other"));
    EXPECT_EQ(system, "other");
    EXPECT_EQ(app.Clipboard(), "other");

    app.SetClipboardHandler({[](const std::string&) { throw std::runtime_error("no display"); }, [] {
                                 return std::string();
                             }});
    {
        Engine::CaptureLogScope log;
        // A writer that throws turns into a false result and a log entry.
        EXPECT_FALSE(app.SetClipboard("lost"));
        EXPECT_TRUE(log.Contains("no display"));
    }

    // An empty pair removes the handler and brings back the clipboard in memory, so the local
    // string keeps its last value.
    app.SetClipboardHandler({});
    EXPECT_TRUE(app.SetClipboard("memory again"));
    EXPECT_EQ(app.Clipboard(), "memory again");
    EXPECT_EQ(system, "other");
}

TEST_F(ApplicationTest, FocusAndPauseAreRaisedOnChangesOnly) {
    auto app = Make();
    std::vector<std::string> seen;
    const auto focusChangedSubscription = app.FocusChanged().Add([&](bool focused) { seen.push_back(focused ? "focus" : "blur"); });
    const auto pauseChangedSubscription = app.PauseChanged().Add([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });

    EXPECT_TRUE(app.IsFocused());
    // Of the six calls, this one and the second blur repeat the current state and are dropped. The
    // other four give the four entries expected below.
    app.RaiseFocusChanged(true); // already focused
    app.RaiseFocusChanged(false);
    app.RaiseFocusChanged(false);
    app.RaisePauseChanged(true);
    app.RaisePauseChanged(false);
    app.RaiseFocusChanged(true);

    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(ApplicationTest, QuittingIsRaisedOnceAndAThrowingHandlerDoesNotStopTheOthers) {
    auto app = Make();
    int flushed = 0;
    // Added before the counting handler, so in order of subscription the exception comes first and
    // the counter shows that the rest still ran.
    const auto quittingSubscription = app.Quitting().Add([] { throw std::runtime_error("broken handler"); });
    const auto quittingSubscription2 = app.Quitting().Add([&] { ++flushed; });

    Engine::CaptureLogScope log;
    app.RaiseQuitting();
    // The second call must do nothing, which is why the counter stays at 1.
    app.RaiseQuitting();

    EXPECT_TRUE(app.IsQuitting());
    EXPECT_EQ(flushed, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "broken handler"));
}

} // namespace
