#pragma once

namespace Engine {
class Application;
}

namespace App {

// Links open in the system's browser or mail program, and the clipboard is the desktop's,
// both through SDL. Needs SDL's video part to be running.
void InstallDesktopLinks(Engine::Application& application);

} // namespace App
