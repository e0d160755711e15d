/*
 * Sets up stale static state, a dirty flusher and a frame rate of -1, then registers and runs the
 * settings load hooks and checks that the flag is cleared and the rate is 60.
 */
#include <gtest/gtest.h>

#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Render/FrameRate.h"
#include "Infrastructure/Services/Settings/PreferencesFlusher.h"
#include "Infrastructure/Services/Settings/SettingsLoadHooks.h"

namespace {

using namespace Infrastructure::Services::Settings;

TEST(SettingsLoadHooks, ForgetAnOldFlushAndSetThePhonesFrameRateBeforeTheFirstScene) {
    Engine::Host::ResetLoadHooksForTests();
    Engine::Host host;
    host.Get<Engine::Application>().SetIsMobilePlatform(true);
    Engine::FrameRate::SetTargetFrameRate(-1);
    PreferencesFlusher::MarkDirty();

    RegisterSettingsLoadHooks();
    Engine::Host::RunLoadHooks();
    EXPECT_FALSE(PreferencesFlusher::IsDirty());
    EXPECT_EQ(Engine::FrameRate::TargetFrameRate(), 60);

    // The hooks and the frame rate are static, so they would otherwise carry over into later
    // tests.
    Engine::Host::ResetLoadHooksForTests();
    Engine::FrameRate::SetTargetFrameRate(-1);
}

} // namespace
