/*
 * Gives the application its link and clipboard handlers, each a thin wrapper over an SDL call. A
 * failed open or clipboard write is logged as a warning, and the link handler also returns false.
 */
#include "App/DesktopLinks.h"

#include <string>

#include <SDL.h>

#include "Engine/Core/Log.h"
#include "Engine/Platform/Application.h"

namespace App {

void InstallDesktopLinks(Engine::Application& application) {
    application.SetUrlHandler([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Engine::Log::Warning("The system could not open the link '" + url + "': " + SDL_GetError());
        return false;
    });
    Engine::Application::ClipboardHandler clipboard;
    clipboard.Set = [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0)
            Engine::Log::Warning(std::string("The clipboard could not be written: ") + SDL_GetError());
    };
    clipboard.Get = [] {
        char* text = SDL_GetClipboardText();
        // SDL hands over a buffer that the caller must release with SDL_free, so the text is
        // copied first; null becomes an empty string.
        std::string copied = text ? text : "";
        SDL_free(text);
        return copied;
    };
    application.SetClipboardHandler(std::move(clipboard));
}

} // namespace App
