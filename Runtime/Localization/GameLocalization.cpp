/*
 * Translates displayed texts by looking up the text itself, in whichever catalogue language it was
 * written. The first call that needs the catalogue loads it into one static State, picks the
 * language and builds two tables: exact texts and patterns for texts with numbered slots.
 * Translate goes through a cache to TranslateInternal, which tries the tables and then splits the
 * text into smaller parts. Both tables and the cache hold results in the current language, so a
 * language change has to rebuild them before listeners hear of it. Configure must come before that
 * first load, which is not repeated until Reset.
 */
#include "Runtime/Localization/GameLocalization.h"

// Must stand before the include: it makes the plain pcre2_ names mean the 8-bit library, which
// reads UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "Engine/Core/Log.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IStoredSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/UI/Text/Utf8.h"

namespace Runtime::Localization {
namespace {

// Match data for the expressions that take turns with it (see Regex). A block keeps the
// match frames its first match needed (20 KB or more), which the catalogue's hundreds of
// patterns would each hold for nothing.
class SharedMatchData {
public:
    SharedMatchData() = default;
    SharedMatchData(const SharedMatchData&) = delete;
    SharedMatchData& operator=(const SharedMatchData&) = delete;
    ~SharedMatchData() {
        if (data_) pcre2_match_data_free(data_);
    }
    // Room for `pairs` spans; a larger block replaces the one before.
    pcre2_match_data* Get(std::uint32_t pairs) {
        // The block is replaced only when it is too small. A Group call right after a Match asks
        // for the same number of pairs, so it gets the same block with the spans still in it.
        if (!data_ || pcre2_get_ovector_count(data_) < pairs) {
            if (data_) pcre2_match_data_free(data_);
            data_ = pcre2_match_data_create(pairs, nullptr);
        }
        return data_;
    }

private:
    pcre2_match_data* data_ = nullptr;
};

// One block a thread: a text translated off the main thread (an advert card's) never
// matches into the block the main thread is reading.
SharedMatchData& SharedMatch() {
    thread_local SharedMatchData data;
    return data;
}

// One compiled expression, freed with its owner. A shared one matches into SharedMatch():
// its spans stay readable only until another shared expression matches.
class Regex {
public:
    // Patterns and subjects are read as UTF-8, and invalid bytes in a subject simply fail to match
    // instead of failing the whole call. A pattern that does not compile throws; nothing has been
    // allocated by then, so the destructor not running leaks nothing.
    Regex(const std::string& pattern, std::uint32_t options, bool shared = false) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              options | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
        if (!code_) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            throw std::invalid_argument("Bad pattern '" + pattern + "': " + reinterpret_cast<const char*>(message));
        }
        if (shared) {
            std::uint32_t captures = 0;
            pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &captures);
            // Span 0 is the whole match, so an expression with two slots needs 3 pairs.
            pairs_ = captures + 1;
        } else {
            match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
        }
    }
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;
    ~Regex() {
        if (match_) pcre2_match_data_free(match_);
        pcre2_code_free(code_);
    }

    // Matches at or after `start`; the groups' spans stay readable until the next call.
    bool Match(const std::string& subject, std::size_t start = 0) const {
        // The whole subject is passed with an offset, not a cut-off tail, so spans count bytes
        // from the start of the subject and \A matches only there.
        const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0,
                                   Data(), nullptr);
        return rc > 0;
    }
    std::pair<std::size_t, std::size_t> Group(int index) const {
        pcre2_match_data* data = Data();
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        // The shared block may have been sized for an expression with more groups, so a shared
        // expression is bounded by its own pair count and not by the block's.
        const std::uint32_t count = match_ ? pcre2_get_ovector_count(data) : pairs_;
        if (index < 0 || static_cast<std::uint32_t>(index) >= count) return {PCRE2_UNSET, PCRE2_UNSET};
        return {ovector[2 * index], ovector[2 * index + 1]};
    }
    // Tells two cases apart: no group of that name gives nullopt, while a group that took no part
    // in the match gives an empty string. The subject must be the one last matched, since the
    // spans are offsets into it.
    std::optional<std::string> Named(const std::string& subject, const std::string& name) const {
        const int number = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
        if (number < 0) return std::nullopt;
        const auto [begin, end] = Group(number);
        if (begin == PCRE2_UNSET) return std::string();
        return subject.substr(begin, end - begin);
    }

