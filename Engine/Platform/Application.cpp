/*
 * Holds the application's settings and state, and passes links and clipboard text to handlers the
 * platform plugs in. The constructor settles the language and data folder from the options or,
 * where those are empty, from an environment lookup that callers can replace. The folder is only
 * created when its path is first asked for. Without handlers, links are logged and clipboard text
 * stays in memory. The Raise methods store a changed state first and then tell the listeners.
 */
#include "Engine/Platform/Application.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

#ifdef GARDEN_VERSION
constexpr const char* BuildVersion = GARDEN_VERSION;
#else
constexpr const char* BuildVersion = "0.0.0";
#endif

#ifdef NDEBUG
constexpr bool BuildIsDebug = false;
#else
constexpr bool BuildIsDebug = true;
#endif

// Treats a variable that is set but empty like one that is not set, so callers test only for
// empty.
std::string NonEmpty(const Application::EnvironmentLookup& environment, const std::string& name) {
    auto value = environment(name);
    return value ? *value : std::string();
}

std::string HomeFromPasswordDatabase() {
    struct passwd entry {};
    struct passwd* result = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are checked. The
    // folder's text lies in the local buffer; returning a std::string copies it out in time.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr) {
        return result->pw_dir;
    }
    return {};
}

// Resolves the path by its text, without following symbolic links, and drops trailing slashes
// except for the root: "/data/x/../garden/" becomes "/data/garden". If that fails, the path is
// used as given.
std::string Absolute(const std::string& path) {
    std::error_code error;
    std::string result = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error || result.empty()) result = path;
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

// Links end up in a log line; keep control characters out of it.
std::string Printable(const std::string& text) {
    std::string result;
    for (const char c : text.substr(0, 200)) {
        // As unsigned, the bytes of non-ASCII UTF-8 letters lie above 0x7f and pass through; a
        // signed char would make them negative and turn them into '?'.
        const auto byte = static_cast<unsigned char>(c);
        result += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return text.size() > 200 ? result + "..." : result;
}

} // namespace

Application::Application(IFileSystem& fileSystem, ApplicationOptions options)
    : Application(fileSystem, std::move(options), ProcessEnvironment()) {}

// The file system is kept by reference, so it must outlive the application.
Application::Application(IFileSystem& fileSystem, ApplicationOptions options, const EnvironmentLookup& environment)
    : fileSystem_(fileSystem),
      version_(options.Version.empty() ? BuildVersion : std::move(options.Version)),
      isEditor_(options.IsEditor),
      isAndroid_(options.IsAndroid),
      isMobilePlatform_(options.IsMobilePlatform),
      isDebugBuild_(options.IsDebugBuild.value_or(BuildIsDebug)) {
    if (!environment) throw ArgumentNullError("environment");
    systemLanguage_ = options.SystemLanguage.empty() ? LanguageFromEnvironment(environment)
                                                     : std::move(options.SystemLanguage);
    // Made absolute once, so a later change of the working directory does not move the folder.
    dataFolder_ = Absolute(options.DataFolder.empty() ? DefaultDataFolder(environment) : options.DataFolder);
}

Application::EnvironmentLookup Application::ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // Kept apart from an empty value because std::string cannot be built from null.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

std::string Application::DefaultDataFolder(const EnvironmentLookup& environment) {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const std::string dataHome = NonEmpty(environment, "XDG_DATA_HOME");
    if (!dataHome.empty() && dataHome.front() == '/') return CombinePath(dataHome, DataFolderName);

    std::string home = NonEmpty(environment, "HOME");
    // HOME may be missing, for instance in a stripped environment; the user's account entry is the
    // last resort.
    if (home.empty()) home = HomeFromPasswordDatabase();
    if (home.empty()) {
        throw InvalidOperationError("No data folder: neither XDG_DATA_HOME nor HOME is set. Pass --data-dir.");
    }
    return CombinePath(CombinePath(home, ".local/share"), DataFolderName);
}

std::string Application::LanguageFromEnvironment(const EnvironmentLookup& environment) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = NonEmpty(environment, name);
        // The first variable with a value decides alone: LC_ALL=C with LANG=ru_RU.UTF-8 gives
        // "en", not "ru".
        if (!locale.empty()) break;
    }
    // "ru_RU.UTF-8", "zh_TW", "de_DE@euro", "pt-BR": the language is the leading letters.
    std::string language;
    for (const char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        if (!std::isalpha(static_cast<unsigned char>(c))) return "en";
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language.size() < 2 || language.size() > 3) return "en"; // "C", "POSIX", nothing
    return language;
}

bool Application::IsAllowedUrl(const std::string& url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Checked over the whole link, so spaces, line breaks and other control characters are
        // refused wherever they stand.
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
    if (scheme == "mailto") return !rest.empty();
    return false;
}

const std::string& Application::PersistentDataPath() {
    if (!dataFolderReady_) {
        fileSystem_.CreateDirectory(dataFolder_);
        // Set after the call, so if creating the folder throws, the next request tries again.
        dataFolderReady_ = true;
    }
    return dataFolder_;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        // A refused link may hold control characters, hence Printable. Links that get past this
        // check have none and are logged as they are.
        Log::Warning("Refused to open the link '" + Printable(url) + "': only http, https and mailto links are opened.");
        return false;
    }
    if (!urlHandler_) {
        Log::Info("No link handler is set; the link '" + url + "' was not opened.");
        return false;
    }
    try {
        return urlHandler_(url);
    } catch (const std::exception& error) {
        Log::Exception(error, "Opening the link '" + url + "'");
        return false;
    }
}

bool Application::SetClipboard(const std::string& text) {
    // SetClipboardHandler keeps both functions or neither, so this test and the one in Clipboard
    // choose the same store.
    if (!clipboardHandler_.Set) {
        clipboard_ = text;
        return true;
    }
    try {
        clipboardHandler_.Set(text);
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, "Writing the clipboard");
        return false;
    }
}

std::string Application::Clipboard() const {
    if (!clipboardHandler_.Get) return clipboard_;
    try {
        return clipboardHandler_.Get();
    } catch (const std::exception& error) {
        Log::Exception(error, "Reading the clipboard");
        return {};
    }
}

void Application::SetClipboardHandler(ClipboardHandler handler) {
    // With only one of them, text could be written to one place and read from the other.
    if (!handler.Set || !handler.Get) handler = {};
    clipboardHandler_ = std::move(handler);
}

void Application::RaiseFocusChanged(bool focused) {
    if (focused == isFocused_) return;
    // Stored before the event, so a listener that asks IsFocused sees the new value, and one that
    // reports the same value again returns early instead of recursing.
    isFocused_ = focused;
    focusChanged_.RaiseEach([](const std::exception& error) { Log::Exception(error, "Application FocusChanged handler"); },
                            focused);
}

void Application::RaisePauseChanged(bool paused) {
    if (paused == isPaused_) return;
    isPaused_ = paused;
    pauseChanged_.RaiseEach([](const std::exception& error) { Log::Exception(error, "Application PauseChanged handler"); },
                            paused);
}

void Application::RaiseQuitting() {
    if (isQuitting_) return;
    // Nothing resets this, so the quitting event is raised at most once.
    isQuitting_ = true;
    quitting_.RaiseEach([](const std::exception& error) { Log::Exception(error, "Application Quitting handler"); });
}

} // namespace Engine
