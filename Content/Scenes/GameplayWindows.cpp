/*
 * Assembles the screen interface of the Gameplay scene: a UI camera, an event system, one scaled
 * canvas with its windows, and the controller that knows those windows. The local builder makes
 * the menu, the lose window, the settings and the close button from shared templates, and separate
 * build functions add the rest to the same canvas. Creation order matters, because it sets the
 * sibling order and so what lies over what. The controller is filled last, once every window it
 * lists exists. The returned struct holds plain pointers to objects that live in the scene.
 */
#include "Content/Scenes/GameplayWindows.h"
#include "Content/Scenes/UiLayout.h"

#include <initializer_list>
#include <string>

#include "Content/Scenes/GameplayEncyclopedia.h"
#include "Content/Scenes/GameplayHud.h"
#include "Content/Scenes/GameplayInventoryWindow.h"
#include "Content/Scenes/GameplayPrompts.h"
#include "Content/Scenes/GameplaySeedBreeding.h"
#include "Content/Scenes/GameplayUpdateOffer.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/Graphics/Shadow.h"
#include "Engine/UI/Graphics/RawImage.h"
#include "Engine/UI/Layout/ContentSizeFitter.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/GardenUpdateWindow.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Runtime/UI/Windows/SettingsWindow.h"
#include "Runtime/UI/Windows/SettingsWindowLayout.h"
#include "Runtime/UI/Windows/SettingsWindowViewBuilder.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiPanelThemeComponent.h"
#include "Runtime/UI/Windows/CommunityChannelWindow.h"
#include "Runtime/UI/Windows/GardenGoalWindow.h"
#include "Runtime/UI/Windows/GardenRatingWindow.h"
#include "Runtime/UI/Windows/ShovelIntroWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/Windows/WorldInspectCloseButton.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaWindow.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
namespace Theme = Runtime::UI::Theme;
namespace Windows = Runtime::UI::Windows;

using UiLayout::Rect;
using UiLayout::Child;
using UiLayout::At;
using UiLayout::Span;
using UiLayout::Stretch;
using UiLayout::Label;

// Shares the scene, templates, resources and sprites among the window methods, so each needs only
// the canvas. It keeps references and a raw pointer to what it was given, so it must not outlive
// the call that creates it. Sprites may be null, and then the windows are built without generated
// art.
class Builder {
public:
    Builder(Engine::Scene& scene, const Engine::TemplateLibrary& templates, Engine::IResources& resources,
            const Engine::UI::SpriteRegistry* sprites)
        : scene_(scene), templates_(templates), resources_(resources), sprites_(sprites) {}

    // Puts a copy of the named template under the parent. A name that is not registered throws,
    // which ends the building of the whole interface and not just of one control.
    GameObject& FromTemplate(const char* name, GameObject& parent) {
        const Engine::Template* found = templates_.Find(name);
        if (!found) throw std::runtime_error(std::string("The control template '") + name + "' is not registered.");
        return found->Instantiate(scene_, &parent.GetTransform());
    }

    // Makes a themed button with its own name, text and size but no position; the caller places it
    // or leaves that to a layout. The text goes to the first TextLabel found and is skipped when
    // there is none. The template itself must carry a Button component, since the result is
    // returned as a reference.
    Engine::UI::Button& Button(GameObject& parent, const char* templateName, const std::string& name,
                               const std::string& text, glm::vec2 size) {
        GameObject& go = FromTemplate(templateName, parent);
        go.SetName(name);
        Rect(go).SetSizeDelta(size);
        if (auto* label = go.GetComponentInChildren<Engine::UI::TextLabel>(true)) {
            label->SetText(text);
            label->GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();
        }
        return *go.GetComponent<Engine::UI::Button>();
    }

