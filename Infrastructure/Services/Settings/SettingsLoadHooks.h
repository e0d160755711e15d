#pragma once

namespace Infrastructure::Services::Settings {

// Registers the settings' engine load hooks: the settings flush state is reset first,
// and the mobile frame rate is set before the first scene.
void RegisterSettingsLoadHooks();

} // namespace Infrastructure::Services::Settings
