/*
 * Draws a pot's state on its card: frame and icon colours, the result picture or its placeholder,
 * and the growth bar. Initialize must succeed before Refresh does anything. Refresh compares its
 * arguments with those of the last drawn call and returns early when nothing visible changed;
 * otherwise it stores them, updates the parts and passes the progress on to SetProgress.
 */
#include "Runtime/Plants/Growing/PlantPotStatusView.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text/TextLabel.h"

namespace Runtime::Plants::Growing {

namespace {

// Takes null and skips SetActive when the object is already in the wanted state, so repeated
// refreshes cause no needless activation changes.
void Show(Engine::Component* part, bool shown) {
    if (part != nullptr && part->GetGameObject().ActiveSelf() != shown) part->GetGameObject().SetActive(shown);
}

} // namespace

// A world card projects through a camera; one built without any takes the main camera.
void PlantPotStatusView::EnsureCamera() {
    auto* canvas = GetGameObject().GetComponent<Engine::UI::Canvas>();
    // A camera that is already set is kept; only an empty slot is filled.
    if (canvas != nullptr && canvas->GetRenderMode() == Engine::UI::RenderMode::WorldSpace &&
        canvas->WorldCamera() == nullptr) {
        canvas->SetWorldCamera(Engine::Camera::Main());
    }
}

// Runs at each enabling, so a card that found no main camera the first time gets another try.
void PlantPotStatusView::OnEnable() { EnsureCamera(); }

bool PlantPotStatusView::Initialize() {
    // The first answer is final: parts assigned after a failed first call are not picked up,
    // because the check does not run again.
    if (initializeTried_) return initialized_;
    initializeTried_ = true;
    initialized_ = SoilFrame && SoilIcon && SeedFrame && SeedIcon && ResultFrame && ResultIcon && ResultPlaceholder &&
                   ProgressBack && ProgressFill;
    if (!initialized_) return false;
    Show(ProgressBack, true);
    Show(ProgressFill, true);
    SetProgress(0.0f);
    return true;
}

void PlantPotStatusView::Refresh(bool hasSoil, bool hasSeed, bool isReady, float progress, const SpritePtr& soilIcon,
                                 const SpritePtr& seedIcon, const SpritePtr& resultIcon) {
    if (!initialized_) return;
    // Progress is compared with the last drawn value, not the last one passed in, so small steps
    // add up. After drawing 0.500, a call with 0.503 is skipped and one with 0.506 draws. A
    // changed flag or sprite redraws however little the progress moved.
    if (hasLastState_ && hasSoil == lastHasSoil_ && hasSeed == lastHasSeed_ && isReady == lastIsReady_ &&
        soilIcon == lastSoilSprite_ && seedIcon == lastSeedSprite_ && resultIcon == lastResultSprite_ &&
        std::abs(progress - lastProgress_) < ProgressEpsilon) {
        return;
    }
    hasLastState_ = true;
    lastHasSoil_ = hasSoil;
    lastHasSeed_ = hasSeed;
    lastIsReady_ = isReady;
    // Holding the shared pointers keeps these sprites alive, so the pointer comparison above
    // cannot mistake a new sprite at a reused address for the old one.
    lastSoilSprite_ = soilIcon;
    lastSeedSprite_ = seedIcon;
    lastResultSprite_ = resultIcon;
    lastProgress_ = progress;
    ++appliedRefreshes_;

    Show(ProgressBack, true);
    Show(ProgressFill, true);
    // A null soil or seed icon leaves the sprite already on the card, while the result icon below
    // is cleared when there is no seed or no sprite.
    if (soilIcon) SoilIcon->SetSprite(soilIcon);
    if (seedIcon) SeedIcon->SetSprite(seedIcon);
    Show(SoilIcon, true);
    Show(SeedIcon, true);
    ResultIcon->SetSprite(hasSeed ? resultIcon : nullptr);
    const bool hasResultSprite = ResultIcon->GetSprite() != nullptr;
    // Placeholder and icon exclude each other, so the result frame shows exactly one of them.
    Show(ResultPlaceholder, !hasResultSprite);
    Show(ResultIcon, hasResultSprite);

    SoilFrame->SetColor(hasSoil ? ActiveFrameColor : InactiveFrameColor);
    SoilIcon->SetColor(hasSoil ? ActiveIconColor : InactiveIconColor);
    SeedFrame->SetColor(hasSeed ? ActiveFrameColor : InactiveFrameColor);
    SeedIcon->SetColor(hasSeed ? ActiveIconColor : InactiveIconColor);
    ResultFrame->SetColor(isReady ? ActiveFrameColor : InactiveFrameColor);
    ResultIcon->SetColor(isReady ? ActiveIconColor : InactiveIconColor);

    SetProgress(progress);
    ProgressFill->SetColor(isReady ? CompleteProgressColor : ProgressColor);
}

void PlantPotStatusView::SetProgress(float progress) {
    if (ProgressBack == nullptr || ProgressFill == nullptr) return;
    // The finite check comes first because std::clamp lets NaN through. Infinity also gives 0, not
    // a full bar.
    const float clamped = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    // The fill stretches over the back's left part, top to bottom.
    Engine::UI::RectTransform& fill = ProgressFill->GetRectTransform();
    // The right anchor is the progress itself: 0.25 makes the fill cover the left quarter of the
    // back at whatever width the back has. The zero offsets below keep its edges exactly on the
    // anchors.
    fill.SetAnchors({0.0f, 0.0f}, {clamped, 1.0f});
    fill.SetOffsetMin({0.0f, 0.0f});
    fill.SetOffsetMax({0.0f, 0.0f});
}

} // namespace Runtime::Plants::Growing
