/*
 * Registers a template whose builder makes a canvas root with two children: the fading panel, and
 * the bar that holds the fill. Paint gives the visible pieces a sprite or a flat colour, and
 * Stretch ties a rectangle to its parent's edges. The SceneLoadCurtain comes last because it is
 * given pointers to the panel, its group and the fill.
 */
#include "Content/Templates/LoadingCurtain.h"

#include <memory>

#include "Content/UiArt/UiArt.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Curtain/SceneLoadCurtain.h"

namespace Content {
namespace {

using namespace Engine::UI;

// The art when it is painted, else the plain colour.
Image& Paint(Engine::GameObject& object, const SpriteRegistry* sprites, const char* name, const Color& tint,
             const Color& fallback) {
    auto& image = object.AddComponent<Image>();
    image.SetRaycastTarget(false);
    // A null registry and a name it does not hold both end in the fallback colour; the tint
    // applies only to found art.
    if (std::shared_ptr<const Sprite> art = sprites ? sprites->Find(name) : nullptr) {
        image.SetSprite(std::move(art));
        // Slicing keeps the sprite's border from being stretched along with its middle.
        if (image.HasBorder()) image.SetType(Image::Type::Sliced);
        image.SetColor(tint);
    } else {
        image.SetColor(fallback);
    }
    return image;
}

RectTransform& Stretch(Engine::GameObject& object, glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0}) {
    auto& rect = *object.GetComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return rect;
}

} // namespace

const Engine::Template& RegisterLoadingCurtain(Engine::TemplateLibrary& templates, const SpriteRegistry* sprites) {
    // The builder keeps the raw registry pointer, so a registry passed here must outlive every
    // later copy made from the template.
    return templates.Register(LoadingCurtainTemplateName, [sprites](Engine::GameObject& root) {
        // A negative index means there is no such layer, and the root then keeps the one it has.
        if (const int layer = Engine::Layers::NameToLayer("UI"); layer >= 0) root.SetLayer(layer);
        root.AddComponent<RectTransform>();
        auto& canvas = root.AddComponent<Canvas>();
        canvas.SetRenderMode(RenderMode::ScreenSpaceOverlay);
        // Above everything the Init scene shows.
        canvas.SetSortingOrder(1000);
        auto& scaler = root.AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1280, 720});
        scaler.SetMatchWidthOrHeight(0.5f);

        // The night before the garden's morning, fading away.
        Engine::GameObject& panel = UiFactory::CreateUiObject("Curtain", root);
        Stretch(panel);
        auto& group = panel.AddComponent<CanvasGroup>();
        group.SetAlpha(1.0f);
        Paint(panel, sprites, UiArt::TitleNight, Color::White(), Color(0.03f, 0.05f, 0.04f, 1.0f));

        // The loading bar stays in full view over the fade: a wooden frame, a green fill.
        Engine::GameObject& bar = UiFactory::CreateUiObject("Loading Bar", root);
        // The bar hangs from the root and not from the panel, so the alpha of the panel's group
        // does not reach it.
        auto& barRect = *bar.GetComponent<RectTransform>();
        // Both anchors are the same point, 19% up the screen, so the size delta below is the bar's
        // actual size.
        barRect.SetAnchors({0.5f, 0.19f}, {0.5f, 0.19f});
        barRect.SetSizeDelta({520, 44});
        Paint(bar, sprites, UiArt::TitleBarFrame, Color::White(), Color(0.45f, 0.28f, 0.13f));
        Engine::GameObject& area = UiFactory::CreateUiObject("Fill Area", bar);
        // Margins of 10 at the sides, 12 below and 10 above leave 500 x 22 of the 520 x 44 frame.
        Stretch(area, {10, 12}, {-10, -10});
        Engine::GameObject& fill = UiFactory::CreateUiObject("Fill", area);
        RectTransform& fillRect = Stretch(fill);
        // With both x anchors at 0 the fill starts with no width; a max x of 0.5 would make it 250
        // of the 500 units.
        fillRect.SetAnchorMax({0, 1});
        Paint(fill, sprites, "UiArt/BarFill", Color::Hex(0x8EDB4AFF), Color(0.55f, 0.85f, 0.3f));

        auto& curtain = root.AddComponent<Runtime::Curtain::SceneLoadCurtain>();
        curtain.CurtainCanvas = &group;
        curtain.ParentObject = &panel;
        curtain.ProgressFill = &fillRect;
        curtain.Duration = 3.0f;
    });
}

} // namespace Content
