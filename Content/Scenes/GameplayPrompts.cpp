/*
 * Builds four prompt windows under the canvas (garden goal, shovel intro, rating, community
 * channel) and the presenters for three of them. PromptBuilder's Frame makes the common shell of
 * backdrop, window component, canvas group and panel; Goal, ShovelIntro, Rating and Community then
 * fill the panel and store their buttons in the window's fields. BuildGameplayPrompts runs them in
 * turn, adds the presenters to a separate scene object and gives each its window. Missing art
 * leaves out pictures or backdrops, a missing template throws, and a failed load of the goal's
 * tutorial is logged.
 */
#include "Content/Scenes/GameplayPrompts.h"
#include "Content/Scenes/UiLayout.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "Content/Templates/UiControlTemplates.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/RawImage.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Content/Scenes/GameplayScene.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Engine/Core/Log.h"
#include "Runtime/Tutorial/CommunityChannelPresenter.h"
#include "Runtime/Tutorial/GardenGoalPresenter.h"
#include "Runtime/Tutorial/GardenRatingPresenter.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Windows/CommunityChannelWindow.h"
#include "Runtime/UI/Windows/GardenGoalWindow.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"
#include "Runtime/UI/Windows/GardenRatingWindow.h"
#include "Runtime/UI/Windows/ShovelIntroWindow.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::UI::TextAlignment;
namespace Theme = Runtime::UI::Theme;
namespace Windows = Runtime::UI::Windows;
using UiLayout::At;
using UiLayout::Child;
using UiLayout::Label;
using UiLayout::Rect;
using UiLayout::Stretch;

// What a prompt's frame is made of: the window's root over the whole canvas and its panel.
struct PromptFrame {
    GameObject* Root = nullptr;
    // The parent for the prompt's own content. Both pointers are null until Frame fills them, so a
    // prompt calls Frame before it reads this one.
    GameObject* Panel = nullptr;
};

// Keeps references to the scene and the templates and a plain pointer to the sprites, which may be
// null, so these have to outlive the builder. The resources are needed just while it is being
// constructed.
class PromptBuilder {
public:
    PromptBuilder(Engine::Scene& scene, const Engine::TemplateLibrary& templates, Engine::IResources& resources,
                  const Engine::UI::SpriteRegistry* sprites)
        : scene_(scene),
          templates_(templates),
          sprites_(sprites) {
        // Loaded once here and given to both the rating and the community window, so the two work
        // from the same configuration.
        links_ = resources.TryLoad<Windows::GardenLinksConfig>(Windows::GardenLinksConfig::ResourceName);
    }

    GameObject& FromTemplate(const char* name, GameObject& parent) {
        // Looked up again on each call, so a missing template is found when the first prompt that
        // needs it is built, and the exception then leaves BuildGameplayPrompts.
        const Engine::Template* found = templates_.Find(name);
        if (!found) throw std::runtime_error(std::string("The control template '") + name + "' is not registered.");
        return found->Instantiate(scene_, &parent.GetTransform());
    }

    Engine::UI::Button& Button(GameObject& parent, const char* templateName, const std::string& name,
                               const std::string& text, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
        GameObject& go = FromTemplate(templateName, parent);
        go.SetName(name);
        // The offset is measured from the given anchor of the parent. Anchor {0.5, 0} with offset
        // {0, 70} centres a button 70 above the panel's lower edge, so one 68 high begins 36 above
        // it.
        At(go, anchor, offset, size);
        if (auto* label = go.GetComponentInChildren<Engine::UI::TextLabel>(true)) {
            label->SetText(text);
            // A template's label may already carry the component; the check keeps a second one
            // from being added to the same label.
            if (!label->GetComponent<Runtime::Localization::LocalizedText>())
                label->GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();
        }
        // Assumes that the template has its Button on the root object, since the pointer is not
        // checked.
        return *go.GetComponent<Engine::UI::Button>();
    }

