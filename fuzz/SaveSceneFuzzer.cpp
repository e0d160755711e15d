// libFuzzer target: every save the load accepts is restored into the real Gameplay scene,
// headless, which then plays a few seconds. A tree the validator lets through must neither
// crash, hang (libFuzzer's -timeout), nor make a scene object throw; refused bytes stop at
// the load, which the other targets cover.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

namespace {

constexpr float Frame = 1.0f / 60.0f;
// Enough for the restore (a frame after the start) and a few seconds of play past it.
constexpr int FramesAfterContinue = 120;

namespace fs = std::filesystem;

// Keeps the faults a scene logs (an object that threw inside a frame); the rest is quiet.
class FaultLog final : public Engine::ILogSink {
public:
    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Exception && first.empty()) first = message;
    }
    std::string first;
};

const fs::path& DataFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("garden-fuzz-scene-" + std::to_string(::getpid()));
    return folder;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "save scene fault: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!SaveFuzzing::Accept(text)) return 0;

    const fs::path& folder = DataFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / Infrastructure::Services::PlayerSaves::PlayerSaveSchema::CurrentFileName, std::ios::binary)
        << text;

    const auto faults = std::make_shared<FaultLog>();
    Engine::Log::AddSink(faults);
    {
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = folder.string();
        options.Headless = true;
        options.ContentDirectory = GARDEN_FUZZ_CONTENT_DIR;
        Engine::Host host(options);
        Engine::Physics::Install(host, Engine::Bullet::CreatePhysicsServer());
        Content::RegisterGameContent(host);
        Engine::Host::RunLoadHooks();
        host.Scenes().LoadScene("Gameplay");
        Engine::Scene* scene = host.Scenes().ActiveScene();
        if (scene == nullptr) Fail("the Gameplay scene did not load");
        // Continue on the main menu, as a player would: the HUD opens and time runs.
        if (auto* windows = scene->FindFirst<Runtime::UI::Windows::WindowsController>(true)) {
            windows->Open<Runtime::UI::Windows::MainWindow>();
        }
        for (int i = 0; i < FramesAfterContinue; ++i) host.Step(Frame);
        scene = host.Scenes().ActiveScene();
        auto* saves = scene ? scene->FindFirst<Infrastructure::Services::Save::SaveGameController>(true) : nullptr;
        if (saves != nullptr && !saves->HasRestored()) Fail("an accepted save was never restored");
        host.NotifyQuit();
    }
    Engine::Log::RemoveSink(faults);
    Engine::Host::ResetLoadHooksForTests();
    Engine::RenderSettings::Reset();
    fs::remove_all(folder);
    if (!faults->first.empty()) Fail("a scene object threw: " + faults->first);
    return 0;
}
