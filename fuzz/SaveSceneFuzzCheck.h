#pragma once
// One input of the scene fuzz target: a save the load accepts, restored into the real
// Gameplay scene (headless, its own data folder) and played for a few seconds after
// Continue. Shared by the target (fuzz/SaveSceneFuzzer.cpp) and the test that replays what
// fuzzing found.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "Content/GameContent.h"
#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "fuzz/SaveLoadFuzzCheck.h"

namespace SaveFuzzing {

// Enough for the restore (a frame after the start) and two seconds of play past it.
inline constexpr int SceneFrames = 120;

// Keeps the first fault a scene logs (an object that threw inside a frame).
class SceneFaultLog final : public Engine::ILogSink {
public:
    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Exception && First.empty()) First = message;
    }
    std::string First;
};

// Empty when the scene took the save soundly (or the load refused it), else the fault.
inline std::string CheckScene(const std::string& text, const std::string& contentDirectory) {
    if (!Accept(text)) return {};
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("garden-fuzz-scene-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / Infrastructure::Services::PlayerSaves::PlayerSaveSchema::CurrentFileName, std::ios::binary)
        << text;

    std::string fault;
    const auto faults = std::make_shared<SceneFaultLog>();
    Engine::Log::AddSink(faults);
    {
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = folder.string();
        options.ContentDirectory = contentDirectory;
        options.Headless = true;
        Engine::Host host(options);
        Engine::Physics::Install(host, Engine::Bullet::CreatePhysicsServer());
        Content::RegisterGameContent(host);
        Engine::Host::RunLoadHooks();
        host.Scenes().LoadScene("Gameplay");
        Engine::Scene* scene = host.Scenes().ActiveScene();
        // Continue on the main menu, as a player would: the HUD opens and time runs.
        if (auto* windows = scene ? scene->FindFirst<Runtime::UI::Windows::WindowsController>(true) : nullptr) {
            windows->Open<Runtime::UI::Windows::MainWindow>();
        }
        for (int i = 0; i < SceneFrames; ++i) host.Step(1.0f / 60.0f);
        scene = host.Scenes().ActiveScene();
        auto* saves = scene ? scene->FindFirst<Infrastructure::Services::Save::SaveGameController>(true) : nullptr;
        if (saves == nullptr) {
            fault = "the Gameplay scene has no save controller";
        } else if (!saves->HasRestored()) {
            fault = "an accepted save was never restored";
        }
        host.NotifyQuit();
    }
    Engine::Log::RemoveSink(faults);
    Engine::Host::ResetLoadHooksForTests();
    Engine::RenderSettings::Reset();
    fs::remove_all(folder);
    if (fault.empty() && !faults->First.empty()) fault = "a scene object threw: " + faults->First;
    return fault;
}

} // namespace SaveFuzzing
