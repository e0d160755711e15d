#include "Content/Scenes/InitScene.h"

#include <string>

#include "Engine/Audio/AudioListener.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Bootstrappers/InitBootstrapper.h"
#include "Runtime/Installers/InitInstaller.h"

namespace Content {
namespace {

using namespace Engine::UI;

Engine::GameObject& Panel(Engine::GameObject& parent, const std::string& name, glm::vec2 anchorMin,
                          glm::vec2 anchorMax, const Color& color) {
    Engine::GameObject& panel = UiFactory::CreateUiObject(name, parent);
    auto& rect = *panel.GetComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0, 0});
    panel.AddComponent<Image>().SetColor(color);
    return panel;
}

TextLabel& Label(Engine::GameObject& parent, const std::string& name, const std::string& text, glm::vec2 anchorMin,
                 glm::vec2 anchorMax, float size, const Color& color) {
    Engine::GameObject& object = UiFactory::CreateUiObject(name, parent);
    auto& rect = *object.GetComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0, 0});
    auto& label = object.AddComponent<TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(TextAlignment::Center);
    return label;
}

void BuildBackdrop(Engine::Scene& scene) {
    Engine::GameObject& canvasObject = UiFactory::CreateCanvas(scene, "Title Canvas");
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1280, 720});
    scaler.SetMatchWidthOrHeight(0.5f);

    Panel(canvasObject, "Sky", {0, 0}, {1, 1}, Color(0.42f, 0.66f, 0.86f));
    Panel(canvasObject, "Horizon Glow", {0, 0.28f}, {1, 0.46f}, Color(0.93f, 0.78f, 0.52f));
    Panel(canvasObject, "Far Hills", {0, 0.22f}, {1, 0.34f}, Color(0.29f, 0.47f, 0.26f));
    Panel(canvasObject, "Meadow", {0, 0}, {1, 0.24f}, Color(0.36f, 0.56f, 0.22f));
    // Rows of garden beds across the meadow.
    for (int row = 0; row < 4; ++row) {
        const float x = 0.14f + 0.2f * static_cast<float>(row);
        Panel(canvasObject, "Bed " + std::to_string(row + 1), {x, 0.04f}, {x + 0.12f, 0.16f},
              Color(0.4f, 0.27f, 0.16f));
    }
    Panel(canvasObject, "Title Band", {0.2f, 0.55f}, {0.8f, 0.8f}, Color(0.08f, 0.16f, 0.1f, 0.72f));
    Label(canvasObject, "Title", GameTitle, {0.2f, 0.55f}, {0.8f, 0.8f}, 96.0f, Color(0.98f, 0.95f, 0.84f));
}

} // namespace

void BuildInitScene(Engine::Scene& scene, const Engine::Template& curtain) {
    // A camera so the desktop window clears to the backdrop's colour behind the canvas.
    auto& camera = scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0.42f, 0.66f, 0.86f, 1.0f});
    camera.GetGameObject().AddComponent<Engine::AudioListener>();

    BuildBackdrop(scene);

    Engine::GameObject& startUp = scene.CreateGameObject("Start-up");
    startUp.AddComponent<Runtime::Installers::InitInstaller>().Curtain = &curtain;
    startUp.AddComponent<Runtime::Bootstrappers::InitBootstrapper>();
}

} // namespace Content
