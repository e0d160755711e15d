/*
 * Builds the opening scene: a camera, a canvas with a painted garden and the game's title, and an
 * object carrying the start-up components. BuildInitScene runs these steps, and BuildBackdrop adds
 * the pieces from the far sky to the near title. Each picture goes through Backdrop, which places
 * it by anchors and then gives it either its sprite or a fallback colour. Positions are fractions
 * of the parent, sizes are units of a 1280 by 720 reference screen.
 */
#include "Content/Scenes/InitScene.h"

#include <memory>
#include <string>

#include "Content/UiArt/UiArt.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/Graphics/Shadow.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/Font.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Bootstrappers/InitBootstrapper.h"
#include "Runtime/Installers/InitInstaller.h"

namespace Content {
namespace {

using namespace Engine::UI;

// Paints the backdrop from the generated art; without the art (a registry that was never
// painted) each piece is a plain rectangle in its colour, so the screen is never empty.
class Backdrop {
public:
    // Keeps only a reference and a pointer, so canvas and registry must outlive the painter. A
    // null registry is allowed and makes every piece use its fallback.
    Backdrop(Engine::GameObject& canvas, const SpriteRegistry* sprites) : canvas_(canvas), sprites_(sprites) {}

    // Spanning the canvas's fractions min..max.
    Image& Span(const std::string& name, const char* sprite, glm::vec2 min, glm::vec2 max, const Color& fallback,
                Engine::GameObject* parent = nullptr) {
        Engine::GameObject& object = UiFactory::CreateUiObject(name, parent ? *parent : canvas_);
        auto& rect = *object.GetComponent<RectTransform>();
        rect.SetAnchors(min, max);
        // With the anchors apart, the size delta is added to the span between them; zero makes the
        // piece fill that span exactly.
        rect.SetSizeDelta({0, 0});
        return Paint(object, sprite, fallback);
    }
    // Centred on a point of its parent, in reference units.
    Image& At(const std::string& name, const char* sprite, glm::vec2 anchor, glm::vec2 size, const Color& fallback,
              Engine::GameObject* parent = nullptr, glm::vec2 offset = {0, 0}) {
        Engine::GameObject& object = UiFactory::CreateUiObject(name, parent ? *parent : canvas_);
        auto& rect = *object.GetComponent<RectTransform>();
        // Both anchors share one point, so the span is zero and the size delta is the whole size
        // of the piece.
        rect.SetAnchors(anchor, anchor);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(offset);
        return Paint(object, sprite, fallback);
    }

private:
    Image& Paint(Engine::GameObject& object, const char* sprite, const Color& fallback) {
        auto& image = object.AddComponent<Image>();
        // The pictures are decoration and must not catch pointer events.
        image.SetRaycastTarget(false);
        // A missing registry and a sprite name the registry does not know end in the same branch,
        // so callers need no check of their own.
        if (std::shared_ptr<const Sprite> art = sprites_ ? sprites_->Find(sprite) : nullptr) {
            // The sprite is set first because the border test that follows asks about it; a
            // bordered one is drawn sliced so its edges keep their size when stretched.
            image.SetSprite(std::move(art));
            if (image.HasBorder()) image.SetType(Image::Type::Sliced);
        } else {
            // Pieces whose fallback is Color::Clear(), such as the clouds and the sprouts, simply
            // stay invisible without their art.
            image.SetColor(fallback);
        }
        return image;
    }

    Engine::GameObject& canvas_;
    const SpriteRegistry* sprites_;
};

// The sprigs are children of the sign and follow it, but the title text is a child of the canvas.
// Moving the sign therefore means moving the text's anchors too.
void BuildTitle(Backdrop& paint, Engine::GameObject& canvas) {
    Image& sign = paint.At("Title Sign", UiArt::TitleSign, {0.5f, 0.64f}, {660, 210}, Color(0.55f, 0.33f, 0.16f));
    // Anchored to the sign's top corners and drawn 10 units inwards and 6 down, the two sprigs
    // mirror each other.
    paint.At("Sprig West", UiArt::TitleSprig, {0, 1}, {110, 88}, Color::Clear(), &sign.GetGameObject(), {10, -6});
    Image& east = paint.At("Sprig East", UiArt::TitleSprig, {1, 1}, {110, 88}, Color::Clear(), &sign.GetGameObject(),
                           {-10, -6});
    // The same sprig, mirrored.
    east.GetGameObject().GetComponent<RectTransform>()->SetLocalScale({-1, 1, 1});

    Engine::GameObject& object = UiFactory::CreateUiObject("Title", canvas);
    auto& rect = *object.GetComponent<RectTransform>();
    // The middle of 0.55 and 0.73 is 0.64, the height of the sign's anchor, which keeps the text
    // centred on the wood.
    rect.SetAnchors({0.2f, 0.55f}, {0.8f, 0.73f});
    rect.SetSizeDelta({0, 0});
    auto& label = object.AddComponent<TextLabel>();
    label.SetText(GameTitle);
    label.SetFont(Font::Default(FontRole::Bold));
    label.SetFontSize(112.0f);
    label.SetCharacterSpacing(4.0f);
    label.SetColor(Color::Hex(0xFFE98AFF));
    label.SetAlignment(TextAlignment::Center);
    label.SetRaycastTarget(false);
    // A dark rim and a dropped shadow, so the name stands off the wood like painted letters.
    auto& outline = object.AddComponent<Outline>();
    outline.SetEffectColor(Color::Hex(0x3A1E0AFF));
    outline.SetEffectDistance({3, -3});
    auto& shadow = object.AddComponent<Shadow>();
    shadow.SetEffectColor(Color(0.1f, 0.05f, 0.0f, 0.6f));
    shadow.SetEffectDistance({5, -7});
}

void BuildBackdrop(Engine::Scene& scene, const SpriteRegistry* sprites) {
    Engine::GameObject& canvasObject = UiFactory::CreateCanvas(scene, "Title Canvas");
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1280, 720});
    // Halfway between following the width and following the height, so neither alone decides the
    // scale on screens of another shape.
    scaler.SetMatchWidthOrHeight(0.5f);

