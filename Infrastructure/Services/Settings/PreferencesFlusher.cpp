#include "Infrastructure/Services/Settings/PreferencesFlusher.h"

#include <exception>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Platform/IStoredSettings.h"

namespace Infrastructure::Services::Settings {
namespace {

struct FlusherState {
    bool dirty = false;
    const Engine::IApplication* hooked = nullptr;
    Engine::Subscription focusChanged;
    Engine::Subscription quitting;
};

FlusherState& State() {
    static FlusherState state;
    return state;
}

void HookApplication() {
    if (!Engine::Host::HasCurrent()) return;
    Engine::IApplication* application = Engine::Host::Current().Find<Engine::IApplication>();
    if (!application || State().hooked == application) return;
    State().hooked = application;
    State().focusChanged = application->FocusChanged().Add([](bool focused) {
        if (!focused) PreferencesFlusher::Flush();
    });
    State().quitting = application->Quitting().Add([] { PreferencesFlusher::Flush(); });
}

} // namespace

void PreferencesFlusher::MarkDirty() {
    State().dirty = true;
    HookApplication();
}

void PreferencesFlusher::Flush() {
    if (!State().dirty || !Engine::Host::HasCurrent()) return;
    Engine::IStoredSettings* preferences = Engine::Host::Current().Find<Engine::IStoredSettings>();
    if (!preferences) return;
    try {
        preferences->Save();
        State().dirty = false;
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Writing the stored settings");
    }
}

bool PreferencesFlusher::IsDirty() { return State().dirty; }

void PreferencesFlusher::Reset() { State() = FlusherState{}; }

} // namespace Infrastructure::Services::Settings
