/*
 * Checks the game's real catalogue against itself, against the default font, and against the
 * Russian texts written in the code and content. The first two tests read the JSON entries
 * directly. The last one collects string literals with Cyrillic letters from the source folders,
 * turns each into a text as a player would see it, and sends it through the localization service
 * in English and Chinese. A Russian text added to those folders without a catalogue entry
 * therefore fails here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Resources/MemoryResources.h"
#include "Engine/UI/Text/Font.h"
#include "Engine/UI/Text/Utf8.h"
#include "Runtime/Localization/GameLocalization.h"

using Runtime::Localization::GameLocalization;
namespace fs = std::filesystem;

namespace {

// parent_path removes the last component, so "/a/tests" gives "/a". With a trailing slash it would
// remove just the slash, so the macro has to be defined without one.
fs::path SourceRoot() { return fs::path(GARDEN_TEST_DATA_DIR).parent_path(); }

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened yields
// an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const nlohmann::json& Catalogue() {
    // Parsed at the first call and shared by the tests afterwards. An empty or malformed file
    // makes parse throw, which fails the calling test.
    static const nlohmann::json root =
        nlohmann::json::parse(ReadFile(SourceRoot() / "Content/Resources/Localization/GameText.json"));
    return root;
}

bool HasCyrillic(const std::string& text) {
    // Decoded first, because a Cyrillic letter takes two bytes in UTF-8. The range covers the
    // Cyrillic block and its supplement, so "Ж", U+0416, counts.
    for (const char32_t c : Engine::UI::Utf8::Decode(text)) {
        if (c >= 0x0400 && c <= 0x052F) return true;
    }
    return false;
}

// Returns the markers whole, with any format, sorted and with repeats kept. "{1} of {0}" and "{0}
// / {1}" thus compare equal, as translations may reorder slots, but using "{0}" twice in one
// language and once in another does not.
std::vector<std::string> Slots(const std::string& text) {
    static const std::regex slot(R"(\{(\d+)(:[^}]*)?\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), slot); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[0]);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Fills every "{n}" and "{n:fmt}" with a sample number, as the code would before display.
std::string FillSlots(const std::string& text) {
    static const std::regex slot(R"(\{\d+(:[^}]*)?\})");
    return std::regex_replace(text, slot, "7");
}

// Uses the service's own rule, so sources that differ just in what it ignores count as the same
// text.
std::string Normalised(const std::string& text) { return GameLocalization::Normalize(text); }

TEST(GameTextCatalogue, EntriesAreCompleteAndConsistent) {
    std::set<std::string> keys;
    std::map<std::string, std::string> sources; // normalised Russian -> key
    for (const auto& entry : Catalogue().at("entries")) {
        const std::string key = entry.value("key", "");
        const std::string ru = entry.value("ru", "");
        const std::string en = entry.value("en", "");
        const std::string zh = entry.value("zh", "");
        SCOPED_TRACE(key);
        EXPECT_FALSE(key.empty());
        EXPECT_TRUE(keys.insert(key).second) << "repeated key";
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(zh.empty());
        EXPECT_EQ(Slots(ru), Slots(en));
        EXPECT_EQ(Slots(ru), Slots(zh));
        // Catalogue slots carry no format: the service receives texts whose numbers are already
        // written out, so "{0:00}" belongs in the code and not here.
        for (const std::string& slot : Slots(ru)) EXPECT_EQ(slot.find(':'), std::string::npos) << slot;
        EXPECT_FALSE(HasCyrillic(en)) << en;
        EXPECT_FALSE(HasCyrillic(zh)) << zh;
        // emplace leaves an existing element alone, so on a clash `at` points to the earlier entry
        // and the message can name its key.
        const auto [at, inserted] = sources.emplace(Normalised(ru), key);
        EXPECT_TRUE(inserted) << "same source as " << at->second;
    }
}

TEST(GameTextCatalogue, EveryCharacterIsInTheFontChain) {
    const auto font = Engine::UI::Font::Default();
    std::set<char32_t> missing;
    for (const auto& entry : Catalogue().at("entries")) {
        for (const char* language : {"ru", "en", "zh"}) {
            for (const char32_t c : Engine::UI::Utf8::Decode(entry.value(language, ""))) {
                // Control characters such as a line break need no glyph.
                if (c >= 0x20 && !font->HasCharacter(c)) missing.insert(c);
            }
        }
    }
    // The set is ordered, so its first element is the lowest missing code point.
    EXPECT_TRUE(missing.empty()) << "first missing code point U+" << std::hex
                                 << static_cast<unsigned>(missing.empty() ? 0 : *missing.begin());
}

// Texts the code builds from pieces: each piece is checked through a text it forms.
const std::map<std::string, std::string>& Fragments() {
    // The key is the literal as found in the code, after unescaping and joining; the value is a
    // full text it appears in. A key that differs by one space is not found, and the bare piece is
    // then tested instead. printf markers such as "%02d" also need an entry, since FillSlots
    // replaces braces only.
    static const std::map<std::string, std::string> fragments = {
        {"Альфа-версия ", "Альфа-версия 0.1"},
        {"Сохранение не удалось прочитать. Файл сохранён здесь: ",
         "Сохранение не удалось прочитать. Файл сохранён здесь: /home/a/.local/share/garden/player_save.v2.unreadable.json"},
        {"Покупка: ", "Покупка: 5  Продажа: 3"},
        {"  Продажа: ", "  Продажа: 3"},
        {"день %d, %02d:%02d", "день 4, 05:00"},
    };
    return fragments;
}

// Texts shown as they are in every language: each language's button names it in itself.
bool ShownInItsOwnLanguage(const std::string& text) { return text == "Русский"; }

struct Literal {
    std::string text;
    std::string where;
};

// Gives a meaning of its own to \n alone; other escapes just lose their backslash, so \" becomes a
// quote. A backslash at the very end is kept.
std::string Unescape(const std::string& value) {
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            // Steps over the escaped character too. An escaped backslash followed by n therefore
            // gives a backslash and an n, not a line break.
            const char next = value[++i];
            unescaped += next == 'n' ? '\n' : next;
        } else {
            unescaped += value[i];
        }
    }
    return unescaped;
}

std::vector<Literal> CyrillicLiterals() {
    // C++ string literals and JSON string values; adjacent C++ literals (only white space
    // between them) are one text, as the compiler joins them.
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<Literal> found;
    for (const char* top : {"Runtime", "Infrastructure", "Content"}) {
        for (const auto& file : fs::recursive_directory_iterator(SourceRoot() / top)) {
            const auto ext = file.path().extension();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            // The catalogue would otherwise be checked against its own texts.
            if (file.path().filename() == "GameText.json") continue;
            const std::string text = ReadFile(file.path());
            const bool joins = ext != ".json";
            std::string current;
            std::size_t end = std::string::npos;
            // Ends the text gathered so far and keeps it if it has Cyrillic letters. A call with
            // nothing gathered adds nothing, so the first literal needs no special case.
            const auto flush = [&] {
                if (HasCyrillic(current)) found.push_back({current, file.path().lexically_relative(SourceRoot())});
                current.clear();
            };
            for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator();
                 ++it) {
                const auto start = static_cast<std::size_t>(it->position(0));
                // True when the first non-blank character after the previous literal is this one's
                // opening quote. In "ab" "cd" the first ends at 4 and the next non-blank is at 5,
                // where the second starts, so they join. With a comma between them the search
                // stops at 4 and they stay apart.
                const bool adjacent = joins && end != std::string::npos &&
                                      text.find_first_not_of(" \t\r\n", end) == start;
                if (!adjacent) flush();
                current += Unescape((*it)[1]);
                end = start + static_cast<std::size_t>(it->length(0));
            }
            // The last text is still waiting when the matches run out.
            flush();
        }
    }
    return found;
}

// Sets up the service with the real catalogue; the test parameter is the language to translate
// into.
class CodeTextsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        resources.AddText(GameLocalization::CatalogResource, Catalogue().dump());
        Engine::ApplicationOptions options;
        options.SystemLanguage = "ru";
        options.DataFolder = "/tmp";
        application = std::make_unique<Engine::Application>(fileSystem, options);
        GameLocalization::Reset();
        GameLocalization::Configure({&resources, &settings, application.get()});
        // The device is set to Russian, so the target language comes from this call alone.
        GameLocalization::SetPreviewLanguage(GetParam());
    }
    void TearDown() override {
        GameLocalization::Reset();
        GameLocalization::Configure({});
    }
    Engine::LocalFileSystem fileSystem;
    Engine::MemoryResources resources;
    Engine::MemoryStoredSettings settings;
    std::unique_ptr<Engine::Application> application;
};

TEST_P(CodeTextsTest, EveryRussianTextInTheCodeTranslates) {
    const auto literals = CyrillicLiterals();
    // Without this, a scan that collected no texts would pass.
    ASSERT_FALSE(literals.empty());
    for (const auto& literal : literals) {
        if (ShownInItsOwnLanguage(literal.text)) continue;
        const auto fragment = Fragments().find(literal.text);
        const std::string shown = fragment != Fragments().end() ? fragment->second : FillSlots(literal.text);
        const std::string translated = GameLocalization::Translate(shown);
        // Looks for leftover Cyrillic letters, not for correct wording; a slot value or fragment
        // that stays Russian fails as well.
        EXPECT_FALSE(HasCyrillic(translated)) << literal.where << ": \"" << shown << "\" -> \"" << translated << "\"";
    }
}

// Russian is left out because its translations are Cyrillic by nature.
INSTANTIATE_TEST_SUITE_P(Languages, CodeTextsTest, ::testing::Values("en", "zh"));

} // namespace
