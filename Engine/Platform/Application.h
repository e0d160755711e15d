#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IFileSystem.h"

namespace Engine {

struct ApplicationOptions {
    // Explicit data folder (--data-dir); empty means the platform's default.
    std::string DataFolder;
    std::string Version;
    bool IsEditor = false;
    bool IsAndroid = false;
    bool IsMobilePlatform = false;
    std::optional<bool> IsDebugBuild; // default: how this binary was built
    // Empty means the one the environment's locale names.
    std::string SystemLanguage;
};

// The desktop application. The main loop reports focus, pause and quit through the
// Raise methods; the desktop backend plugs in the real URL opener and clipboard.
class Application final : public IApplication {
public:
    // Reads an environment variable; nullopt when it is not set.
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;
    // Opens a link that passed the scheme check; returns whether it did.
    using UrlHandler = std::function<bool(const std::string& url)>;
    struct ClipboardHandler {
        std::function<void(const std::string&)> Set;
        std::function<std::string()> Get;
    };

    static constexpr const char* DataFolderName = "garden";

    explicit Application(IFileSystem& fileSystem, ApplicationOptions options = {});
    Application(IFileSystem& fileSystem, ApplicationOptions options, const EnvironmentLookup& environment);

    const std::string& PersistentDataPath() override;
    const std::string& Version() const override { return version_; }

    bool IsEditor() const override { return isEditor_; }
    bool IsAndroid() const override { return isAndroid_; }
    bool IsMobilePlatform() const override { return isMobilePlatform_; }
    bool IsDebugBuild() const override { return isDebugBuild_; }
    bool IsPlaying() const override { return isPlaying_; }
    const std::string& SystemLanguage() const override { return systemLanguage_; }

    bool IsFocused() const override { return isFocused_; }
    bool IsPaused() const override { return isPaused_; }
    bool IsQuitting() const override { return isQuitting_; }

    Event<bool>& FocusChanged() override { return focusChanged_; }
    Event<bool>& PauseChanged() override { return pauseChanged_; }
    Event<>& Quitting() override { return quitting_; }

    bool OpenURL(const std::string& url) override;
    bool SetClipboard(const std::string& text) override;
    std::string Clipboard() const override;

    // Called by the main loop. A handler that throws is logged; the others still run.
    void RaiseFocusChanged(bool focused);
    void RaisePauseChanged(bool paused);
    void RaiseQuitting();

    // For tests and the platform backends.
    void SetIsEditor(bool value) { isEditor_ = value; }
    void SetIsAndroid(bool value) { isAndroid_ = value; }
    void SetIsMobilePlatform(bool value) { isMobilePlatform_ = value; }
    void SetIsDebugBuild(bool value) { isDebugBuild_ = value; }
    void SetIsPlaying(bool value) { isPlaying_ = value; }
    void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
    // An empty handler goes back to logging the link without opening it.
    void SetUrlHandler(UrlHandler handler) { urlHandler_ = std::move(handler); }
    // A handler missing either function goes back to the in-memory clipboard.
    void SetClipboardHandler(ClipboardHandler handler);

    // $XDG_DATA_HOME/garden when that is an absolute path, else ~/.local/share/garden.
    // Throws InvalidOperationError when no home folder can be found.
    static std::string DefaultDataFolder(const EnvironmentLookup& environment);
    // The language of LC_ALL, LC_MESSAGES or LANG (the first one set), e.g. "ru" for
    // "ru_RU.UTF-8"; "en" for the C locale or none.
    static std::string LanguageFromEnvironment(const EnvironmentLookup& environment);
    // Only http://, https:// and mailto: links without spaces or control characters.
    static bool IsAllowedUrl(const std::string& url);
    static EnvironmentLookup ProcessEnvironment();

private:
    IFileSystem& fileSystem_;
    std::string dataFolder_;
    bool dataFolderReady_ = false;
    std::string version_;
    bool isEditor_;
    bool isAndroid_;
    bool isMobilePlatform_;
    bool isDebugBuild_;
    bool isPlaying_ = true;
    std::string systemLanguage_;

    bool isFocused_ = true;
    bool isPaused_ = false;
    bool isQuitting_ = false;
    Event<bool> focusChanged_;
    Event<bool> pauseChanged_;
    Event<> quitting_;

    UrlHandler urlHandler_;
    ClipboardHandler clipboardHandler_;
    std::string clipboard_;
};

} // namespace Engine
