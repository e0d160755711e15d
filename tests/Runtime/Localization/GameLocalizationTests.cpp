/*
 * Runs the static localization service on a small in-memory catalogue and checks look-up, slot
 * templates, number separators, language choice, caching and logging. The fixture owns the
 * resources, settings and application, and hands the service plain pointers to them through
 * Configure. Use() starts the service over for a given device language, so a test that replaces
 * the catalogue or the stored setting calls it afterwards. Because the service is shared static
 * state, the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Resources/MemoryResources.h"
#include "Runtime/Localization/GameLocalization.h"

using Runtime::Localization::GameLocalization;

namespace {

// The entries are picked for their edge cases: "time.night" has an empty Chinese text to force the
// fallback, "wave.killed" accepts digits alone in its slots, "menu.version" keeps its slot value
// untouched, and the two "tie" entries have literal parts of equal length.
const char* const Catalogue = R"({"entries": [
  {"key": "menu.continue", "ru": "Продолжить", "en": "Continue", "zh": "继续"},
  {"key": "wave.killed", "ru": "Убито {0}/{1}", "en": "Killed {0}/{1}", "zh": "已击杀 {0}/{1}", "numericSlots": [0, 1]},
  {"key": "time.night", "ru": "Ночь", "en": "Night", "zh": ""},
  {"key": "time.part", "ru": "Сейчас {0}", "en": "Now {0}", "zh": "现在 {0}"},
  {"key": "menu.version", "ru": "Альфа-версия {0}", "en": "Alpha {0}", "zh": "测试版 {0}", "verbatimSlots": [0]},
  {"key": "tie.first", "ru": "А {0}", "en": "first {0}", "zh": "一 {0}", "verbatimSlots": [0]},
  {"key": "tie.second", "ru": "{0} Б", "en": "{0} second", "zh": "{0} 二", "verbatimSlots": [0]}
]})";

class FakeApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameLocalization::Reset();
        resources.AddText(GameLocalization::CatalogResource, Catalogue);
        Use("ru");
        // The sink is added last, so lines logged by the set-up itself do not count in a test.
        Engine::Log::AddSink(log);
    }
    void TearDown() override {
        Engine::Log::RemoveSink(log);
        GameLocalization::Reset();
        // The service would otherwise keep pointers to resources, settings and application, which
        // die with the fixture.
        GameLocalization::Configure({});
    }
    // A device whose system language is `language`; resets the service.
    void Use(const std::string& language) {
        Engine::ApplicationOptions options;
        options.SystemLanguage = language;
        options.DataFolder = "/tmp";
        application = std::make_unique<Engine::Application>(fileSystem, options);
        GameLocalization::Reset();
        // The assignment above has destroyed the previous application, so the service needs the
        // new pointer before its next use.
        GameLocalization::Configure({&resources, &settings, application.get()});
    }

    // Declared before the application, which is built on it: members are destroyed in reverse
    // order, so the file system goes last.
    Engine::LocalFileSystem fileSystem;
    Engine::MemoryResources resources;
    Engine::MemoryStoredSettings settings;
    std::unique_ptr<Engine::Application> application;
    std::shared_ptr<Engine::CaptureLogSink> log = std::make_shared<Engine::CaptureLogSink>();
};

using GameLocalizationTest = FakeApplicationFixture;

struct TranslateCase {
    const char* language;
    const char* source;
    const char* expected;
};

TEST_F(GameLocalizationTest, TranslatesWholeTextsTemplatesTagsAndLines) {
    // The bare numbers match no entry. Just their decimal separator changes, to a comma for
    // Russian and a point for English and Chinese, while sign and percent stay. A text in capitals
    // still finds its entry and comes back in capitals.
    const TranslateCase cases[] = {
        {"en", "Продолжить", "Continue"},
        {"en", "ПРОДОЛЖИТЬ", "CONTINUE"},
        {"en", "  Продолжить \n", "Continue"},          // normalised before the exact look-up
        {"en", "Убито 3/10", "Killed 3/10"},
        {"en", "Убито x/10", "Убито x/10"},            // numeric slots take digits only
        {"zh", "Ночь", "Night"},                        // no Chinese text: English
        {"en", "3,5", "3.5"},
        {"zh", "-3,5%", "-3.5%"},
        {"ru", "+3.5%", "+3,5%"},
        {"ru", "Continue", "Продолжить"},               // any language's text translates
        {"en", "<color=#FF0000>Ночь</color>", "<color=#FF0000>Night</color>"},
        {"en", "<COLOR=#FF0000><B>Ночь</B></COLOR>", "<COLOR=#FF0000><B>Night</B></COLOR>"}, // tags in any case
        {"en", "Ночь\nПродолжить", "Night\nContinue"},
        {"en", "menu.continue", "Continue"},            // a key passed directly
        {"en", "Сейчас menu.continue", "Now menu.continue"}, // but not as a slot value
        {"en", "Сейчас Ночь", "Now Night"},             // slot values translate
        {"ru", "Альфа-версия 0.1", "Альфа-версия 0.1"}, // verbatim: not "0,1"
        {"en", "Unknown text", "Unknown text"},
    };
    for (const auto& c : cases) {
        // Starts the service over, so a row does not depend on the language of the row before it.
        Use(c.language);
        EXPECT_EQ(GameLocalization::Translate(c.source), c.expected) << c.language << ": " << c.source;
    }
}

TEST_F(GameLocalizationTest, SlotEqualToTheWholeSourceIsNotTranslatedAgain) {
    // "deep" stands second but has more literal text than "echo", so it must be tried first; if
    // "echo" took the nested text, it would come back unchanged. The sample has seven pairs of
    // angle brackets: depths 0 to 5 turn six of them into square ones, and the seventh is returned
    // as written.
    resources.AddText(GameLocalization::CatalogResource, R"({"entries": [
        {"key": "echo", "ru": "{0}", "en": "{0}"},
        {"key": "deep", "ru": "<{0}>", "en": "[{0}]"}
    ]})");
    Use("en");
    // "{0}" matches anything; its value is the whole source, so it stays as it is.
    EXPECT_EQ(GameLocalization::Translate("Something new"), "Something new");
    // Nesting stops at depth 5: six levels in, the rest is left as written.
    EXPECT_EQ(GameLocalization::Translate("<<<<<<<x>>>>>>>"), "[[[[[[<x>]]]]]]");
}

TEST_F(GameLocalizationTest, EqualLiteralLengthsKeepCatalogueOrder) {
    // The literals "А " and " Б" are both two characters long. The first entry takes "x Б" as its
    // slot value and keeps it verbatim; the second would have given "А x second".
    Use("en");
    // Both "А {0}" and "{0} Б" match "А x Б"; the earlier entry wins on every build.
    EXPECT_EQ(GameLocalization::Translate("А x Б"), "first x Б");
}

TEST_F(GameLocalizationTest, CacheIsClearedWhenFull) {
    Use("en");
    // Texts without a translation are cached too, so 512 different ones fill the cache. The next
    // new text empties it and is then stored itself, which leaves 1 and not 513.
    for (int i = 0; i < 512; ++i) GameLocalization::Translate("text " + std::to_string(i));
    EXPECT_EQ(GameLocalization::CacheSize(), 512u);
    GameLocalization::Translate("one more");
    EXPECT_EQ(GameLocalization::CacheSize(), 1u);
}

TEST_F(GameLocalizationTest, LanguageFollowsTheDeviceUntilAChoiceIsStored) {
    // A device language with no translation of its own, here "de", falls back to English.
    const std::pair<const char*, const char*> devices[] = {{"ru", "ru"}, {"zh", "zh"}, {"de", "en"}, {"en", "en"}};
    for (const auto& [device, expected] : devices) {
        Use(device);
        EXPECT_EQ(GameLocalization::Language(), expected) << device;
        EXPECT_EQ(GameLocalization::Selection(), "auto");
    }
    // Device languages may also arrive as names rather than codes.
    EXPECT_EQ(GameLocalization::ResolveLanguage("auto", "Chinese Traditional"), "zh");

    Use("ru");
    int changes = 0;
    auto subscription = GameLocalization::Changed().Add([&] { ++changes; });
    // One choice has three effects: the event fires once, the code is stored, and translations
    // switch at once without another Use().
    GameLocalization::Select("zh");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(settings.GetString(GameLocalization::PreferenceKey), "zh");
    EXPECT_EQ(GameLocalization::Translate("Продолжить"), "继续");

    GameLocalization::Select("klingon"); // not a supported code: stored as automatic
    EXPECT_EQ(settings.GetString(GameLocalization::PreferenceKey), "auto");
    EXPECT_EQ(GameLocalization::Language(), "ru");
}

TEST_F(GameLocalizationTest, UnsupportedStoredValueResolvesFromTheDevice) {
    // Written straight into the settings, past Select, which would have stored "auto". Selection
    // reports the raw value, while Language ignores it and goes by the device.
    settings.SetString(GameLocalization::PreferenceKey, "fr");
    Use("zh");
    EXPECT_EQ(GameLocalization::Language(), "zh");
    EXPECT_EQ(GameLocalization::Selection(), "fr");
}

TEST_F(GameLocalizationTest, UntranslatedCyrillicIsLoggedOnceOutsideRussian) {
    Use("en");
    GameLocalization::Translate("Совсем новый текст");
    GameLocalization::Translate("Совсем новый текст\n"); // another displayed text, same line
    // Counted, not just searched for: two hits would mean the log remembers raw texts instead of
    // normalised ones.
    int hits = 0;
    for (const auto& entry : log->Entries()) {
        const std::string& line = entry.Message;
        if (line.find("[Localization] No translation: Совсем новый текст") != std::string::npos) ++hits;
    }
    EXPECT_EQ(hits, 1);

    // From here a single line of any kind fails the test, because Russian output in Cyrillic is
    // what is wanted.
    log->Clear();
    Use("ru");
    GameLocalization::Translate("Другой текст");
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(GameLocalizationTest, BadCatalogueEntriesAreSkippedAndNamed) {
    resources.AddText(GameLocalization::CatalogResource, R"({"entries": [
        {"key": "a", "ru": "Один", "en": "One"},
        {"ru": "Два", "en": "Two"},
        {"key": "c", "ru": "Три"},
        {"key": "a", "ru": "Один", "en": "Uno"}
    ]})");
    Use("en");
    // Entries 0 and 3 share the key "a"; the earlier one stays, so the result is not "Uno".
    EXPECT_EQ(GameLocalization::Translate("Один"), "One");
    EXPECT_EQ(GameLocalization::Translate("Два"), "Два");
    std::string all;
    for (const auto& entry : log->Entries()) all += entry.Message + "\n";
    // Entry numbers in the messages count from 0, so entry 1 is the one without a key.
    EXPECT_NE(all.find("entry 1 has no key"), std::string::npos) << all;
    EXPECT_NE(all.find("entry 2 has no English text"), std::string::npos) << all;
    EXPECT_NE(all.find("entry 3 repeats the key \"a\""), std::string::npos) << all;
}

TEST_F(GameLocalizationTest, MissingOrMalformedCatalogueLeavesTextsInRussian) {
    // The three cases are no resource at all, text that is not JSON, and valid JSON without
    // "entries". The cast gives all list elements one type; a bare nullptr would keep the list
    // type from being deduced.
    for (const char* text : {static_cast<const char*>(nullptr), "{not json", R"({"rows": []})"}) {
        log->Clear();
        // Removed first, so that the null case really runs without a catalogue.
        resources.Remove(GameLocalization::CatalogResource);
        if (text) resources.AddText(GameLocalization::CatalogResource, text);
        Use("en");
        EXPECT_EQ(GameLocalization::Translate("Продолжить"), "Продолжить");
        EXPECT_EQ(GameLocalization::Translate("3,5"), "3.5"); // separators still follow the language
        // A third call, so that the count below shows the message is logged once and not per
        // look-up.
        GameLocalization::Translate("Ночь");
        int missing = 0;
        // An absent resource need not be named in the log; a malformed one must be.
        bool named = text == nullptr;
        for (const auto& entry : log->Entries()) {
        const std::string& line = entry.Message;
            if (line.find("Game localization catalogue is missing.") != std::string::npos) ++missing;
            if (line.find("Localization/GameText:") != std::string::npos) named = true;
        }
        EXPECT_EQ(missing, 1);
        EXPECT_TRUE(named);
    }
}

} // namespace
