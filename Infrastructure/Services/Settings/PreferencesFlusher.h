#pragma once

namespace Infrastructure::Services::Settings {

// Writes the engine's stored settings to disk when the app loses focus or quits, and
// only when something changed since the last write.
class PreferencesFlusher {
public:
    PreferencesFlusher() = delete;

    // The first call (per application) hooks its focus-lost and quitting notifications.
    static void MarkDirty();
    // Writes the running engine's stored settings when dirty; a failed write is logged
    // and stays dirty, so the next chance tries again.
    static void Flush();
    static bool IsDirty();
    // Forgets the dirty flag and the hooked application (load hook; tests).
    static void Reset();
};

} // namespace Infrastructure::Services::Settings
