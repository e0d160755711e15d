/*
 * Puts off writing the stored settings until the app loses focus or quits. MarkDirty notes what to
 * write and hooks the application's events, whose handlers call Flush. Everything shares one state
 * for the whole process without a lock, so calls must not overlap between threads.
 */
#include "Infrastructure/Services/Settings/PreferencesFlusher.h"

#include <exception>

#include "Engine/Core/Log.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IStoredSettings.h"

namespace Infrastructure::Services::Settings {
namespace {

struct FlusherState {
    bool dirty = false;
    Engine::IStoredSettings* settings = nullptr;
    const Engine::IApplication* hooked = nullptr;
    Engine::Subscription focusChanged;
    Engine::Subscription quitting;
};

FlusherState& State() {
    // Built on first use, so it does not depend on the order in which statics are initialized.
    static FlusherState state;
    return state;
}

void HookApplication(Engine::IApplication* application) {
    // A hooked application whose events are gone is a new one, even at the same address.
    if (!application || (State().hooked == application && State().quitting.IsActive())) return;
    State().hooked = application;
    State().focusChanged = application->FocusChanged().Add([](bool focused) {
        if (!focused) PreferencesFlusher::Flush();
    });
    State().quitting = application->Quitting().Add([] { PreferencesFlusher::Flush(); });
}

} // namespace

void PreferencesFlusher::MarkDirty(Engine::IStoredSettings& settings, Engine::IApplication* application) {
    State().dirty = true;
    // Only the address is kept, so the settings must stay alive until Reset or until another call
    // replaces them.
    State().settings = &settings;
    HookApplication(application);
}

void PreferencesFlusher::Flush() {
    Engine::IStoredSettings* preferences = State().settings;
    if (!State().dirty || !preferences) return;
    try {
        preferences->Save();
        // Has to follow Save: an exception skips this line, which is what leaves the flag set.
        State().dirty = false;
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Writing the stored settings");
    }
}

bool PreferencesFlusher::IsDirty() { return State().dirty; }

void PreferencesFlusher::Reset() { State() = FlusherState{}; }

} // namespace Infrastructure::Services::Settings
