// The input script's text form: every event kind read and written back, and each kind of
// bad line refused with its line number.
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Input/InputScript.h"

namespace {

using Engine::InputEvent;
using Engine::InputTimeline;
using Engine::KeyCode;

TEST(InputScript, EveryEventKindReadsAndWritesBack) {
    // Frames never go down in this list, as the parser refuses a frame that comes after a later
    // one; several events may share a frame.
    const InputTimeline timeline{
        {0, InputEvent::KeyDown(KeyCode::W)},
        {0, InputEvent::MouseMotion({640.0f, 360.5f}, {-12.25f, 3.0f})},
        {2, InputEvent::MouseButtonDown(1, {10.0f, 20.0f})},
        {2, InputEvent::MouseButtonUp(1, {10.0f, 20.0f})},
        {3, InputEvent::MouseWheel({0.0f, -1.0f})},
        {4, InputEvent::TouchBegan(2, {100.0f, 200.0f})},
        {5, InputEvent::TouchMoved(2, {101.5f, 202.0f})},
        {6, InputEvent::TouchEnded(2, {101.5f, 202.0f})},
        {7, InputEvent::TouchCanceled(3, {1.0f, 2.0f})},
        {8, InputEvent::KeyUp(KeyCode::LeftShift)},
        {9, InputEvent::ReleaseAll()},
    };
    const std::string text = Engine::FormatInputScript(timeline);
    // The newlines on both sides match a whole line, which also means that some line must come
    // before the first event.
    EXPECT_NE(text.find("\n0 KeyDown W\n"), std::string::npos) << text;
    // Numbers are written without needless decimals: 640.0 becomes 640, while 360.5 keeps its
    // fraction.
    EXPECT_NE(text.find("\n0 MouseMotion 640 360.5 -12.25 3\n"), std::string::npos) << text;
    // The comparison has no tolerance, so the text must carry each float exactly.
    EXPECT_EQ(Engine::ParseInputScript(text), timeline);
}

TEST(InputScript, CommentsBlankLinesAndSpacingAreSkipped) {
    const InputTimeline expected{{3, InputEvent::KeyDown(KeyCode::E)}, {3, InputEvent::KeyUp(KeyCode::E)}};
    // Mixes both line endings, a blank line, tabs, repeated spaces and a comment after an event.
    // The two events share frame 3 and must keep their order.
    EXPECT_EQ(Engine::ParseInputScript("# press E\r\n\n   3   KeyDown  E  # down\n\t3 KeyUp E\r\n"), expected);
    EXPECT_TRUE(Engine::ParseInputScript("").empty());
}

TEST(InputScript, BadLinesAreRefusedNamingTheLine) {
    // Message leaves out the common "Input script " prefix, which the check below puts back.
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"0 KeyDown W\n5\n", "line 2: expected a frame and an event"},
        {"-1 KeyDown W\n", "line 1: the frame must be a whole number from 0, got '-1'"},
        {"x KeyDown W\n", "line 1: the frame must be a whole number from 0, got 'x'"},
        {"4 KeyDown W\n2 KeyUp W\n", "line 2: frame 2 comes after frame 4"},
        {"0 Jump\n", "line 1: unknown event 'Jump'"},
        {"0 KeyDown Banana\n", "line 1: unknown key 'Banana'"},
        {"0 KeyDown None\n", "line 1: unknown key 'None'"},
        {"0 MouseMotion 1 2 3\n", "line 1: MouseMotion takes 4 values, got 3"},
        {"0 ReleaseAll now\n", "line 1: ReleaseAll takes 0 values, got 1"},
        {"0 MouseWheel 0 nan\n", "line 1: 'nan' is not a number"},
        {"0 MouseButtonDown -1 0 0\n", "line 1: '-1' is not a whole number from 0"},
        {"0 TouchBegan 1 x 0\n", "line 1: 'x' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A try block is used because the message is compared as well as the type; an exception of
        // another type escapes and fails the test.
        try {
            Engine::ParseInputScript(c.Text);
            // Reached only when the parser did not throw. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::InvalidDataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Input script ") + c.Message);
        }
    }
}

} // namespace
