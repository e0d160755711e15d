/*
 * Turns the screen's safe area from pixels into anchor fractions and puts them on the object's own
 * rectangle, skipping the work while neither screen size nor area has changed.
 */
#include "Runtime/UI/Windows/HudSafeArea.h"

#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Runtime::UI::Windows {

void HudSafeArea::OnEnable() {
    rectTransform_ = GetGameObject().GetComponent<Engine::UI::RectTransform>();
    // Forget what was applied, so this apply always runs.
    lastWidth_ = 0;
    lastHeight_ = 0;
    Apply();
}

void HudSafeArea::Update() { Apply(); }

void HudSafeArea::Apply() {
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    // A screen without size would mean dividing by zero. Nothing is remembered here, so the next
    // frame tries again.
    if (width < 1 || height < 1) return;
    const Engine::Rect area = Engine::Screen::SafeArea();
    if (width == lastWidth_ && height == lastHeight_ && area == lastArea_) return;
    lastArea_ = area;
    lastWidth_ = width;
    lastHeight_ = height;
    Engine::UI::RectTransform* rect = rectTransform_.GetLive();
    if (rect == nullptr) return;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // On a 1000 by 2000 screen with an area at (0, 100) sized 1000 by 1800, the anchors become (0,
    // 0.05) and (1, 0.95).
    rect->SetAnchors({area.X / w, area.Y / h}, {(area.X + area.Width) / w, (area.Y + area.Height) / h});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

} // namespace Runtime::UI::Windows