    std::shared_ptr<const Engine::UI::Sprite> Sprite(const char* name) const {
        return sprites_ ? sprites_->Find(name) : nullptr;
    }

    // A picture on its own child; nothing without the art.
    void Picture(GameObject& parent, const char* sprite, glm::vec2 anchor, glm::vec2 offset, float side) {
        std::shared_ptr<const Engine::UI::Sprite> art = Sprite(sprite);
        // Returns before the child is created, so missing art leaves no empty image in the prompt,
        // and the text around it keeps its place.
        if (!art) return;
        auto& image = At(Child(parent, "Picture"), anchor, offset, {side, side}).AddComponent<Engine::UI::Image>();
        image.SetSprite(std::move(art));
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
    }

    // The window over the whole canvas: the darkened garden behind, the theme's panel in front,
    // one canvas group fading both in.
    template <class Window>
    Window& Frame(GameObject& canvas, const std::string& name, glm::vec2 panelSize, PromptFrame& frame) {
        GameObject& root = Stretch(Child(canvas, name));
        auto& fit = root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
        // The backdrop has to be created before the panel: as the earlier child of the root it is
        // drawn behind.
        Backdrop(root, fit);
        // Window can be any component type that has CanvasGroup and Content members of the
        // matching pointer types; the builder sets both here.
        auto& window = root.AddComponent<Window>();
        // On the root and not on the panel, so that its alpha covers the backdrop as well as the
        // panel.
        window.CanvasGroup = &root.AddComponent<Engine::UI::CanvasGroup>();
        GameObject& panel = FromTemplate(PrimaryPanelTemplateName, root);
        panel.SetName("Content");
        At(panel, {0.5f, 0.5f}, {0, 0}, panelSize);
        // An active layout group would move the title, text and buttons away from the positions
        // the prompts give them.
        if (auto* group = panel.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);
        window.Content = &Rect(panel);
        frame = {&root, &panel};
        return window;
    }

    Engine::UI::TextLabel& Title(GameObject& parent, const std::string& text, float width) {
        auto& title = Label(parent, "Title", text, Theme::UiTextVariant::Title);
        // The title's centre is 64 below the parent's top, so with a height of 72 it takes up the
        // strip from 28 to 100 below that edge.
        At(title.GetGameObject(), {0.5f, 1.0f}, {0, -64}, {width, 72});
        return title;
    }

    Engine::UI::TextLabel& Text(GameObject& parent, const std::string& text, float top, glm::vec2 size) {
        auto& body = Label(parent, "Text", text, Theme::UiTextVariant::Body);
        // The pivot is at the top middle, so top is where the text box begins and a taller box
        // grows downwards only. With top -210 and height 170 it ends 380 below the panel's top.
        At(body.GetGameObject(), {0.5f, 1.0f}, {0, top}, size, {0.5f, 1.0f});
        return body;
    }

    Windows::GardenGoalWindow& Goal(GameObject& canvas) {
        PromptFrame frame;
        auto& window = Frame<Windows::GardenGoalWindow>(canvas, "Garden Goal Window", {820, 520}, frame);
        GameObject& panel = *frame.Panel;
        Title(panel, "Зачем нужен сад", 740);
        // Fits between title and text: 96 high and centred 150 below the top, the picture covers
        // 102 to 198, while the title ends at 100 and the text begins at 210.
        Picture(panel, "Icons/PeaShooter", {0.5f, 1.0f}, {0, -150}, 96);
        Text(panel,
             "Сад защищает твой дом. Выращивай растения в горшках, сажай их на грядки перед домом и не "
             "пускай зомби к двери. Торгуй с торговцем, скрещивай семена и отбивай волну за волной.",
             -210, {720, 170});
        // In the 520 high panel the button covers 416 to 484 below the top, 36 under the end of
        // the text box. A longer text has to stay within that space.
        window.ContinueButton =
            &Button(panel, PrimaryButtonTemplateName, "Continue", "ПРОДОЛЖИТЬ", {0.5f, 0.0f}, {0, 70}, {320, 68});
        return window;
    }

