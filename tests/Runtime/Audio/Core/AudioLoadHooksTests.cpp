/*
 * Runs the registered audio load hooks and checks that they reset the mix and boot a service that
 * still plays after a scene load; the fixture clears the hook list before and after.
 */
#include <gtest/gtest.h>

#include "AudioTestScene.h"
#include "Runtime/Audio/Core/AudioLoadHooks.h"

namespace {

using Runtime::Audio::GameAudio;
using Runtime::Audio::GameAudioMix;

class AudioLoadHooksTest : public ::testing::Test, protected AudioTestScene {
protected:
    AudioLoadHooksTest() { Engine::Host::ResetLoadHooksForTests(); }
    ~AudioLoadHooksTest() override { Engine::Host::ResetLoadHooksForTests(); }
};

TEST_F(AudioLoadHooksTest, TheHooksResetTheFacadeAndMixThenBootTheServiceAcrossSceneLoads) {
    // Levels of 0.1 make the reset visible: Effects() reads 1.0 afterwards only if the hooks undid
    // them.
    GameAudioMix::SetLevels(0.1f, 0.1f, 0.1f);
    Runtime::Audio::RegisterAudioLoadHooks();
    Engine::Host::RunLoadHooks();
    EXPECT_FLOAT_EQ(GameAudioMix::Effects(), 1.0f);
    ASSERT_NE(GameAudio::Service(), nullptr);
    EXPECT_EQ(GameAudio::Service()->GetGameObject().GetScene(), &host.Scenes().PersistentScene());
    host.Scenes().LoadScene("Garden");
    Advance(0.4f);
    EXPECT_TRUE(GameAudio::Play("ui_click", {}, 1.0f));
}

} // namespace
