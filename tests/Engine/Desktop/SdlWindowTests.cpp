// The desktop window under a private Xvfb: event hooks, quit, resize and full screen
// reach the engine's screen.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Screen.h"


namespace {

// Gives each test a fresh window on one shared display. Without a display the tests are skipped,
// not failed.
class SdlWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = Engine::XvfbDisplay::Shared(displayError_); }

    void SetUp() override {
        // GoogleTest still calls TearDown after a skip, where resetting the empty window_ does
        // nothing.
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        // Screen is static and outlives a test, so it is reset before the window is created and
        // again after it is destroyed.
        Engine::Screen::Reset();
        Engine::SdlWindowOptions options;
        options.Width = 480;
        options.Height = 270;
        options.VSync = false;
        std::string error;
        window_ = Engine::SdlWindow::Create(options, error);
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        window_.reset();
        Engine::Screen::Reset();
    }

    // Queues an event for the next PumpEvents call; nothing is delivered here. SDL copies the
    // event, so the local may go out of scope.
    static void Push(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_KEYDOWN) event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    // Pumps until the condition holds (the X server answers asynchronously).
    bool PumpUntil(const std::function<bool()>& done) {
        // At most 200 rounds of 10 ms, about two seconds. It pumps before the first check, so even
        // a condition that already holds costs one pump.
        for (int i = 0; i < 200; ++i) {
            window_->PumpEvents();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Static because SetUpTestSuite runs once, before any fixture object exists. The fixture does
    // not delete the pointer.
    static inline Engine::XvfbDisplay* display_ = nullptr;
    static inline std::string displayError_;
    std::unique_ptr<Engine::SdlWindow> window_;
};

TEST_F(SdlWindowTest, HooksSeeEveryEventInOrderAndAThrowingHookIsLogged) {
    Engine::CaptureLogScope log;
    std::vector<std::string> seen;
    // The hooks filter on the user event because a new window may have events of its own waiting
    // in the queue.
    window_->AddEventHook([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back("first");
    });
    const auto removed = window_->AddEventHook([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back("removed");
    });
    // Placed between two recording hooks, so "last" shows up only if the exception does not stop
    // the round.
    window_->AddEventHook([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) throw std::runtime_error("hook broke");
    });
    window_->AddEventHook([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back("last");
    });
    window_->RemoveEventHook(removed);
    Push(SDL_USEREVENT);
    window_->PumpEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(log.Contains("hook broke"));
    EXPECT_FALSE(window_->QuitRequested());
}

TEST_F(SdlWindowTest, QuitEventEndsTheLoop) {
    bool hookSawQuit = false;
    // Or-ing keeps the flag set when other events follow the quit in the same pump.
    window_->AddEventHook([&](const SDL_Event& e) { hookSawQuit |= e.type == SDL_QUIT; });
    Push(SDL_QUIT);
    window_->PumpEvents();
    EXPECT_TRUE(hookSawQuit);
    EXPECT_TRUE(window_->QuitRequested());
}

TEST_F(SdlWindowTest, DrawableSizeIsTheScreenSizeAndFollowsResizes) {
    EXPECT_EQ(Engine::Screen::Width(), window_->PixelWidth());
    EXPECT_EQ(Engine::Screen::Height(), window_->PixelHeight());
    std::optional<std::pair<int, int>> resized;
    // Stays empty until the callback runs, which tells a missing notification from a wrong size.
    const auto resizedSubscription = window_->Resized.Add([&](int w, int h) { resized = std::pair{w, h}; });
    SDL_SetWindowSize(window_->Native(), 400, 300);
    // The wait looks at the width alone, so the height, safe area and callback must already be up
    // to date in that same pump.
    ASSERT_TRUE(PumpUntil([] { return Engine::Screen::Width() == 400; }));
    EXPECT_EQ(Engine::Screen::Height(), 300);
    EXPECT_EQ(Engine::Screen::SafeArea(), Engine::Rect(0, 0, 400, 300));
    ASSERT_TRUE(resized.has_value());
    EXPECT_EQ(*resized, (std::pair{400, 300}));
}

TEST_F(SdlWindowTest, FullScreenFollowsTheScreenRequestAndTheKeys) {
    Engine::Screen::SetFullScreen(true);
    // The request takes effect in the pump: the window's flag changes at once, while the new size
    // may need several more rounds.
    window_->PumpEvents();
    EXPECT_TRUE(window_->FullScreen());
    EXPECT_TRUE(PumpUntil([] { return Engine::Screen::Width() == 1920 && Engine::Screen::Height() == 1080; }))
        << Engine::Screen::Width() << "x" << Engine::Screen::Height();

    Push(SDL_KEYDOWN, SDLK_F11);
    window_->PumpEvents();
    EXPECT_FALSE(window_->FullScreen());
    // The key must also update the screen's own flag, or the two would disagree about the mode.
    EXPECT_FALSE(Engine::Screen::FullScreen());
    // 480 is the width from SetUp, so leaving full screen restores the windowed size.
    EXPECT_TRUE(PumpUntil([] { return Engine::Screen::Width() == 480; })) << Engine::Screen::Width() << "x" << Engine::Screen::Height();
}

// Uses no fixture, so it runs even where Xvfb cannot start.
TEST(SdlWindow, NoDisplayIsReportedInsteadOfAnInvisibleWindow) {
    const char* old = std::getenv("DISPLAY");
    // Copied before unsetenv, since the pointer from getenv may not survive a change to the
    // environment.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::optional<std::string> savedWayland = wayland ? std::optional<std::string>(wayland) : std::nullopt;
    // Both variables go, otherwise SDL could still find a Wayland session.
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    auto window = Engine::SdlWindow::Create({}, error);
    EXPECT_FALSE(window);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    // Later tests in this process need the display back. The checks above are EXPECTs, so a
    // failure still reaches this point, and a variable that was unset stays unset.
    if (saved) setenv("DISPLAY", saved->c_str(), 1);
    if (savedWayland) setenv("WAYLAND_DISPLAY", savedWayland->c_str(), 1);
}

} // namespace