    Windows::ShovelIntroWindow& ShovelIntro(GameObject& canvas) {
        PromptFrame frame;
        // Uses the same panel size and the same offsets as the goal prompt, so a change to the
        // layout of one usually belongs in the other too.
        auto& window = Frame<Windows::ShovelIntroWindow>(canvas, "Shovel Intro Window", {820, 520}, frame);
        GameObject& panel = *frame.Panel;
        Title(panel, "Лопата", 740);
        Picture(panel, "Icons/GardenShovel", {0.5f, 1.0f}, {0, -150}, 96);
        Text(panel,
             "Выбери лопату на панели и используй её на грядке с растением: растение будет выкопано и "
             "исчезнет навсегда, а грядка освободится для новой посадки.",
             -210, {720, 170});
        window.ContinueButton =
            &Button(panel, PrimaryButtonTemplateName, "Continue", "ПОНЯТНО", {0.5f, 0.0f}, {0, 70}, {320, 68});
        return window;
    }

    // A page of the rating prompt over the whole panel.
    GameObject& Page(GameObject& panel, const char* name) { return Stretch(Child(panel, name)); }

    Windows::GardenRatingWindow& Rating(GameObject& canvas) {
        PromptFrame frame;
        auto& window = Frame<Windows::GardenRatingWindow>(canvas, "Garden Rating Window", {820, 520}, frame);
        // Assigned before the email page below asks the window for its SupportEmail; keep this
        // order when moving code.
        window.Links = links_;
        GameObject& panel = *frame.Panel;

        // The three pages are stretched over the same panel and would cover one another if shown
        // together. The window receives a pointer to each of them at the end, so it can tell them
        // apart.
        GameObject& rating = Page(panel, "Rating Page");
        Title(rating, "Нравится сад?", 740);
        Text(rating, "Оцени игру: так мы поймём, что делать лучше.", -130, {720, 80});
        // Fetched once for the whole row and possibly null. Unlike Picture, the loop still creates
        // the stars then, so the window's buttons exist with or without the art.
        std::shared_ptr<const Engine::UI::Sprite> star = Sprite(UiArt::PromptStar);
        for (int i = 0; i < Windows::GardenRatingWindow::StarCount; ++i) {
            // Subtracting 2 centres a row of five: the stars sit at x -208, -104, 0, 104 and 208,
            // and at a width of 92 they are 12 apart. Another StarCount would need another middle
            // index.
            GameObject& go = At(Child(rating, "Star " + std::to_string(i + 1)), {0.5f, 0.5f},
                                {static_cast<float>(i - 2) * 104.0f, -10}, {92, 92});
            auto& image = go.AddComponent<Engine::UI::Image>();
            image.SetSprite(star);
            image.SetPreserveAspect(true);
            auto& button = go.AddComponent<Engine::UI::Button>();
            // The star's image is what the button reacts through, so its raycast setting is left
            // alone here, while Picture switches it off.
            button.SetTargetGraphic(&image);
            // The slot counts from 0 and the object's name from 1: "Star 1" is Stars[0].
            window.Stars[static_cast<std::size_t>(i)] = &button;
        }
        window.SkipButton =
            &Button(rating, SecondaryButtonTemplateName, "Skip", "Не сейчас", {0.5f, 0.0f}, {0, 70}, {300, 64});

        GameObject& email = Page(panel, "Email Page");
        Title(email, "Спасибо за оценку!", 740);
        Text(email, "Расскажи, что нам улучшить: напиши на почту.", -130, {720, 80});
        auto& address = Child(email, "Address").AddComponent<Engine::UI::TextLabel>();
        // The address is shown as it is in every language.
        address.SetText(window.SupportEmail());
        address.SetAlignment(TextAlignment::Center);
        // Keeps the address on one line; wrapped, it could break in the middle and would not fit
        // the 56 high box.
        address.SetEnableWordWrapping(false);
        address.SetRaycastTarget(false);
        // The label is put together by hand, so the theme's text style has to be attached here as
        // well; Bind ties it to this label with the Number variant.
        address.GetGameObject().AddComponent<Theme::UiTextThemeComponent>().Bind(&address,
                                                                                 Theme::UiTextVariant::Number);
        At(address.GetGameObject(), {0.5f, 0.5f}, {0, 0}, {720, 56});
        // The caption comes from the window's own constant, so the text first shown and the one
        // the window knows cannot drift apart.
        auto& copy = Button(email, PrimaryButtonTemplateName, "Copy", Windows::GardenRatingWindow::CopyText,
                            {0.5f, 0.0f}, {-170, 70}, {320, 64});
        window.CopyButton = &copy;
        // The label inside the copy button, kept so that the window can reach its caption; null if
        // the template has none.
        window.CopyLabel = copy.GetComponentInChildren<Engine::UI::TextLabel>(true);
        // The pair shares the bottom row: the left button covers x -330 to -10 and the right one
        // 20 to 320, which leaves a gap of 30. The store page and the community prompt use the
        // same numbers.
        window.EmailCloseButton =
            &Button(email, SecondaryButtonTemplateName, "Close", "Закрыть", {0.5f, 0.0f}, {170, 70}, {300, 64});

        GameObject& store = Page(panel, "Store Page");
        Title(store, "Спасибо!", 740);
        Text(store, "Рады, что тебе нравится! Оставь отзыв в магазине приложений, чтобы сад нашли другие игроки.", -130,
             {720, 100});
        // Smaller in its role than the rating stars: a single picture that takes no presses, left
        // out if the art is missing.
        Picture(store, UiArt::PromptStar, {0.5f, 0.5f}, {0, -20}, 110);
        window.StoreButton =
            &Button(store, PrimaryButtonTemplateName, "Store", "Оставить отзыв", {0.5f, 0.0f}, {-170, 70}, {320, 64});
        window.StoreCloseButton =
            &Button(store, SecondaryButtonTemplateName, "Close", "Закрыть", {0.5f, 0.0f}, {170, 70}, {300, 64});

        window.RatingPage = &rating;
        window.EmailPage = &email;
        window.StorePage = &store;
        return window;
    }

