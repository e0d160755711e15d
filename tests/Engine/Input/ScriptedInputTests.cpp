/*
 * Checks that an input session replays exactly, both from the script that made it and from a
 * recording of it. RunFrames gives a backend a fresh host, steps it and takes a snapshot after
 * each step, and the runs are compared as lists of snapshots. A scripted backend keeps its place
 * when the host goes away, so it must be rewound before a second run. The other test drives the
 * backend without a host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSnapshot.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"

namespace {

using Engine::KeyCode;

// A bot's short session: walk, look, click, tap and leave the window.
void Script(Engine::ScriptedInputBackend& s) {
    s.KeyDown(0, KeyCode::W).KeyDown(3, KeyCode::LeftShift).PressKey(4, KeyCode::Space, 0);
    // The two motions in frame 1 add up to (16, 1): the pointer goes from (640, 360) to (656,
    // 361), and the axis reads 16 * 0.1 = 1.6.
    s.MoveMouseTo(0, {640, 360}).MoveMouseBy(1, {12, -3}).MoveMouseBy(1, {4, 4}).MoveMouseBy(5, {-30, 0});
    s.Click(2, 0, 3).Scroll(6, {0, 1});
    s.Tap(3, 0, {100, 200}, 0).TouchBegan(5, 1, {500, 80}).TouchMoved(6, 1, {520, 90}).TouchEnded(8, 1, {520, 90});
    // W and LeftShift have no release of their own; ReleaseAll in frame 9 lets them go.
    s.PressKey(7, KeyCode::Alpha3).ReleaseAll(9);
}

std::vector<InputSnapshot> RunFrames(const std::shared_ptr<Engine::IInputBackend>& backend, int frames,
                               Engine::InputTimeline* recording = nullptr) {
    Engine::Host host;
    auto& input = Engine::InputSystem::Install(host, backend);
    // Recording starts before the first step, so frame 0 is included and the recorded frame
    // numbers suit a replay from the start.
    if (recording) input.StartRecording();
    std::vector<InputSnapshot> snapshots;
    for (int i = 0; i < frames; ++i) {
        host.Step(1.0f / 60.0f);
        snapshots.push_back(InputSnapshot::Take());
    }
    if (recording) *recording = input.StopRecording();
    return snapshots;
}

TEST(ScriptedInput, ReplaysATimelineExactlyAgainAndFromItsRecording) {
    auto script = std::make_shared<Engine::ScriptedInputBackend>();
    Script(*script);
    Engine::InputTimeline recorded;
    const std::vector<InputSnapshot> first = RunFrames(script, 12, &recorded);
    EXPECT_TRUE(script->Finished());

    // Spot checks that the script did what it says.
    EXPECT_EQ(first[0].Vertical, 1.0f);
    EXPECT_EQ(first[1].MousePosition, glm::vec2(656, 361));
    EXPECT_FLOAT_EQ(first[1].MouseX, 1.6f);
    // Space went down and up in this frame, so it has both edges and no held mark. LeftShift went
    // down a frame earlier and is only held.
    EXPECT_EQ(first[4].Keys, "W= Space+- LeftShift= ");
    EXPECT_EQ(first[10].Keys, "") << "leaving the window released everything";

    script->Rewind();
    EXPECT_EQ(RunFrames(script, 12), first) << "a rewound script replays the same frames";

    const auto replay = std::make_shared<Engine::ScriptedInputBackend>(recorded);
    Engine::InputTimeline reRecorded;
    EXPECT_EQ(RunFrames(replay, 12, &reRecorded), first) << "the recording replays the same frames";
    EXPECT_EQ(reRecorded, recorded);
}

TEST(ScriptedInput, RefusesEventsForFramesAlreadyReplayed) {
    auto script = std::make_shared<Engine::ScriptedInputBackend>();
    std::vector<Engine::InputEvent> events;
    // Each call plays one frame, so after two of them frames 0 and 1 are closed and frame 2 is the
    // first that still takes events.
    script->CollectFrameEvents(events);
    script->CollectFrameEvents(events);
    EXPECT_EQ(script->NextFrame(), 2);
    EXPECT_THROW(script->KeyDown(1, KeyCode::E), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(script->KeyDown(-1, KeyCode::E), Engine::ArgumentOutOfRangeError);
    EXPECT_NO_THROW(script->KeyDown(2, KeyCode::E));
    script->CollectFrameEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], Engine::InputEvent::KeyDown(KeyCode::E));
}

} // namespace