private:
    pcre2_match_data* Data() const { return match_ ? match_ : SharedMatch().Get(pairs_); }

    pcre2_code* code_ = nullptr;
    pcre2_match_data* match_ = nullptr;
    std::uint32_t pairs_ = 0; // a shared expression's spans, the whole match included
};

// Finds slots such as {0}, with the number as group 1. It is not a shared expression, so scanning
// for slots leaves the spans in SharedMatch() untouched.
const Regex& SlotsRegex() {
    static const Regex regex(R"(\{(\d+)\})", 0);
    return regex;
}
// PCRE2_UCP widens \s to Unicode spaces, the no-break space among them.
const Regex& WhitespaceRegex() {
    static const Regex regex(R"(\s+)", PCRE2_UCP);
    return regex;
}
// Takes a whole text such as "-1.5%" or "2,75": digits are required on both sides of a single
// separator.
const Regex& DecimalNumberRegex() {
    static const Regex regex(R"(\A[+\-]?[0-9]+[.,][0-9]+%?\z)", 0);
    return regex;
}
// Takes at least two parts of lower-case letters, digits or underscores joined by dots, as in
// "shop.buy_button".
const Regex& LooksLikeKeyRegex() {
    static const Regex regex(R"(\A[a-z0-9_]+(\.[a-z0-9_]+)+\z)", 0);
    return regex;
}
// A run without angle brackets followed by a tag or the end ("$" also before a final line break).
const Regex& TagRunRegex() {
    static const Regex regex(R"(([^<>]+)(?=<|$))", 0);
    return regex;
}