    Windows::CommunityChannelWindow& Community(GameObject& canvas) {
        PromptFrame frame;
        auto& window = Frame<Windows::CommunityChannelWindow>(canvas, "Community Channel Window", {820, 520}, frame);
        window.Links = links_;
        GameObject& panel = *frame.Panel;
        // Narrower than the 740 of the other titles because of the close button, which covers x
        // 720 to 780 of the panel. At 640 the title's box ends at 730; at 740 it would run to 780,
        // under the whole button.
        Title(panel, "Наше сообщество", 640);
        Picture(panel, "Icons/Community", {0.5f, 1.0f}, {0, -150}, 96);
        Text(panel,
             "Ты отбил десять волн! Загляни в наш канал: там новости игры, там можно задать вопрос и "
             "показать свой сад.",
             -210, {720, 150});
        window.JoinButton =
            &Button(panel, PrimaryButtonTemplateName, "Join", "Присоединиться", {0.5f, 0.0f}, {-170, 70}, {320, 64});
        window.LaterButton =
            &Button(panel, SecondaryButtonTemplateName, "Later", "Не сейчас", {0.5f, 0.0f}, {170, 70}, {300, 64});
        // Built without the Button helper, because it needs its own pivot and text style; the
        // helper would also add a LocalizedText to the cross.
        GameObject& close = FromTemplate(CloseButtonTemplateName, panel);
        close.SetName("Close");
        // Anchor and pivot are both the top-right corner, so the offset is the distance between
        // the two corners: the button stays 40 in from the panel's right and top edges whatever
        // its size.
        At(close, {1, 1}, {-40, -40}, {60, 60}, {1, 1});
        if (auto* label = close.GetComponentInChildren<Engine::UI::TextLabel>(true)) {
            label->SetText("×");
            // A cross as large as the title reads on the red button.
            if (auto* style = label->GetComponent<Theme::UiTextThemeComponent>())
                style->SetVariant(Theme::UiTextVariant::Title);
        }
        window.CloseButton = close.GetComponent<Engine::UI::Button>();
        return window;
    }

private:
    // The generated backdrop and vignette over the whole screen; the garden behind takes no clicks.
    void Backdrop(GameObject& window, Runtime::UI::Common::GardenWindowFit& fit) {
        std::shared_ptr<const Engine::UI::Sprite> gradient = Sprite("UiArt/BackdropGradient");
        // Without the gradient the vignette is skipped as well, since it is a child of the
        // backdrop, and the fit gets no full-screen graphic.
        if (!gradient) return;
        auto& backdrop = Child(window, "Backdrop").AddComponent<Engine::UI::RawImage>();
        backdrop.SetTexture(gradient->GetTexture());
        backdrop.SetRaycastTarget(true);
        // White keeps the gradient's own colours; the alpha lets a little of the garden through.
        backdrop.SetColor({1, 1, 1, 0.85f});
        fit.FullscreenBackground = &backdrop;
        if (std::shared_ptr<const Engine::UI::Sprite> vignette = Sprite("UiArt/BackdropVignette")) {
            // Stretched over the backdrop as its child, so it follows whatever size the backdrop
            // is given.
            auto& frame = Stretch(Child(backdrop.GetGameObject(), "Vignette")).AddComponent<Engine::UI::RawImage>();
            frame.SetTexture(vignette->GetTexture());
            // The vignette lies in front of the backdrop; with raycasts off it leaves the presses
            // to the backdrop.
            frame.SetRaycastTarget(false);
        }
    }

