// garden: the game's executable.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "App/CommandLine.h"
#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/SceneManager.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<App::CommandLine> parsed = App::CommandLine::Parse(args, error);
    if (!parsed) {
        std::cerr << "garden: " << error << "\n" << App::CommandLine::Usage();
        return 2;
    }
    const App::CommandLine& options = *parsed;
    if (options.ShowHelp) {
        std::cout << App::CommandLine::Usage();
        return 0;
    }

    Engine::HostOptions hostOptions;
    hostOptions.DataDirectory = options.DataDirectory;
    hostOptions.Headless = true;
    if (!options.Headless) {
        Engine::Log::Info("The desktop window is not available in this build yet; running headless.");
    }
    Engine::Host host(hostOptions);
    Content::RegisterGameContent(host);
    Engine::Host::RunLoadHooks();

    auto& scenes = host.Scenes();
    if (scenes.SceneNames().empty()) {
        Engine::Log::Error("No scenes are registered");
        return 1;
    }
    scenes.LoadScene(0);
    const int frames = options.Frames.value_or(600);
    for (int i = 0; i < frames; ++i) host.Step(1.0f / 60.0f);
    host.NotifyQuit();
    return 0;
}
