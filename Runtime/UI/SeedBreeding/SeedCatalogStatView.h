#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/Color.h"

namespace Engine::UI {
class Image;
class TextLabel;
} // namespace Engine::UI

namespace Runtime::UI::SeedBreeding {

// One stat bar: a fill over an optional track and a value label. An unavailable bar is a
// full grey bar reading "—".
class SeedCatalogStatView final : public Engine::Behaviour {
public:
    static constexpr const char* UnavailableText = "—";
    static constexpr Engine::UI::Color DisabledFillColor{0.31f, 0.36f, 0.43f, 1.0f};
    static constexpr Engine::UI::Color DisabledTextColor{0.52f, 0.57f, 0.64f, 1.0f};

    // Set by the scene builder: Fill and ValueText required, Track optional.
    Engine::UI::Image* Fill = nullptr;
    Engine::UI::Image* Track = nullptr;
    Engine::UI::TextLabel* ValueText = nullptr;

    void Awake() override;

    // The value clamped to 0..1.
    void Bind(float normalizedValue, const std::string& valueText);
    // A rating of 0..5 (clamped), reading "n/5".
    void Bind(int value);
    void BindUnavailable();
    // Validates ("SeedCatalogStatView requires an authored layout.") and captures the look once.
    void EnsureReady();
    void SetFillAmount(float normalizedValue);

    float NormalizedValue() const { return normalizedValue_; }
    bool IsAvailable() const { return available_; }

private:
    void Capture();

    float normalizedValue_ = 0.0f;
    bool available_ = true;
    bool visualStateCaptured_ = false;
    Engine::UI::Color availableFillColor_;
    Engine::UI::Color availableTrackColor_;
    Engine::UI::Color availableTextColor_;
    float fullAnchorMaxX_ = 1.0f;
};

} // namespace Runtime::UI::SeedBreeding