    Backdrop paint(canvasObject, sprites);
    // The lower bands overlap so that no gap shows: the sky begins at 0.25 and the hills at 0.27,
    // while the meadow reaches up to 0.3.
    paint.Span("Sky", UiArt::TitleSky, {0, 0.25f}, {1, 1}, Color(0.42f, 0.66f, 0.86f));
    paint.At("Sun", UiArt::TitleSun, {0.86f, 0.8f}, {210, 210}, Color(1.0f, 0.85f, 0.3f));
    paint.At("Cloud West", UiArt::TitleCloud, {0.16f, 0.86f}, {230, 115}, Color::Clear());
    paint.At("Cloud East", UiArt::TitleCloud, {0.66f, 0.91f}, {160, 80}, Color::Clear());
    paint.Span("Far Hills", UiArt::TitleHills, {0, 0.27f}, {1, 0.46f}, Color(0.29f, 0.47f, 0.26f));
    paint.Span("Meadow", UiArt::TitleMeadow, {0, 0}, {1, 0.3f}, Color(0.36f, 0.56f, 0.22f));
    // Minimum and maximum height are equal, so the span alone has no height. The size delta set
    // next makes it 64 units tall at full width, and the bottom pivot lets it rise from the 0.27
    // line.
    Image& fence = paint.Span("Fence", UiArt::TitleFence, {0, 0.27f}, {1, 0.27f}, Color::Clear());
    fence.GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({0, 64});
    fence.GetGameObject().GetComponent<RectTransform>()->SetPivot({0.5f, 0.0f});
    // One picket to 48 reference units, repeated along the meadow.
    if (fence.GetSprite()) fence.SetType(Image::Type::Tiled);

    // Rows of garden beds across the meadow, each with a few sprouts.
    for (int row = 0; row < 4; ++row) {
        // The beds start at 0.14, 0.34, 0.54 and 0.74. Each is 0.12 wide, so the last one ends at
        // 0.86, short of the hand at 0.92.
        const float x = 0.14f + 0.2f * static_cast<float>(row);
        Image& bed = paint.Span("Bed " + std::to_string(row + 1), UiArt::TitleBed, {x, 0.04f}, {x + 0.12f, 0.11f},
                                Color(0.4f, 0.27f, 0.16f));
        for (int i = 0; i < 3; ++i) {
            // The sprouts hang on their bed at 0.2, 0.5 and 0.8 of its width, so they move along
            // with it.
            paint.At("Sprout", UiArt::TitleSprout, {0.2f + 0.3f * static_cast<float>(i), 0.75f}, {42, 42}, Color::Clear(),
                     &bed.GetGameObject(), {0, 16});
        }
    }
    paint.At("Zombie Hand", UiArt::TitleZombieHand, {0.92f, 0.12f}, {108, 144}, Color::Clear());

    BuildTitle(paint, canvasObject);
}

} // namespace

void BuildInitScene(Engine::Scene& scene, const Engine::Template& curtain, const Engine::UI::SpriteRegistry* sprites) {
    // A camera so the desktop window clears to the backdrop's colour behind the canvas.
    auto& camera = scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
    // The same colour as the sky's fallback; change the two together.
    camera.SetBackgroundColor({0.42f, 0.66f, 0.86f, 1.0f});
    camera.GetGameObject().AddComponent<Engine::AudioListener>();

    BuildBackdrop(scene, sprites);

    Engine::GameObject& startUp = scene.CreateGameObject("Start-up");
    // Only the address is stored, so the curtain template must live as long as the installer uses
    // it.
    startUp.AddComponent<Runtime::Installers::InitInstaller>().Curtain = &curtain;
    startUp.AddComponent<Runtime::Bootstrappers::InitBootstrapper>();
}

} // namespace Content
