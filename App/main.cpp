// garden: the game's executable.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "App/CommandLine.h"
#include "App/DesktopAds.h"
#include "App/DesktopLinks.h"
#include "App/StartupChecks.h"
#include "Content/GameContent.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/OpenAL/OpenALAudioBackend.h"
#include "Engine/Backends/SDL/SdlInputBackend.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/ContentLocation.h"
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Engine/Platform/LocalStoreUpdateService.h"
#include "Engine/Render/FrameRate.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"

namespace {

constexpr float FixedStep = 1.0f / 60.0f;
// A screenshot without --frames still lets the first scene settle for a few frames.
constexpr int ScreenshotFrames = 3;

// Whether a display server is named at all; only without one is "no display" the likely cause.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// Set by a stop signal; a headless run ends its frame and quits as the window does on
// close, so the game is saved.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// Set when the stand-in store installs an update: the game quits as the restart would.
bool updateInstalled = false;

int RunHeadless(Engine::Host& host, const App::CommandLine& options) {
    for (const int stop : {SIGTERM, SIGINT, SIGHUP}) std::signal(stop, RequestStop);
    auto& scenes = host.Scenes();
    scenes.LoadScene(0);
    const int frames = options.Frames.value_or(600);
    for (int i = 0; i < frames && stopRequested == 0 && !updateInstalled; ++i) host.Step(FixedStep);
    if (stopRequested != 0) Engine::Log::Info("Stopped by a signal; quitting");
    host.NotifyQuit();
    return 0;
}

int RunDesktop(Engine::Host& host, const App::CommandLine& options, Engine::SdlWindow& window,
               Engine::GlRenderer& renderer) {
    host.Scenes().LoadScene(0);

    // Counted runs (screenshots, smoke tests) step fixed time so they come out the same.
    std::optional<int> frames = options.Frames;
    if (!frames && !options.Screenshot.empty()) frames = ScreenshotFrames;
    const bool fixedStep = frames.has_value();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto frameStart = last;
    // Reads input and steps the game; false when the window is closing.
    const auto step = [&] {
        frameStart = Clock::now();
        window.PumpEvents();
        if (window.QuitRequested()) return false;
        const bool wantVSync = Engine::QualitySettings::Current().VSyncCount > 0;
        if (window.VSync() != wantVSync) window.SetVSync(wantVSync);
        const float real = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        host.Step(fixedStep ? FixedStep : std::clamp(real, 0.0f, 0.25f));
        return true;
    };
    int frame = 0;
    bool running = !window.QuitRequested() && !updateInstalled && step();
    while (running) {
        const auto drawnFrom = frameStart;
        renderer.Render();
        ++frame;

        if (frames && frame >= *frames) {
            if (!options.Screenshot.empty()) {
                const int w = Engine::Screen::Width();
                const int h = Engine::Screen::Height();
                try {
                    Engine::PngFile::Write(options.Screenshot, w, h, renderer.ReadPixels(w, h));
                } catch (const std::exception& e) {
                    std::cerr << "garden: " << e.what() << "\n";
                    host.NotifyQuit();
                    return 1;
                }
                Engine::Log::Info("Screenshot " + std::to_string(w) + "x" + std::to_string(h) + " written to " +
                                  options.Screenshot);
            }
            break;
        }
        const int target = Engine::FrameRate::TargetFrameRate();
        const auto due = drawnFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                         1.0 / std::max(target, 1)));
        if (target > 0 && !fixedStep && Clock::now() < due) {
            window.SwapBuffers();
            std::this_thread::sleep_until(due);
            running = !updateInstalled && step();
        } else {
            // Behind the frame rate (or unpaced), the next frame's game step runs while the
            // driver still rasterises this one; the swap then waits for what is left.
            running = !updateInstalled && step();
            window.SwapBuffers();
        }
    }
    host.NotifyQuit();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write must fail as an I/O error the save code handles (and
    // retries), not kill the game with SIGXFSZ before it can say so.
    std::signal(SIGXFSZ, SIG_IGN);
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
    if (options.Headless && !options.Screenshot.empty()) {
        std::cerr << "garden: --screenshot needs the window; it cannot be used with --headless\n";
        return 2;
    }

    // What would stop the run later is checked before any window or frame.
    if (!options.Screenshot.empty()) {
        if (const std::string problem = App::OutputFileProblem(options.Screenshot); !problem.empty()) {
            std::cerr << "garden: the screenshot file '" << options.Screenshot << "' " << problem << "\n";
            return 2;
        }
    }
    if (!options.RecordInput.empty()) {
        if (const std::string problem = App::OutputFileProblem(options.RecordInput); !problem.empty()) {
            std::cerr << "garden: the input recording '" << options.RecordInput << "' " << problem << "\n";
            return 2;
        }
    }
    std::optional<Engine::InputTimeline> script;
    if (!options.InputScript.empty()) {
        std::string text;
        if (const std::string problem = App::ReadInputScript(options.InputScript, text); !problem.empty()) {
            std::cerr << "garden: the input script '" << options.InputScript << "' " << problem << "\n";
            return 2;
        }
        try {
            script = Engine::ParseInputScript(text);
        } catch (const std::exception& e) {
            std::cerr << "garden: the input script '" << options.InputScript << "' is not valid: " << e.what() << "\n";
            return 2;
        }
    }
    std::string dataFolder = options.DataDirectory;
    if (dataFolder.empty()) {
        try {
            dataFolder = Engine::Application::DefaultDataFolder(Engine::Application::ProcessEnvironment());
        } catch (const std::exception& e) {
            std::cerr << "garden: " << e.what() << "\n";
            return 2;
        }
    }
    std::error_code absoluteError;
    const std::filesystem::path absoluteFolder = std::filesystem::absolute(dataFolder, absoluteError);
    if (!absoluteError) dataFolder = absoluteFolder.lexically_normal().string();
    if (const std::string problem = App::DataFolderProblem(dataFolder); !problem.empty()) {
        std::cerr << "garden: the data folder '" << dataFolder << "' " << problem << ".\n"
                  << "Pass --data-dir DIR to keep saves and settings in another folder.\n";
        return 2;
    }
    const std::optional<std::string> content = Engine::FindContentDirectory();
    if (!content) {
        std::cerr << "garden: the game's content is missing: no Content folder with Resources in";
        const char* separator = " ";
        for (const std::string& candidate : Engine::ContentDirectoryCandidates(Engine::ExecutableDirectory())) {
            std::cerr << separator << "'" << candidate << "'";
            separator = " or ";
        }
        std::cerr << "\n";
        return 3;
    }

    // The window comes first so it outlives the host (input keeps its SDL window) and
    // the renderer (its GL context).
    std::unique_ptr<Engine::SdlWindow> window;
    if (!options.Headless) {
        Engine::SdlWindowOptions windowOptions;
        windowOptions.Width = options.Width.value_or(1280);
        windowOptions.Height = options.Height.value_or(720);
        window = Engine::SdlWindow::Create(windowOptions, error);
        if (!window) {
            std::cerr << "garden: cannot open the game window: " << error << "\n";
            if (!HasDisplay()) {
                std::cerr << "There seems to be no display here. To run without a window, use\n"
                          << "  garden --headless [--frames N]\n";
            }
            return 3;
        }
    } else {
        Engine::Screen::SetSize(options.Width.value_or(1280), options.Height.value_or(720));
    }

    Engine::HostOptions hostOptions;
    hostOptions.DataDirectory = dataFolder;
    hostOptions.ContentDirectory = *content;
    hostOptions.Headless = options.Headless;
    Engine::Host host(hostOptions);
    // Every random draw of the game comes from this one source, so the seed replays the run.
    const std::uint64_t seed = options.Seed.value_or(Engine::DefaultRandomValueSource::SystemSeed());
    host.Provide<Engine::IRandomValueSource>(std::make_shared<Engine::DefaultRandomValueSource>(seed));
    Engine::Log::Info("Random seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " replays this run)");
    Engine::Overlay2D& overlay = Engine::Overlay2D::Install(host);
    // The scene builder binds the input this mode asks for, with or without a window.
    const auto inputMode = Engine::ParseDesktopInputMode(options.InputMode).value_or(Engine::DesktopInputMode::Pc);
    host.Provide(std::make_shared<Engine::DesktopInputMode>(inputMode));

    std::unique_ptr<Engine::GlRenderer> renderer;
    Engine::Subscription focusChanged;
    Engine::Subscription minimizedChanged;
    if (window) {
        try {
            renderer = std::make_unique<Engine::GlRenderer>(&overlay);
        } catch (const std::exception& e) {
            std::cerr << "garden: the renderer cannot start: " << e.what() << "\n";
            return 3;
        }
        if (!script) {
            auto input = Engine::SdlInputBackend::Install(host, inputMode, window->Native());
            window->AddEventHook([input](const SDL_Event& event) { input->HandleEvent(event); });
        }
        App::InstallDesktopLinks(host.Get<Engine::Application>());
        focusChanged = window->FocusChanged.Add([&host](bool focused) { host.NotifyFocus(focused); });
        minimizedChanged = window->MinimizedChanged.Add([&host](bool minimized) { host.NotifyPause(minimized); });
    }
    // The app picks the backends. A headless run stays silent on the null sound backend;
    // the desktop takes the default device or, failing that, the null one with a warning.
    Engine::Physics::Install(host, Engine::Bullet::CreatePhysicsServer());
    if (options.Headless) {
        Engine::AudioSystem::Of(host);
    } else {
        Engine::AudioSystem::Install(host, Engine::OpenALAudioBackend::CreateOrNull());
    }

    // A replay stands in for the devices, headless or in the window; once it ends the game
    // runs on without input.
    if (script) Engine::InputSystem::Install(host, std::make_shared<Engine::ScriptedInputBackend>(*script));
    if (!options.RecordInput.empty()) Engine::InputSystem::Of(host).StartRecording();

    // The desktop has no app store; this stand-in lets a player and the playthroughs see the offers.
    if (!options.StoreUpdate.empty()) {
        Engine::LocalStoreUpdateOptions store;
        store.Update = options.StoreUpdate == "downloaded" ? Engine::LocalStoreUpdateService::DownloadedUpdate()
                                                           : Engine::LocalStoreUpdateService::AvailableUpdate();
        store.Restart = [] {
            Engine::Log::Info("Store update installed at frame " + std::to_string(Engine::Time::FrameCount()) +
                              "; restarting the game");
            updateInstalled = true;
        };
        Engine::LocalStoreUpdateService::Install(host, std::move(store));
    }

    App::InstallDesktopAds(host, options.Ads, inputMode, options.Headless);
    Content::RegisterGameContent(host);
    Engine::Host::RunLoadHooks();
    if (host.Scenes().SceneNames().empty()) {
        Engine::Log::Error("No scenes are registered");
        return 1;
    }
    const int result = window ? RunDesktop(host, options, *window, *renderer) : RunHeadless(host, options);
    if (!options.RecordInput.empty()) {
        std::ofstream out(options.RecordInput, std::ios::binary | std::ios::trunc);
        out << Engine::FormatInputScript(Engine::InputSystem::Of(host).StopRecording());
        if (!out) {
            std::cerr << "garden: the input recording '" << options.RecordInput << "' could not be written\n";
            return result == 0 ? 1 : result;
        }
        Engine::Log::Info("Input recorded to " + options.RecordInput);
    }
    return result;
}
