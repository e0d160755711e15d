#pragma once
#include <memory>
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Color.h"

namespace Engine::UI {
class Image;
class Sprite;
class TextLabel;
} // namespace Engine::UI

namespace Runtime::Plants::Growing {

// The world-space card over a pot: soil, seed and result frames and a growth bar.
// Growing pots refresh it on every clock advance, so it skips a refresh that would
// change nothing visible.
class PlantPotStatusView : public Engine::Behaviour {
public:
    static constexpr float ProgressEpsilon = 0.005f;
    using SpritePtr = std::shared_ptr<const Engine::UI::Sprite>;

    // Set by the scene builder; the widget stays silent unless all nine parts are set.
    Engine::UI::Image* SoilFrame = nullptr;
    Engine::UI::Image* SoilIcon = nullptr;
    Engine::UI::Image* SeedFrame = nullptr;
    Engine::UI::Image* SeedIcon = nullptr;
    Engine::UI::Image* ResultFrame = nullptr;
    Engine::UI::Image* ResultIcon = nullptr;
    Engine::UI::TextLabel* ResultPlaceholder = nullptr;
    // The fill is a child of the back and covers its left part.
    Engine::UI::Image* ProgressBack = nullptr;
    Engine::UI::Image* ProgressFill = nullptr;

    Engine::UI::Color InactiveFrameColor{0.42f, 0.45f, 0.48f, 1.0f};
    Engine::UI::Color ActiveFrameColor{0.36f, 0.78f, 0.36f, 1.0f};
    Engine::UI::Color InactiveIconColor{0.48f, 0.56f, 0.64f, 0.58f};
    Engine::UI::Color ActiveIconColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::UI::Color ProgressColor{0.36f, 0.78f, 0.36f, 1.0f};
    Engine::UI::Color CompleteProgressColor{0.95f, 0.78f, 0.22f, 1.0f};

    void OnEnable() override;
    // Once; true when all parts are set.
    bool Initialize();
    bool IsInitialized() const { return initialized_; }
    void Refresh(bool hasSoil, bool hasSeed, bool isReady, float progress, const SpritePtr& soilSprite,
                 const SpritePtr& seedSprite, const SpritePtr& resultSprite);
    void SetProgress(float progress);
    // How many refreshes actually drew; the rest were skipped as unchanged.
    int AppliedRefreshes() const { return appliedRefreshes_; }

private:
    void EnsureCamera();

    bool initialized_ = false;
    bool initializeTried_ = false;
    bool hasLastState_ = false;
    bool lastHasSoil_ = false;
    bool lastHasSeed_ = false;
    bool lastIsReady_ = false;
    SpritePtr lastSoilSprite_;
    SpritePtr lastSeedSprite_;
    SpritePtr lastResultSprite_;
    float lastProgress_ = 0.0f;
    int appliedRefreshes_ = 0;
};

} // namespace Runtime::Plants::Growing