    // The generated backdrop and vignette that frame a window over the garden.
    void Backdrop(GameObject& window, Runtime::UI::Common::GardenWindowFit& fit, float alpha) {
        if (!sprites_) return;
        // Only raw pointers are kept here, so the registry has to hold the sprites while this
        // method runs.
        const auto* gradient = sprites_->Find("UiArt/BackdropGradient").get();
        const auto* vignette = sprites_->Find("UiArt/BackdropVignette").get();
        // The vignette goes under the backdrop when there is one and otherwise directly under the
        // window. Either way the window gains at most one direct child, and it comes first,
        // because the callers run this before they add anything else.
        GameObject* holder = &window;
        if (gradient) {
            auto& backdrop = Child(window, "Backdrop").AddComponent<Engine::UI::RawImage>();
            backdrop.SetTexture(gradient->GetTexture());
            backdrop.SetRaycastTarget(true); // the garden behind takes no clicks
            backdrop.SetColor({1, 1, 1, alpha});
            fit.FullscreenBackground = &backdrop;
            holder = &backdrop.GetGameObject();
        }
        if (vignette) {
            // On the backdrop, which covers the whole screen, not the window's fitted layout.
            auto& frame = Stretch(Child(*holder, "Vignette")).AddComponent<Engine::UI::RawImage>();
            frame.SetTexture(vignette->GetTexture());
            // The frame is decoration and lets clicks through; blocking them is the backdrop's
            // part.
            frame.SetRaycastTarget(false);
        }
    }

    // A generated sprite on its own child, sliced when it has a border; nothing without the art.
    Engine::UI::Image* Art(GameObject& parent, const std::string& name, const char* sprite, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size) {
        std::shared_ptr<const Engine::UI::Sprite> art = sprites_ ? sprites_->Find(sprite) : nullptr;
        if (!art) return nullptr;
        auto& image = At(Child(parent, name), anchor, offset, size).AddComponent<Engine::UI::Image>();
        image.SetSprite(std::move(art));
        // HasBorder is asked only after the sprite is set, since the answer depends on the image's
        // sprite. Slicing keeps the border at its own size while the middle stretches.
        if (image.HasBorder()) image.SetType(Engine::UI::Image::Type::Sliced);
        image.SetRaycastTarget(false);
        return &image;
    }

    // The title card: the garden's wooden name sign with leaves at its corners.
    void TitleSign(GameObject& root, glm::vec2 offset, glm::vec2 size) {
        Engine::UI::Image* sign = Art(root, "Title Sign", UiArt::TitleSign, {0.5f, 0.5f}, offset, size);
        // Without the sign there is nothing to pin the leaves to, so they are left out as well.
        if (!sign) return;
        Art(sign->GetGameObject(), "Sprig West", UiArt::TitleSprig, {0, 1}, {8, -6}, {96, 77});
        // A scale of -1 in x mirrors the west sprig, so one sprite serves both corners; the anchor
        // and the x offset are mirrored to match.
        if (Engine::UI::Image* east = Art(sign->GetGameObject(), "Sprig East", UiArt::TitleSprig, {1, 1}, {-8, -6}, {96, 77}))
            Rect(east->GetGameObject()).SetLocalScale({-1, 1, 1});
    }

