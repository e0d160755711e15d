#pragma once
#include <string>

#include "Engine/Core/Event.h"

namespace Engine {

// What the game asks of the running application: where to keep its files, what it
// runs on, and its focus, pause and quit notifications.
class IApplication {
public:
    virtual ~IApplication() = default;

    // Folder for saves and settings, created when first asked for (IoError when that fails).
    virtual const std::string& PersistentDataPath() = 0;
    virtual const std::string& Version() const = 0;

    virtual bool IsEditor() const = 0;
    virtual bool IsAndroid() const = 0;
    virtual bool IsMobilePlatform() const = 0;
    virtual bool IsDebugBuild() const = 0;
    virtual bool IsPlaying() const = 0;
    // Lower-case ISO 639 code of the user's language, e.g. "ru", "zh"; "en" when unknown.
    virtual const std::string& SystemLanguage() const = 0;

    virtual bool IsFocused() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsQuitting() const = 0;

    // Raised with the new state, only when it changes.
    virtual Event<bool>& FocusChanged() = 0;
    virtual Event<bool>& PauseChanged() = 0;
    // Raised once, when the application is about to quit.
    virtual Event<>& Quitting() = 0;

    // Opens an http, https or mailto link in the system's browser or mail app; any other
    // link is refused and logged. Returns whether the link was handed on.
    virtual bool OpenURL(const std::string& url) = 0;
    // Returns whether the text reached the clipboard.
    virtual bool SetClipboard(const std::string& text) = 0;
    virtual std::string Clipboard() const = 0;
};

} // namespace Engine
