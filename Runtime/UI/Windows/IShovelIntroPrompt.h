#pragma once

namespace Runtime::UI::Windows {

// The shovel introduction as the shovel quest sees it: it asks after each frame and the
// prompt decides whether it is due.
class IShovelIntroPrompt {
public:
    virtual ~IShovelIntroPrompt() = default;

    // Opens the introduction when the shovel is claimed, the introduction not yet
    // acknowledged, the run not over and the HUD window current; true when it opened.
    virtual bool TryPresent() = 0;
};

} // namespace Runtime::UI::Windows