    // Builds the menu from back to front: backdrop, sign, button board, title, notice,
    // confirmation and version. The title is a child of the root and not of the sign, so it still
    // shows when the sign's art is absent. Each control the menu works with is stored in its
    // fields here.
    Windows::GardenMainMenu& Menu(GameObject& canvas) {
        GameObject& root = Stretch(Child(canvas, "Main Menu"));
        auto& fit = root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
        Backdrop(root, fit, 0.82f);
        auto& menu = root.AddComponent<Windows::GardenMainMenu>();

        // The name sign, and under it the buttons on a board that fits however many show.
        TitleSign(root, {0, 292}, {680, 136});
        GameObject& column = FromTemplate(PrimaryPanelTemplateName, root);
        column.SetName("Column");
        // The pivot is at the top edge, so the board hangs from y = 206 and grows or shrinks only
        // downwards. The height of 420 is just a start, as the size fitter below replaces it.
        At(column, {0.5f, 0.5f}, {0, 206}, {440, 420}, {0.5f, 1.0f});
        // This is the one panel here that keeps its layout group in use, so the template must have
        // one.
        auto& layout = *column.GetComponent<Engine::UI::VerticalLayoutGroup>();
        layout.SetSpacing(16);
        layout.SetChildAlignment(Engine::UI::TextAnchor::UpperCenter);
        // With child control off the buttons keep the size given to Button, and without forced
        // expansion they stay packed at the set spacing. Four buttons of 64 with three gaps of 16
        // take 304, plus the group's padding; with three showing it is 224, and the board's lower
        // edge moves up by 80.
        layout.SetChildControlWidth(false);
        layout.SetChildControlHeight(false);
        layout.SetChildForceExpandHeight(false);
        column.AddComponent<Engine::UI::ContentSizeFitter>().SetVerticalFit(Engine::UI::ContentSizeFitter::FitMode::PreferredSize);

        GameObject& title = At(Child(root, "Title"), {0.5f, 0.5f}, {0, 288}, {900, 110});
        auto& titleLabel = title.AddComponent<Engine::UI::TextLabel>();
        titleLabel.SetText("Сад ждёт тебя");
        titleLabel.SetAlignment(Engine::UI::TextAlignment::Center);
        titleLabel.SetEnableWordWrapping(false);
        titleLabel.SetRaycastTarget(false);
        title.AddComponent<Theme::UiTextThemeComponent>().Bind(&titleLabel, Theme::UiTextVariant::Title);
        title.AddComponent<Runtime::Localization::LocalizedText>();
        // Painted letters: a dark rim and a dropped shadow over the wood.
        auto& rim = title.AddComponent<Engine::UI::Outline>();
        rim.SetEffectColor(Engine::UI::Color::Hex(0x3A1E0AFF));
        rim.SetEffectDistance({2.5f, -2.5f});
        auto& drop = title.AddComponent<Engine::UI::Shadow>();
        drop.SetEffectColor({0.1f, 0.05f, 0.0f, 0.6f});
        // The shadow reaches further than the rim, 4 and 5 against 2.5, so it stays visible to the
        // lower right of it.
        drop.SetEffectDistance({4, -5});
        // The sign's heading doubles as the menu's progress text, so the words set above are only
        // its starting value.
        menu.ProgressText = &titleLabel;
        // Under the buttons: what the player must hear of once, such as a save that could not be read.
        auto& notice = Label(root, "Notice", "", Theme::UiTextVariant::Body);
        At(notice.GetGameObject(), {0.5f, 0.5f}, {0, -250}, {980, 96});
        // The notice starts empty and inactive, so whoever fills it must also activate its object
        // for it to be seen.
        notice.GetGameObject().SetActive(false);
        menu.NoticeText = &notice;

        const glm::vec2 size{360, 64};
        menu.ContinueButton = &Button(column, PrimaryButtonTemplateName, "Continue", "ПРОДОЛЖИТЬ", size);
        menu.NewGameButton = &Button(column, SecondaryButtonTemplateName, "New Game", "НОВАЯ ИГРА", size);
        menu.SettingsButton = &Button(column, SecondaryButtonTemplateName, "Settings", "НАСТРОЙКИ", size);
        menu.CommunityButton = &Button(column, SecondaryButtonTemplateName, "Community", "СООБЩЕСТВО", size);

        // The confirmation of a new game over the menu.
        GameObject& confirmation = FromTemplate(PrimaryPanelTemplateName, root);
        confirmation.SetName("Confirmation");
        At(confirmation, {0.5f, 0.5f}, {0, -20}, {560, 300});
        // The question, the warning and both buttons are placed by hand, so the template's layout
        // group must not arrange them.
        if (auto* group = confirmation.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
        At(Label(confirmation, "Question", "Начать новую игру?", Theme::UiTextVariant::Heading).GetGameObject(),
           {0.5f, 1.0f}, {0, -60}, {500, 60});
        At(Label(confirmation, "Warning", "Текущий сад будет потерян.", Theme::UiTextVariant::Body).GetGameObject(),
           {0.5f, 1.0f}, {0, -124}, {500, 56});
        // The size is given both to Button and to At, so change the two together. The buttons
        // stand 244 apart and are 230 wide, which leaves a gap of 14.
        auto& confirm = Button(confirmation, DangerButtonTemplateName, "Confirm", "НАЧАТЬ ЗАНОВО", {230, 60});
        At(confirm.GetGameObject(), {0.5f, 0.0f}, {-122, 60}, {230, 60});
        auto& cancel = Button(confirmation, SecondaryButtonTemplateName, "Cancel", "ОТМЕНА", {230, 60});
        At(cancel.GetGameObject(), {0.5f, 0.0f}, {122, 60}, {230, 60});
        menu.Confirmation = &confirmation;
        menu.ConfirmButton = &confirm;
        menu.CancelButton = &cancel;

        GameObject& version = Child(root, "Version");
        RectTransform& rect = Rect(version);
        // Anchors and pivot all sit at the lower left corner, so the offset is a plain margin of
        // 24 from the left and 16 from the bottom at any screen size. No text is set here; the
        // menu gets the label through VersionText.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({420, 40});
        rect.SetAnchoredPosition({24, 16});
        auto& versionLabel = version.AddComponent<Engine::UI::TextLabel>();
        versionLabel.SetAlignment(Engine::UI::TextAlignment::BottomLeft);
        versionLabel.SetEnableWordWrapping(false);
        versionLabel.SetRaycastTarget(false);
        version.AddComponent<Theme::UiTextThemeComponent>().Bind(&versionLabel, Theme::UiTextVariant::Caption);
        version.AddComponent<Runtime::Localization::LocalizedText>();
        menu.VersionText = &versionLabel;

        menu.Links = resources_.TryLoad<Windows::GardenLinksConfig>(Windows::GardenLinksConfig::ResourceName);
        return menu;
    }

    // Follows the same pattern as the other framed windows: backdrop first, then a template panel
    // with its layout group off and children at fixed places. The reward status starts as an empty
    // label, and the window component receives it together with both buttons.
    Windows::LoseWindow& Lose(GameObject& canvas) {
        GameObject& root = Stretch(Child(canvas, "Lose Window"));
        auto& fit = root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
        Backdrop(root, fit, 0.9f);
        auto& window = root.AddComponent<Windows::LoseWindow>();
        GameObject& panel = FromTemplate(PrimaryPanelTemplateName, root);
        panel.SetName("Panel");
        At(panel, {0.5f, 0.5f}, {0, 0}, {620, 380});
        if (auto* group = panel.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
        At(Label(panel, "Title", "Зомби добрались до дома", Theme::UiTextVariant::Title).GetGameObject(),
           {0.5f, 1.0f}, {0, -70}, {560, 80});
        auto& status = Label(panel, "Reward Status", "", Theme::UiTextVariant::Body);
        At(status.GetGameObject(), {0.5f, 0.5f}, {0, 10}, {560, 50});
        window.RewardStatus = &status;
        auto& restart = Button(panel, SecondaryButtonTemplateName, "Restart", "НАЧАТЬ ЗАНОВО", {260, 64});
        // Offsets of 138 to each side put the buttons 276 apart; at 260 wide they leave a gap of
        // 16.
        At(restart.GetGameObject(), {0.5f, 0.0f}, {-138, 70}, {260, 64});
        auto& chance = Button(panel, PrimaryButtonTemplateName, "Second Chance", "ВТОРОЙ ШАНС", {260, 64});
        At(chance.GetGameObject(), {0.5f, 0.0f}, {138, 70}, {260, 64});
        window.RestartButton = &restart;
        window.SecondChanceButton = &chance;
        return window;
    }

    // The settings view is the code-built one, framed for the garden: the theme's panel
    // behind it with the window's title, and the pieces the view builder does not make.
    Windows::SettingsWindow& Settings(GameObject& canvas) {
        GameObject& root = Stretch(Child(canvas, "Settings Window"));
        auto& fit = root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
        Backdrop(root, fit, 0.9f);
        auto& window = root.AddComponent<Windows::SettingsWindow>();
        // Counted after the backdrop and before the view, this is the index at which the view's
        // first child will land. With a backdrop present it is normally 1, without one 0, so it is
        // measured and not written as a fixed number.
        const int behindView = Rect(root).GetTransform().ChildCount();
        const Windows::SettingsWindowViewBindings view = Windows::SettingsWindowViewBuilder::Build(Rect(root));
        // The frame carries the garden look; the builder's own panel stays out of sight.
        if (auto* panel = root.GetComponent<Engine::UI::Image>()) panel->SetEnabled(false);
        if (auto* panelTheme = root.GetComponent<Theme::UiPanelThemeComponent>()) panelTheme->SetEnabled(false);
        if (Engine::Transform* border = root.GetTransform().Find("Border")) border->GetGameObject().SetActive(false);

        GameObject& frame = FromTemplate(PrimaryPanelTemplateName, root);
        frame.SetName("GardenFrame");
        // The frame is created after the view and would lie over it. Moving it to the saved index
        // slips it between the backdrop and the view's first child.
        frame.GetTransform().SetSiblingIndex(behindView);
        if (auto* group = frame.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
        At(Label(frame, "GardenTitle", "НАСТРОЙКИ", Theme::UiTextVariant::Title).GetGameObject(), {0.5f, 1.0f},
           {0, -66}, {900, 72});

        // The extra buttons get a size but no anchors or position here. The layout pass at the end
        // runs once they all exist under the root, so a button added later in this method belongs
        // before that call.
        auto& mainMenu = Button(root, SecondaryButtonTemplateName, "MainMenuButton", "ГЛАВНОЕ МЕНЮ", {390, 72});
        auto& community = Button(root, SecondaryButtonTemplateName, "CommunityButton", "", {80, 80});
        // The button has an empty text and shows an icon instead; without the sprite it stays a
        // bare button.
        if (std::shared_ptr<const Engine::UI::Sprite> art = sprites_ ? sprites_->Find("Icons/Community") : nullptr) {
            auto& icon = Child(community.GetGameObject(), "CommunityIcon").AddComponent<Engine::UI::Image>();
            icon.SetSprite(std::move(art));
        }
        auto& privacy = Button(root, SecondaryButtonTemplateName, "AdPreferencesButton",
                               "Настройки конфиденциальности рекламы", {1245, 60});
        // Starts hidden, while the window still receives a pointer to it and so can bring it back.
        privacy.GetGameObject().SetActive(false);

        window.ConfigureView(view);
        window.mainMenuButton = &mainMenu;
        window.adPreferencesButton = &privacy;
        window.communityButton = &community;
        // The same links resource that the main menu loads, so both windows read one
        // configuration.
        window.Links = resources_.TryLoad<Windows::GardenLinksConfig>(Windows::GardenLinksConfig::ResourceName);
        Windows::SettingsWindowLayout::Apply(Rect(root), false, false, false);
        return window;
    }

    // Makes a button pinned to the upper right corner of the canvas. It is not one of the
    // controller's windows; callers reach it through the returned struct.
    Windows::WorldInspectCloseButton& CloseButton(GameObject& canvas) {
        GameObject& root = Child(canvas, "World Inspect Close");
        RectTransform& rect = Rect(root);
        rect.SetAnchors({1, 1}, {1, 1});
        // With the pivot in the same corner as the anchors, the offset of -32 on both axes is the
        // exact margin from the right and top edges.
        rect.SetPivot({1, 1});
        rect.SetSizeDelta({72, 72});
        rect.SetAnchoredPosition({-32, -32});
        auto& button = Button(root, CloseButtonTemplateName, "Close", "×", {72, 72});
        // The button fills the root, so the root's rectangle alone decides its size and place, and
        // the size passed to Button no longer counts.
        Stretch(button.GetGameObject());
        auto& close = root.AddComponent<Windows::WorldInspectCloseButton>();
        close.closeButton = &button;
        return close;
    }

private:
    Engine::Scene& scene_;
    const Engine::TemplateLibrary& templates_;
    Engine::IResources& resources_;
    const Engine::UI::SpriteRegistry* sprites_;
};

} // namespace

GameplayWindows BuildGameplayWindows(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                     Engine::IResources& resources, const Engine::UI::SpriteRegistry* sprites) {
    GameplayWindows built;

    // The UI camera sees exactly the "UI" layer; world-space canvases are clicked through it.
    GameObject& uiCameraObject = scene.CreateGameObject("UICamera");
    auto& uiCamera = uiCameraObject.AddComponent<Engine::Camera>();
    const int uiLayer = Engine::Layers::NameToLayer("UI");
    // The mask has one bit per layer: a layer index of 5, for example, gives 1 << 5 = 32. A
    // negative index means the layer is unknown, and the mask of 0 then makes the camera draw
    // nothing, as shifting by a negative number is undefined.
    uiCamera.SetCullingMask(uiLayer < 0 ? 0u : (1u << static_cast<unsigned>(uiLayer)));
    // The camera clears nothing and has a high depth, so it draws over the picture left by cameras
    // of lower depth without wiping it.
    uiCamera.SetClearFlags(Engine::CameraClearFlags::Nothing);
    uiCamera.SetDepth(10);
    if (uiLayer >= 0) uiCameraObject.SetLayer(uiLayer);
    built.UiCamera = &uiCamera;

    UiFactory::CreateEventSystem(scene);
    GameObject& canvas = UiFactory::CreateCanvas(scene, "Screen Canvas");
    auto& scaler = canvas.AddComponent<Engine::UI::CanvasScaler>();
    // Designed at 1600 x 900; matching halfway keeps text readable from 1280 x 720 to 2400 x 1080.
    scaler.SetUiScaleMode(Engine::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1600, 900});
    // At 1280 x 720 both ratios to the reference are 0.8, so the scale is 0.8 as well. At 2400 x
    // 1080 they are 1.5 and 1.2, and the scale falls between them.
    scaler.SetMatchWidthOrHeight(0.5f);

    built.Canvas = &canvas;
    Builder builder(scene, templates, resources, sprites);
    // The HUD goes onto the canvas first, so whatever is added after it lies above it. The menu
    // and then the close button come last and end up on top. Moving one of these calls changes
    // which window covers which.
    GameObject& hudRoot = Stretch(Child(canvas, "HUD"));
    // The window component is added before the HUD is built, because BuildGameplayHud takes it by
    // reference.
    built.Hud = &hudRoot.AddComponent<Windows::MainWindow>();
    BuildGameplayHud(scene, hudRoot, *built.Hud, templates, resources);
    built.Inventory = &BuildPlayerInventoryWindow(scene, templates, sprites, canvas);
    built.SeedBreeding = &BuildSeedBreedingWindow(scene, templates, sprites, canvas);
    BuildPlantInspectionCard(scene, templates, canvas);
    built.Lose = &builder.Lose(canvas);
    auto& encyclopedia = BuildZombieEncyclopediaWindow(scene, templates, resources, sprites, canvas);
    // Only the window is used further on, for the controller's list. The presenter stays in the
    // scene on its own object.
    const GameplayUpdateOffer update = BuildGameplayUpdateOffer(scene, templates, sprites, canvas);
    built.Settings = &builder.Settings(canvas);
    built.Prompts = BuildGameplayPrompts(scene, templates, resources, sprites, canvas);
    built.Menu = &builder.Menu(canvas);
    built.CloseButton = &builder.CloseButton(canvas);

    GameObject& controllerObject = scene.CreateGameObject("Windows");
    auto& controller = controllerObject.AddComponent<Windows::WindowsController>();
    // A window has to be listed here for the controller to know of it, so one built in this
    // function needs an entry too. The encyclopedia and the update window have no field of their
    // own in the returned struct and are reached through this list.
    controller.windows = {built.Menu, built.Hud, built.Lose, built.Inventory, built.SeedBreeding, built.Settings};
    controller.windows.emplace_back(&encyclopedia);
    controller.windows.emplace_back(update.Window);
    // The four prompts have different pointer types, from which a bare braced list could not
    // deduce an element type, so the common base is spelled out.
    for (Windows::WindowBase* prompt : std::initializer_list<Windows::WindowBase*>{
             built.Prompts.Goal, built.Prompts.ShovelIntro, built.Prompts.Rating, built.Prompts.Community})
        controller.windows.emplace_back(prompt);
    // The first window is one of the entries in the list above, not an extra one.
    controller.initialWindow = built.Menu;
    built.Controller = &controller;
    return built;
}

} // namespace Content
