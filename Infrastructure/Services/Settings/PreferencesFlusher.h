#pragma once

namespace Engine {
class IApplication;
class IStoredSettings;
} // namespace Engine

namespace Infrastructure::Services::Settings {

// Writes the engine's stored settings to disk when the app loses focus or quits, and
// only when something changed since the last write.
class PreferencesFlusher {
public:
    PreferencesFlusher() = delete;

    // Remembers the settings to write; the first call per application hooks its
    // focus-lost and quitting notifications (none without an application).
    static void MarkDirty(Engine::IStoredSettings& settings, Engine::IApplication* application);
    // Writes the remembered settings when dirty; a failed write is logged and stays
    // dirty, so the next chance tries again.
    static void Flush();
    static bool IsDirty();
    // Forgets the dirty flag, the settings and the hooked application (load hook; tests).
    static void Reset();
};

} // namespace Infrastructure::Services::Settings
