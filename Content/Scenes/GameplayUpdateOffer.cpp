/*
 * Builds the update window on the given canvas and a presenter on a separate scene object, then
 * returns pointers to both. The window root is filled from back to front: the backdrop if its art
 * exists, then the template panel with a title, a message and two buttons. The title, message and
 * buttons are handed to the window component before the presenter is given that window. A template
 * name that is not registered stops the build with an exception, while missing backdrop art only
 * leaves the backdrop out.
 */
#include "Content/Scenes/GameplayUpdateOffer.h"
#include "Content/Scenes/UiLayout.h"

#include <stdexcept>
#include <string>

#include "Content/Templates/UiControlTemplates.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/RawImage.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Windows/GardenUpdatePresenter.h"
#include "Runtime/UI/Windows/GardenUpdateWindow.h"

namespace Content {
namespace {

using Engine::GameObject;
namespace Theme = Runtime::UI::Theme;
namespace Windows = Runtime::UI::Windows;
using UiLayout::At;
using UiLayout::Child;
using UiLayout::Label;

GameObject& FromTemplate(Engine::Scene& scene, const Engine::TemplateLibrary& templates, const char* name,
                         GameObject& parent) {
    const Engine::Template* found = templates.Find(name);
    if (!found) throw std::runtime_error(std::string("The control template '") + name + "' is not registered.");
    return found->Instantiate(scene, &parent.GetTransform());
}

} // namespace

GameplayUpdateOffer BuildGameplayUpdateOffer(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                             const Engine::UI::SpriteRegistry* sprites, GameObject& canvas) {
    GameObject& root = UiLayout::Stretch(Child(canvas, "Update Window"));
    auto& fit = root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
    // With no registry, or no such sprite in it, the root gets no backdrop child and
    // fit.FullscreenBackground keeps its default.
    if (const auto gradient = sprites ? sprites->Find("UiArt/BackdropGradient") : nullptr) {
        auto& backdrop = Child(root, "Backdrop").AddComponent<Engine::UI::RawImage>();
        backdrop.SetTexture(gradient->GetTexture());
        backdrop.SetRaycastTarget(true); // the menu behind takes no clicks
        backdrop.SetColor({1, 1, 1, 0.88f});
        fit.FullscreenBackground = &backdrop;
    }
    auto& window = root.AddComponent<Windows::GardenUpdateWindow>();

    GameObject& panel = FromTemplate(scene, templates, PrimaryPanelTemplateName, root);
    panel.SetName("Content");
    At(panel, {0.5f, 0.5f}, {0, 0}, {700, 380});
    // The panel template may bring a layout group that would arrange the children itself; it is
    // switched off so that the positions given through At hold.
    if (auto* group = panel.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
    window.Title = &Label(panel, "Title", Windows::GardenUpdateWindow::AvailableTitle, Theme::UiTextVariant::Title);
    At(window.Title->GetGameObject(), {0.5f, 1.0f}, {0, -64}, {640, 72});
    window.Message = &Label(panel, "Message", Windows::GardenUpdateWindow::AvailableMessage, Theme::UiTextVariant::Body);
    At(window.Message->GetGameObject(), {0.5f, 0.5f}, {0, 30}, {600, 110});

    // Makes one button on the panel's bottom edge and returns it with its label. The label is null
    // when the template holds no TextLabel, and then no text is set.
    const auto button = [&](const char* templateName, const char* name, const char* text, float x) {
        GameObject& go = FromTemplate(scene, templates, templateName, panel);
        go.SetName(name);
        At(go, {0.5f, 0.0f}, {x, 64}, {270, 68});
        auto* label = go.GetComponentInChildren<Engine::UI::TextLabel>(true);
        if (label) {
            label->SetText(text);
            label->GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();
        }
        return std::pair{go.GetComponent<Engine::UI::Button>(), label};
    };
    // The offsets -145 and 145 put the buttons 290 apart; at 270 wide each, that leaves a gap of
    // 20 between them.
    const auto [later, laterLabel] = button(SecondaryButtonTemplateName, "Later", Windows::GardenUpdateWindow::LaterText, -145);
    const auto [accept, acceptLabel] =
        button(PrimaryButtonTemplateName, "Accept", Windows::GardenUpdateWindow::AvailableAccept, 145);
    window.LaterButton = later;
    window.AcceptButton = accept;
    // The window keeps the label of the accept button only, next to the button itself.
    window.AcceptLabel = acceptLabel;

    auto& presenter = scene.CreateGameObject("Update Offer").AddComponent<Windows::GardenUpdatePresenter>();
    // window is a reference to the component on the root object, so the pointers stored here and
    // returned below stay valid after this function ends, for as long as the scene objects live.
    presenter.Window = &window;
    return {&window, &presenter};
}

} // namespace Content
