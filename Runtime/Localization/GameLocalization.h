#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"

namespace Engine {
class IResources;
class IStoredSettings;
class IApplication;
} // namespace Engine

namespace Runtime::Localization {

class SlotPattern;

// Translates displayed texts into the current language. The game's texts are written in
// Russian; labels hand each text to Translate when they render it. State lives for the
// whole run (reset by the start-up hook), on the main thread only.
class GameLocalization {
public:
    static constexpr const char* PreferenceKey = "qelm.language.v1";
    static constexpr const char* English = "en";
    static constexpr const char* Russian = "ru";
    static constexpr const char* ChineseSimplified = "zh";
    static constexpr const char* Automatic = "auto";
    static constexpr const char* CatalogResource = "Localization/GameText";
    static constexpr std::size_t MaxCacheEntries = 512;
    static constexpr int MaxDepth = 5;
    static const std::vector<std::string>& SupportedLanguages();

    struct Entry {
        std::string Key;
        std::string En;
        std::string Ru;
        std::string Zh;
        std::vector<int> NumericSlots;
        std::vector<int> VerbatimSlots;
    };

    // Where the catalogue, the stored choice and the device language come from. Any of
    // them may be missing (tests, a host without settings): the catalogue is then missing,
    // the choice is "auto" and nothing is stored, the device language is English.
    struct Services {
        const Engine::IResources* Resources = nullptr;
        Engine::IStoredSettings* Settings = nullptr;
        const Engine::IApplication* Application = nullptr;
    };
    static void Configure(const Services& services);

    static std::string Language();
    static std::string Selection();
    static void EnsureInitialized();
    static void Select(const std::string& selection);
    static void SetPreviewLanguage(const std::string& code);
    static std::string Translate(const std::string& source);
    static std::string Get(const std::string& key);
    static void Reset();

    // Raised after every language selection, once the lookups are rebuilt.
    static Engine::Event<>& Changed();

    // A supported code unchanged; anything else from the device's language.
    static std::string ResolveLanguage(const std::string& selection, const std::string& deviceLanguage);
    // Runs of white space become one blank; ends trimmed.
    static std::string Normalize(const std::string& text);
    static std::size_t CacheSize();

private:
    struct State;
    static State& S();
    static void BuildLookup();
    static void AddSource(const std::string& source, const std::string& target, const Entry& entry);
    static std::string Target(const Entry& entry);
    static std::string TranslateInternal(const std::string& source, int depth);
    static std::string DeviceLanguage();
    static void ReportUntranslated(const std::string& text);
};

} // namespace Runtime::Localization
