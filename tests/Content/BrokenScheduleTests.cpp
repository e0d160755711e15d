// A Gameplay scene whose wave or merchant schedule does not load must not play on: it
// would run without waves or visits and save a continued wave as finished. The content
// check names the schedule and the scene is left with nothing installed, the save as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Support/TestBackends.h"

namespace {

namespace fs = std::filesystem;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

// Runs one scenario per schedule file against a scratch copy of the game's content, with that
// single file damaged. Each pass writes a serialized save, boots a host on the scratch folders,
// loads the scene and steps it, then quits. Scene state is checked while the host lives; the log
// and the save's bytes are compared after it is gone. Load hooks and render settings are static,
// so they are reset on both sides of the host.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BrokenSchedule, TheCheckNamesTheScheduleAndTheSceneDoesNotPlayOrSave) {
    struct Case {
        const char* Asset;
        const char* Problem;
    };
    const Case cases[] = {
        {"Waves/WaveSchedule.json", "Gameplay scene: the wave schedule did not load."},
        {"Shop/MerchantSchedule.json", "Gameplay scene: the merchant's schedule did not load."},
    };
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path scratch = fs::temp_directory_path() / ("garden-broken-schedule-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asset);
        // Starting from an empty folder means the schedule damaged in the first case is whole
        // again in the second.
        fs::remove_all(scratch);
        fs::create_directories(scratch / "data");
        fs::create_directories(scratch / "Content");
        fs::copy(fs::path(GARDEN_TEST_DATA_DIR) / "../Content/Resources", scratch / "Content/Resources",
                 fs::copy_options::recursive);
        // Truncating leaves only an unclosed object and array, which no JSON parser can accept as
        // complete. The temporary stream closes at the end of the statement, so the text is on
        // disk before the host reads it.
        std::ofstream(scratch / "Content/Resources" / c.Asset, std::ios::trunc) << "{ \"Waves\": [";
        PlayerSaves::PlayerSaveData tree;
        tree.Calendar->DayIndex = 3;
        const fs::path save = scratch / "data" / PlayerSaves::PlayerSaveSchema::CurrentFileName;
        std::ofstream(save) << PlayerSaves::PlayerSaveJsonSerializer().Serialize(tree);
        const std::string before = Read(save);

        // Declared outside the host's block so that it outlives the host and can still be queried
        // below.
        Engine::CaptureLogScope log;
        {
            Engine::Host::ResetLoadHooksForTests();
            Engine::RenderSettings::Reset();
            Engine::HostOptions options;
            options.DataDirectory = (scratch / "data").string();
            options.ContentDirectory = (scratch / "Content").string();
            TestSupport::PhysicsHost host(options);
            Content::RegisterGameContent(host);
            Engine::Host::RunLoadHooks();
            host.Scenes().LoadScene("Gameplay");
            // Thirty steps of 1/60 s give the scene half a second of game time in which to play or
            // save wrongly.
            for (int i = 0; i < 30; ++i) host.Step(1.0f / 60.0f);
            Engine::Scene* scene = host.Scenes().ActiveScene();
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(scene->FindFirst<Infrastructure::Services::Save::SaveGameController>(true), nullptr);
            EXPECT_EQ(scene->Container(), nullptr) << "nothing is installed";
            // Quitting comes before the byte comparison, so a save written on quit or during the
            // host's destruction would also be caught.
            host.NotifyQuit();
        }
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, c.Problem));
        EXPECT_EQ(Read(save), before) << "the save is left as it was";
    }
    fs::remove_all(scratch);
}

} // namespace
