/*
 * Fits the window by scaling, not by resizing: the layout keeps DesignSize and its local scale
 * absorbs the difference between the parent and the safe area. Enabling forces a fit, and
 * LateUpdate repeats it when one of the remembered inputs has changed. The background is handled
 * last because it has to undo the scale just applied to the layout.
 */
#include "Runtime/UI/Common/GardenWindowFit.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace Runtime::UI::Common {

namespace {
// Compares the squared distance, so the points count as equal when less than 0.00001 units apart.
bool NearlyEqual(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}
} // namespace

void GardenWindowFit::Fit(bool force) {
    using Engine::UI::RectTransform;
    auto* layout = GetComponent<RectTransform>();
    RectTransform* parent = layout ? layout->ParentRect() : nullptr;
    if (!parent) return;
    const Engine::Rect safe = Engine::Screen::SafeArea();
    const glm::vec2 parentSize = parent->Size();
    if (!force && safe == lastSafeArea_ && NearlyEqual(parentSize, lastParentSize_) &&
        NearlyEqual(layout->SizeDelta(), DesignSize))
        return;
    lastSafeArea_ = safe;
    lastParentSize_ = parentSize;

    layout->SetPivot({0.5f, 0.5f});
    layout->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    layout->SetSizeDelta(DesignSize);
    // At least 1, because both values are divisors below.
    const float screenWidth = static_cast<float>(std::max(1, Engine::Screen::Width()));
    const float screenHeight = static_cast<float>(std::max(1, Engine::Screen::Height()));
    // The safe area is in screen pixels, so its share of the screen is converted to parent units.
    // For a 1920 by 1080 parent and screen with a 1720 by 1080 safe area, the ratios are 1.075 and
    // 1.2; the smaller wins, so both directions fit.
    const float horizontal = parentSize.x * safe.Width / screenWidth / DesignSize.x;
    const float vertical = parentSize.y * safe.Height / screenHeight / DesignSize.y;
    // The floor keeps the scale above zero, and FitBackground divides by it.
    const float scale = std::max(0.1f, std::min(horizontal, vertical));
    layout->SetLocalScale({scale, scale, scale});

    // An overlay canvas has no camera in its screen-to-local conversion, so the pointer stays null
    // for that mode.
    const Engine::Camera* camera = nullptr;
    if (const auto* canvas = GetComponentInParent<Engine::UI::Canvas>()) {
        if (canvas->RootCanvas().GetRenderMode() != Engine::UI::RenderMode::ScreenSpaceOverlay)
            camera = canvas->RootCanvas().WorldCamera();
    }
    glm::vec2 local;
    if (RectTransform::ScreenPointToLocalPointInRectangle(*parent, safe.Center(), camera, local)) {
        // The local point is measured from the parent's pivot, the anchored position from
        // its centre (the anchors are 0.5): a parent whose pivot is not centred would
        // otherwise put the window off-centre.
        layout->SetAnchoredPosition(local - parent->GetRect().Center());
    }
    FitBackground(*layout, *parent);
}

void GardenWindowFit::FitBackground(const Engine::UI::RectTransform& layout, const Engine::UI::RectTransform& parent) {
    Engine::UI::RawImage* background = FullscreenBackground.GetLive();
    if (!background || !background->GetTexture()) return;
    auto* rect = background->GetComponent<Engine::UI::RectTransform>();
    if (!rect) return;
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetLocalScale({1, 1, 1});

    // The parent's centre, in the space the background is placed in.
    const Engine::UI::RectTransform* holder = rect->ParentRect();
    const Engine::UI::RectTransform& space = holder ? *holder : layout;
    const glm::vec2 centre = parent.GetRect().Center();
    // The background may sit under a different holder than the parent, so the centre travels
    // through world space into the holder's space.
    const glm::vec3 world = parent.GetTransform().TransformPoint({centre.x, centre.y, 0});
    const glm::vec3 inSpace = space.GetTransform().InverseTransformPoint(world);
    rect->SetAnchoredPosition(glm::vec2(inSpace) - space.GetRect().Center());
    const glm::vec3 scale = layout.LocalScale();
    const glm::vec2 parentSize = parent.Size();
    // Cancels the scale inherited from the layout: at 1.075, a parent 1920 wide needs about 1786
    // units here.
    rect->SetSizeDelta({parentSize.x / scale.x, parentSize.y / scale.y});

    const auto& texture = background->GetTexture();
    const float textureAspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    const float parentAspect = parentSize.x / std::max(1.0f, parentSize.y);
    // Crops the texture around its middle instead of stretching it. A 4:3 texture on a 16:9 parent
    // gives uv.y = 0.75, so an eighth is cut from the top and from the bottom.
    glm::vec2 uv{1.0f, 1.0f};
    if (textureAspect < parentAspect) uv.y = textureAspect / parentAspect;
    else uv.x = parentAspect / textureAspect;
    background->SetUvRect({(1 - uv.x) / 2, (1 - uv.y) / 2, uv.x, uv.y});
}

} // namespace Runtime::UI::Common
