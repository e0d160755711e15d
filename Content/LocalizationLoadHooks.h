#pragma once

namespace Content {

// Resets the translation state at start-up, then loads the catalogue and settles the
// language from the host's resources, stored settings and application before the first scene.
void RegisterLocalizationLoadHooks();

} // namespace Content