    Engine::Scene& scene_;
    const Engine::TemplateLibrary& templates_;
    const Engine::UI::SpriteRegistry* sprites_;
    std::shared_ptr<const Windows::GardenLinksConfig> links_;
};

} // namespace

GameplayPrompts BuildGameplayPrompts(Engine::Scene& scene, const Engine::TemplateLibrary& templates,
                                     Engine::IResources& resources, const Engine::UI::SpriteRegistry* sprites,
                                     GameObject& canvas) {
    PromptBuilder builder(scene, templates, resources, sprites);
    GameplayPrompts built;
    // The prompts become children of the canvas in this order, so a later one is drawn over an
    // earlier one if two are shown together.
    built.Goal = &builder.Goal(canvas);
    built.ShovelIntro = &builder.ShovelIntro(canvas);
    built.Rating = &builder.Rating(canvas);
    built.Community = &builder.Community(canvas);

    // The garden's goal is told once the day-two tutorial, the last one, is done.
    GameObject& presenters = scene.CreateGameObject("Prompt Presenters");
    built.GoalPresenter = &presenters.AddComponent<Runtime::Tutorial::GardenGoalPresenter>();
    built.GoalPresenter->Window = built.Goal;
    try {
        // This load has its own try block: if it fails, FinalTutorial keeps its default and the
        // rating and community presenters are still created and wired.
        built.GoalPresenter->FinalTutorial =
            resources.Load<Infrastructure::Services::Quests::QuestConfig>(Day2ShopTutorialQuestName);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "Loading the garden goal's final tutorial");
    }
    // The presenters live on a scene object of their own instead of on the windows, so hiding a
    // window does not switch off the presenter that works with it.
    built.RatingPresenter = &presenters.AddComponent<Runtime::Tutorial::GardenRatingPresenter>();
    built.RatingPresenter->Window = built.Rating;
    built.CommunityPresenter = &presenters.AddComponent<Runtime::Tutorial::CommunityChannelPresenter>();
    built.CommunityPresenter->Window = built.Community;
    return built;
}

} // namespace Content