// Makes catalogue text match itself inside an expression: "Sure? (1)" becomes "Sure\? \(1\)".
// Going byte by byte is fine for UTF-8, because the bytes of a longer character never equal an
// ASCII sign.
std::string EscapeLiteral(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        if (std::string_view(R"(\^$.|?*+()[]{}-/#)").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Characters above U+FFFF count as 2, the surrogate pair they take in UTF-16. The result serves to
// rank patterns, not to index into the text.
std::size_t Utf16Length(const std::string& text) {
    std::size_t length = 0;
    for (const char32_t c : Engine::UI::Utf8::Decode(text)) length += c > 0xFFFF ? 2 : 1;
    return length;
}

bool HasCyrillic(const std::string& text) {
    for (const char32_t c : Engine::UI::Utf8::Decode(text)) {
        // The range covers the Cyrillic and Cyrillic Supplement blocks.
        if (c >= 0x0400 && c <= 0x052F) return true;
    }
    return false;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A field that is absent or not an array gives an empty list, and elements that are not integers
// are passed over.
std::vector<int> IntList(const nlohmann::json& entry, const char* name) {
    std::vector<int> list;
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_array()) return list;
    for (const auto& value : *found) {
        if (value.is_number_integer()) list.push_back(value.get<int>());
    }
    return list;
}

// Absent and wrongly typed fields both read as empty, which the loader treats as a missing text.
std::string StringField(const nlohmann::json& entry, const char* name) {
    const auto found = entry.find(name);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

// A slotted source text compiled into an expression, with the translation it leads to. It is a
// shared expression, so its captures must be read before another pattern is matched on the same
// thread.
class SlotPattern {
public:
    SlotPattern(const std::string& expression, std::string targetText, std::size_t literal,
                std::vector<int> verbatim)
        : regex(expression, PCRE2_DOTALL, true), target(std::move(targetText)), literalLength(literal),
          verbatimSlots(std::move(verbatim)) {}

    Regex regex;
    std::string target;
    std::size_t literalLength;
    std::vector<int> verbatimSlots;
};

// The data behind the static methods. byKey stores positions in entries, so the two are filled and
// cleared together; exact, patterns and cache are derived from entries and the language.
struct GameLocalization::State {
    Services services;
    std::vector<Entry> entries; // catalogue order
    std::map<std::string, std::size_t> byKey;
    std::unordered_map<std::string, std::string> exact;
    // Held by pointer because a Regex can be neither copied nor moved, while the sort in
    // BuildLookup has to reorder them.
    std::vector<std::unique_ptr<SlotPattern>> patterns;
    std::unordered_map<std::string, std::string> cache;
    std::optional<std::string> language;
    bool loaded = false;
    Engine::Event<> changed;
    std::set<std::string> reportedUntranslated;
};

const std::vector<std::string>& GameLocalization::SupportedLanguages() {
    static const std::vector<std::string> languages = {English, Russian, ChineseSimplified};
    return languages;
}

GameLocalization::State& GameLocalization::S() {
    static State state;
    return state;
}

// Loads nothing itself. Resources are read at the first load, so setting them later has no effect
// on the catalogue until Reset; settings and application are looked up again at each use.
void GameLocalization::Configure(const Services& services) { S().services = services; }

Engine::Event<>& GameLocalization::Changed() { return S().changed; }

std::string GameLocalization::Language() {
    EnsureInitialized();
    // Empty when the catalogue failed to load and no language has been set since.
    return S().language.value_or(std::string());
}

std::string GameLocalization::Selection() {
    EnsureInitialized();
    const Engine::IStoredSettings* settings = S().services.Settings;
    return settings ? settings->GetString(PreferenceKey, Automatic) : std::string(Automatic);
}

std::string GameLocalization::DeviceLanguage() {
    const Engine::IApplication* application = S().services.Application;
    return application ? application->SystemLanguage() : std::string(English);
}

void GameLocalization::EnsureInitialized() {
    State& state = S();
    if (state.loaded) return;
    // Set before the work, so a failed load is logged once and not tried again on every call.
    state.loaded = true;

    std::optional<std::string> text;
    if (state.services.Resources) text = state.services.Resources->LoadText(CatalogResource);
    nlohmann::json root;
    if (text) {
        try {
            root = nlohmann::json::parse(*text);
            if (!root.is_object() || !root.contains("entries") || !root["entries"].is_array()) {
                throw std::invalid_argument("it has no \"entries\" array");
            }
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string(CatalogResource) + ": the catalogue cannot be read: " + error.what());
            // Dropping the text sends an unreadable catalogue down the same path as a missing one.
            text.reset();
        }
    }
    if (!text) {
        Engine::Log::Error("Game localization catalogue is missing.");
        return;
    }

    std::size_t index = 0;
    for (const auto& row : root["entries"]) {
        // Counted before any row is skipped, so the number in a message is the row's place in the
        // file's array.
        const std::size_t at = index++;
        if (!row.is_object()) {
            Engine::Log::Error(std::string(CatalogResource) + ": entry " + std::to_string(at) +
                               " is not an object and is skipped.");
            continue;
        }
        Entry entry;
        entry.Key = StringField(row, "key");
        entry.En = StringField(row, "en");
        entry.Ru = StringField(row, "ru");
        entry.Zh = StringField(row, "zh");
        entry.NumericSlots = IntList(row, "numericSlots");
        entry.VerbatimSlots = IntList(row, "verbatimSlots");
        // English is required because Target falls back to it when another language has no text.
        if (entry.Key.empty() || entry.En.empty()) {
            Engine::Log::Error(std::string(CatalogResource) + ": entry " + std::to_string(at) + " has no " +
                               (entry.Key.empty() ? "key" : "English text") + " and is skipped.");
            continue;
        }
        if (state.byKey.count(entry.Key)) {
            Engine::Log::Error(std::string(CatalogResource) + ": entry " + std::to_string(at) + " repeats the key \"" +
                               entry.Key + "\"; the first entry keeps it.");
            continue;
        }
        // The size before push_back is the position the entry is about to take.
        state.byKey.emplace(entry.Key, state.entries.size());
        state.entries.push_back(std::move(entry));
    }

    const std::string stored =
        state.services.Settings ? state.services.Settings->GetString(PreferenceKey, Automatic) : Automatic;
    // The language has to be known before BuildLookup, which stores the targets in it.
    state.language = ResolveLanguage(stored, DeviceLanguage());
    BuildLookup();
}

// A supported selection wins outright; anything else, the automatic choice included, follows the
// device. "zh-TW" and "Chinese Traditional" both lead to simplified Chinese, "ru-RU" to Russian,
// and "de" to English.
std::string GameLocalization::ResolveLanguage(const std::string& selection, const std::string& deviceLanguage) {
    const auto& supported = SupportedLanguages();
    if (std::find(supported.begin(), supported.end(), selection) != supported.end()) return selection;
    std::string device = deviceLanguage;
    std::transform(device.begin(), device.end(), device.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Device languages come as codes ("zh", "ru") or names ("Chinese Traditional").
    if (device.rfind("zh", 0) == 0 || device.rfind("chinese", 0) == 0) return ChineseSimplified;
    if (device.rfind("ru", 0) == 0 || device == "russian") return Russian;
    return English;
}

// An unsupported selection is stored as the automatic choice. The language is then resolved
// afresh, so choosing automatic takes effect at once.
void GameLocalization::Select(const std::string& selection) {
    EnsureInitialized();
    const auto& supported = SupportedLanguages();
    const std::string choice =
        std::find(supported.begin(), supported.end(), selection) != supported.end() ? selection : Automatic;
    if (Engine::IStoredSettings* settings = S().services.Settings) {
        settings->SetString(PreferenceKey, choice);
        try {
            settings->Save();
        } catch (const std::exception& error) {
            // The choice still applies to this run; the next save of the settings retries it.
            Engine::Log::Error(std::string("[Localization] Could not save \"") + PreferenceKey + "\": " + error.what());
        }
    }
    SetPreviewLanguage(ResolveLanguage(choice, DeviceLanguage()));
}

// Applies a language without storing it; an unsupported code means English. The tables are rebuilt
// before the event is raised, so a listener that translates again gets texts in the new language.
void GameLocalization::SetPreviewLanguage(const std::string& code) {
    EnsureInitialized();
    const auto& supported = SupportedLanguages();
    S().language = std::find(supported.begin(), supported.end(), code) != supported.end() ? code : English;
    BuildLookup();
    S().changed.RaiseEach([](const std::exception& error) { Engine::Log::Exception(error, "GameLocalization.Changed"); });
}

// An entry without a text in the current language shows its English one.
std::string GameLocalization::Target(const Entry& entry) {
    const std::string& language = S().language.value_or(std::string());
    if (language == Russian) return entry.Ru.empty() ? entry.En : entry.Ru;
    if (language == ChineseSimplified) return entry.Zh.empty() ? entry.En : entry.Zh;
    return entry.En;
}

// Registers each entry's texts in all three languages as sources, so a text already shown in one
// language can be translated into another. Upper-case forms of the Russian and English texts lead
// to an upper-case target, which covers labels that were capitalised before translation.
void GameLocalization::BuildLookup() {
    State& state = S();
    state.exact.clear();
    state.patterns.clear();
    // Cached results belong to the previous language and would otherwise be served again.
    state.cache.clear();
    for (const Entry& entry : state.entries) {
        const std::string target = Target(entry);
        const std::string upperTarget = Engine::UI::Utf8::ToUpperInvariant(target);
        AddSource(entry.Ru, target, entry);
        AddSource(entry.En, target, entry);
        AddSource(Engine::UI::Utf8::ToUpperInvariant(entry.Ru), upperTarget, entry);
        AddSource(Engine::UI::Utf8::ToUpperInvariant(entry.En), upperTarget, entry);
        AddSource(entry.Zh, target, entry);
    }
    // Stable, so equal lengths keep catalogue order and then registration order on every build.
    std::stable_sort(state.patterns.begin(), state.patterns.end(),
                     [](const auto& a, const auto& b) { return a->literalLength > b->literalLength; });
}

// Turns one source text into a lookup entry. "Buy {0} for {1}" becomes \ABuy (?<p0>.*?) for
// (?<p1>.*?)\z with a literal length of 9, the fixed characters "Buy " and " for ". A text without
// slots goes to the exact table.
void GameLocalization::AddSource(const std::string& source, const std::string& target, const Entry& entry) {
    if (source.empty()) return;
    const Regex& slots = SlotsRegex();
    std::string expression = "\\A";
    std::string literal;
    std::size_t position = 0;
    bool anySlot = false;
    while (position <= source.size() && slots.Match(source, position)) {
        const auto [begin, end] = slots.Group(0);
        const auto [numberBegin, numberEnd] = slots.Group(1);
        const std::string before = source.substr(position, begin - position);
        const std::string digits = source.substr(numberBegin, numberEnd - numberBegin);
        int number = 0;
        try {
            number = std::stoi(digits);
        } catch (const std::exception&) {
            number = -1; // too many digits: no slot can be named so
        }
        expression += EscapeLiteral(before);
        literal += before;
        const std::string name = "p" + digits;
        // A numeric slot accepts digits, separators and signs, so "Level {0}" with slot 0 numeric
        // matches "Level 12" but not "Level up". Other slots take as little text as they can,
        // possibly none.
        expression += Contains(entry.NumericSlots, number) ? "(?<" + name + ">[0-9.,+\\-]+)" : "(?<" + name + ">.*?)";
        anySlot = true;
        position = end;
    }
    if (!anySlot) {
        // Assignment overwrites, so when two entries share a source text the one registered later
        // wins. Among patterns of equal length it is the earlier one.
        S().exact[Normalize(source)] = target;
        return;
    }
    const std::string after = source.substr(position);
    // The anchors at both ends make a pattern cover the whole text, never a part of it.
    expression += EscapeLiteral(after) + "\\z";
    literal += after;
    try {
        S().patterns.push_back(
            std::make_unique<SlotPattern>(expression, target, Utf16Length(literal), entry.VerbatimSlots));
    } catch (const std::exception& error) {
        // A slot number used twice in one text cannot be a named group twice.
        Engine::Log::Error(std::string(CatalogResource) + ": entry \"" + entry.Key + "\" has a text that cannot be " +
                           "matched and is left out: " + error.what());
    }
}

// Collapses each whitespace run, line breaks included, to one space and trims the ends: "  Buy \n
// now " becomes "Buy now". Exact sources and looked-up texts both pass through here, so layout
// differences do not prevent a hit.
std::string GameLocalization::Normalize(const std::string& text) {
    const Regex& whitespace = WhitespaceRegex();
    std::string out;
    std::size_t position = 0;
    while (position < text.size() && whitespace.Match(text, position)) {
        const auto [begin, end] = whitespace.Group(0);
        out += text.substr(position, begin - position);
        out += ' ';
        position = end;
    }
    out += text.substr(position);
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const auto last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

std::string GameLocalization::Translate(const std::string& source) {
    if (source.empty()) return source;
    EnsureInitialized();
    State& state = S();
    if (const auto hit = state.cache.find(source); hit != state.cache.end()) return hit->second;
    std::string result = TranslateInternal(source, 0);
    // The cache is emptied as a whole at its limit, which bounds memory for texts that keep
    // changing, such as counters. Dropped texts are simply translated again.
    if (state.cache.size() >= MaxCacheEntries) state.cache.clear();
    state.cache.emplace(source, result);
    return result;
}

std::size_t GameLocalization::CacheSize() { return S().cache.size(); }

// Tries the steps from most to least specific, and the first that applies decides the result:
// decimal number, exact text, key, pattern, tagged text, separate lines. Slots, tag runs and lines
// come back here one level deeper; beyond MaxDepth a text is returned as it is.
std::string GameLocalization::TranslateInternal(const std::string& source, int depth) {
    if (depth > MaxDepth || source.empty()) return source;
    State& state = S();
    const std::string& language = state.language.value_or(std::string());

    if (DecimalNumberRegex().Match(source)) {
        std::string out = source;
        // Only the separator changes: "1.5%" reads "1,5%" in Russian, and "1,5%" reads "1.5%" in
        // the other languages.
        if (language == Russian) std::replace(out.begin(), out.end(), '.', ',');
        else std::replace(out.begin(), out.end(), ',', '.');
        return out;
    }
    if (const auto hit = state.exact.find(Normalize(source)); hit != state.exact.end()) return hit->second;
    // Keys are honoured only for a whole text, so a slot value or a line that looks like a key is
    // not replaced.
    if (depth == 0 && LooksLikeKeyRegex().Match(source)) {
        if (const auto key = state.byKey.find(source); key != state.byKey.end()) {
            return Target(state.entries[key->second]);
        }
    }
    for (const auto& pattern : state.patterns) {
        if (!pattern->regex.Match(source)) continue;
        const Regex& slots = SlotsRegex();
        const std::string& target = pattern->target;
        // Read every capture before translating any of them: the recursion reuses the expressions.
        std::vector<std::pair<std::string, std::string>> pieces; // literal before, replacement
        std::size_t position = 0;
        std::vector<std::tuple<std::string, int, std::string>> marks; // literal before, slot, captured
        // Splits the target at its slots. The slot expression has its own match data, so the
        // pattern's captures stay readable until the loop below copies them.
        while (position <= target.size() && slots.Match(target, position)) {
            const auto [begin, end] = slots.Group(0);
            const auto [numberBegin, numberEnd] = slots.Group(1);
            const std::string digits = target.substr(numberBegin, numberEnd - numberBegin);
            int number = -1;
            try {
                number = std::stoi(digits);
            } catch (const std::exception&) {
            }
            marks.emplace_back(target.substr(position, begin - position), number, std::string());
            position = end;
        }
        const std::string tail = target.substr(position);
        for (auto& [before, number, captured] : marks) {
            // Captures are found by slot number and not by position, so a target may reorder or
            // repeat slots. A slot the source does not have yields an empty string.
            captured = pattern->regex.Named(source, "p" + std::to_string(number)).value_or(std::string());
        }
        std::string out;
        for (const auto& [before, number, captured] : marks) {
            out += before;
            // Verbatim slots go in untranslated. A capture equal to the whole source is also left
            // alone, since translating it would match the same pattern again without getting
            // anywhere.
            const bool verbatim = Contains(pattern->verbatimSlots, number) || captured == source;
            out += verbatim ? captured : TranslateInternal(captured, depth + 1);
        }
        return out + tail;
    }
    // Translates the text between tags and copies the tags unchanged: in "<b>Buy</b>" the one run
    // is "Buy", because "b" and "/b" are followed by ">".
    if (source.find('<') != std::string::npos) {
        const Regex& runs = TagRunRegex();
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        std::size_t position = 0;
        while (position < source.size() && runs.Match(source, position)) {
            const auto [begin, end] = runs.Group(1);
            spans.emplace_back(begin, end);
            position = end > begin ? end : end + 1;
        }
        std::string out;
        std::size_t copied = 0;
        for (const auto& [begin, end] : spans) {
            out += source.substr(copied, begin - copied);
            const std::string run = source.substr(begin, end - begin);
            // A run right after "<" is the inside of a tag that was never closed, as "b" in "Buy
            // <b", so it is copied as it stands.
            out += begin > 0 && source[begin - 1] == '<' ? run : TranslateInternal(run, depth + 1);
            copied = end;
        }
        return out + source.substr(copied);
    }
    // Reached when the text as a whole is unknown. Each line is translated by itself and the line
    // breaks are put back, so empty lines survive.
    if (source.find('\n') != std::string::npos) {
        std::string out;
        std::size_t start = 0;
        while (true) {
            const std::size_t newline = source.find('\n', start);
            const std::string line = source.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
            out += TranslateInternal(line, depth + 1);
            if (newline == std::string::npos) break;
            out += '\n';
            start = newline + 1;
        }
        return out;
    }
    ReportUntranslated(source);
    return source;
}

void GameLocalization::ReportUntranslated(const std::string& text) {
    State& state = S();
    // Cyrillic left over in a language other than Russian is the sign of a missing translation;
    // other unknown texts, such as numbers, pass quietly.
    if (!state.language || *state.language == Russian || !HasCyrillic(text)) return;
    // The insert fails for a text already in the set, so each one is logged once until Reset.
    if (!state.reportedUntranslated.insert(text).second) return;
    Engine::Log::Warning("[Localization] No translation: " + text);
}

// Looks up by key alone, without the cache or the text tables. An unknown key is returned itself,
// which keeps it visible on screen.
std::string GameLocalization::Get(const std::string& key) {
    EnsureInitialized();
    const auto found = S().byKey.find(key);
    return found == S().byKey.end() ? key : Target(S().entries[found->second]);
}

// Returns to the state before loading, so the next call that needs the catalogue reads it again.
// The configured services stay, but listeners of Changed are removed and have to subscribe anew.
void GameLocalization::Reset() {
    State& state = S();
    state.language.reset();
    state.changed.Clear();
    state.loaded = false;
    state.entries.clear();
    state.byKey.clear();
    state.exact.clear();
    state.patterns.clear();
    state.cache.clear();
    state.reportedUntranslated.clear();
}

} // namespace Runtime::Localization
