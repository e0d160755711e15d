#include "Content/Scenes/GameplayEncyclopedia.h"
#include "Content/Scenes/UiLayout.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "Content/Templates/Looks.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/ScrollRect.h"
#include "Engine/UI/Controls/Scrollbar.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/RawImage.h"
#include "Engine/UI/Graphics/RectMask2D.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogCell.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaBook.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaWindow.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::UI::TextAlignment;
namespace Theme = Runtime::UI::Theme;
namespace Book = Runtime::UI::ZombieEncyclopedia;
using UiLayout::At;
using UiLayout::Child;
using UiLayout::Label;
using UiLayout::Rect;
using UiLayout::Span;
using UiLayout::Stretch;

using SpritePtr = std::shared_ptr<const Engine::UI::Sprite>;

// Accepts a null registry and answers null, so callers can look sprites up unconditionally and
// decide for themselves what a missing one means: CardTemplate swaps in a question mark, the
// window builder leaves out the backdrop.
SpritePtr Find(const Engine::UI::SpriteRegistry* sprites, const char* name) {
    return sprites ? sprites->Find(name) : nullptr;
}

// Raycasts are off so that a picture lying over a card does not take the pointer from the button
// underneath. A null sprite is accepted for pictures that are filled in later. Aspect is preserved
// by default; the note paper turns that off again.
Engine::UI::Image& Picture(GameObject& parent, const std::string& name, SpritePtr sprite) {
    auto& image = Child(parent, name).AddComponent<Engine::UI::Image>();
    image.SetSprite(std::move(sprite));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

// One card: the frame is the button, the portrait above the name.
std::shared_ptr<const Engine::Template> CardTemplate(const Engine::UI::SpriteRegistry* sprites) {
    // The sprites are looked up once, here, and the builder captures the shared pointers by value.
    // The template outlives this call inside the window, so the builder must not hold on to the
    // raw registry pointer.
    const SpritePtr normal = Find(sprites, UiArt::ZombieCardFrame);
    const SpritePtr selected = Find(sprites, UiArt::ZombieCardFrameSelected);
    const SpritePtr unknown = Find(sprites, UiArt::ZombieUnknown);
    return std::make_shared<Engine::Template>("Ui/ZombieCatalogCell", [normal, selected, unknown](GameObject& root) {
        if (!root.GetComponent<Engine::UI::RectTransform>()) root.AddComponent<Engine::UI::RectTransform>();
        auto& frame = root.AddComponent<Engine::UI::Image>();
        frame.SetSprite(normal);
        // Asked after SetSprite, because the border belongs to the sprite. Slicing lets a bordered
        // frame stretch to the card's size without distorting its corners.
        if (frame.HasBorder()) frame.SetType(Engine::UI::Image::Type::Sliced);
        auto& cell = root.AddComponent<Book::ZombieCatalogCell>();
        cell.Frame = &frame;
        cell.NormalFrame = normal;
        cell.SelectedFrame = selected;
        cell.Button = &root.AddComponent<Engine::UI::Button>();
        cell.Button->SetTargetGraphic(&frame);
        cell.Portrait = &Picture(root, "Portrait", nullptr);
        Span(cell.Portrait->GetGameObject(), {0.08f, 0.22f}, {0.92f, 0.95f});
        if (unknown) {
            cell.UnknownPortrait = &Picture(root, "Unknown Portrait", unknown);
            Span(cell.UnknownPortrait->GetGameObject(), {0.08f, 0.22f}, {0.92f, 0.95f});
        } else {
            cell.Question = &Label(root, "Question", "?", Theme::UiTextVariant::Title);
            Span(cell.Question->GetGameObject(), {0.08f, 0.22f}, {0.92f, 0.95f});
        }
        cell.Caption = &Label(root, "Caption", "???", Theme::UiTextVariant::Label);
        Span(cell.Caption->GetGameObject(), {0.04f, 0.03f}, {0.96f, 0.21f});
    });
}

// Makes a caption with its value beneath and returns the value label alone, since the caption text
// is fixed. With at = {0, -214} the caption covers -214 to -240 and the value, 26 lower and 36
// tall, runs to -276. The next row starts at -290, which leaves a gap of 14.
Engine::UI::TextLabel& Stat(GameObject& parent, const char* name, const char* caption, glm::vec2 at) {
    At(Label(parent, std::string(name) + " Caption", caption, Theme::UiTextVariant::Caption, TextAlignment::Left)
           .GetGameObject(),
       {0, 1}, at, {250, 26}, {0, 1});
    auto& value = Label(parent, name, "???", Theme::UiTextVariant::Number, TextAlignment::Left, false);
    At(value.GetGameObject(), {0, 1}, at + glm::vec2(0, -26), {250, 36}, {0, 1});
    return value;
}

} // namespace

Book::ZombieEncyclopediaWindow& BuildZombieEncyclopediaWindow(Engine::Scene& scene,
                                                              const Engine::TemplateLibrary& templates,
                                                              Engine::IResources& resources,
                                                              const Engine::UI::SpriteRegistry* sprites,
                                                              GameObject& canvas) {
    GameObject& root = Stretch(Child(canvas, "Zombie Encyclopedia"));
    auto& fit = root.AddComponent<Runtime::UI::Common::GardenWindowFit>();
    // The backdrop exists only when its sprite does. As a raycast target it also catches clicks
    // beside the panel, which would otherwise reach whatever lies behind the window. It is created
    // before the panel so that the panel comes later among the root's children.
    if (const SpritePtr gradient = Find(sprites, "UiArt/BackdropGradient")) {
        auto& backdrop = Child(root, "Backdrop").AddComponent<Engine::UI::RawImage>();
        backdrop.SetTexture(gradient->GetTexture());
        backdrop.SetRaycastTarget(true);
        backdrop.SetColor({1, 1, 1, 0.9f});
        fit.FullscreenBackground = &backdrop;
    }
    auto& window = root.AddComponent<Book::ZombieEncyclopediaWindow>();
    try {
        window.Catalog = resources.TryLoad<Runtime::Enemy::Encyclopedia::ZombieCatalogConfig>(
            Runtime::Enemy::Encyclopedia::ZombieCatalogConfig::ResourceName);
    } catch (const std::exception& error) {
        // The scene still builds; the book shows its empty page.
        Engine::Log::Exception(error, "Loading the zombie encyclopedia's catalogue");
    }

    // Unlike the catalogue, the control templates are required: without them there is no panel or
    // close button to attach things to, so a missing one throws. Register the templates before
    // calling this builder.
    const Engine::Template* panelTemplate = templates.Find(PrimaryPanelTemplateName);
    if (!panelTemplate) throw std::runtime_error("The control template 'Ui/PrimaryPanel' is not registered.");
    GameObject& panel = panelTemplate->Instantiate(scene, &root.GetTransform());
    panel.SetName("Panel");
    At(panel, {0.5f, 0.5f}, {0, 0}, {1280, 800});
    // The panel's children are placed by hand with At. An active layout group would move them into
    // a column, so it is switched off when the template brings one.
    if (auto* group = panel.GetComponent<Engine::UI::VerticalLayoutGroup>()) group->SetEnabled(false);

    At(Label(panel, "Title", "Энциклопедия зомби", Theme::UiTextVariant::Title, TextAlignment::Left, false)
           .GetGameObject(),
       {0, 1}, {40, -28}, {640, 60}, {0, 1});
    window.Progress = &Label(panel, "Progress", "", Theme::UiTextVariant::Body, TextAlignment::Left, false);
    At(window.Progress->GetGameObject(), {0, 1}, {40, -90}, {620, 32}, {0, 1});

    // The grid: a masked viewport over the content the window sizes, a scrollbar at its side.
    GameObject& view = At(Child(panel, "Catalog Scroll"), {0, 1}, {40, -132}, {640, 628}, {0, 1});
    GameObject& viewport = Span(Child(view, "Viewport"), {0, 0}, {1, 1});
    // The viewport gives up 24 units on its right. The scrollbar takes the outer 14 of them, which
    // leaves 10 between the cards and the bar; change the two offsets together.
    Rect(viewport).SetOffsetMax({-24, 0});
    viewport.AddComponent<Engine::UI::RectMask2D>();
    auto& hit = viewport.AddComponent<Engine::UI::Image>();
    hit.SetColor({0, 0, 0, 0}); // catches wheel and drags between cards
    GameObject& content = Child(viewport, "Content");
    // Anchored along the viewport's top edge with the pivot at the top, so the content keeps the
    // viewport's width and grows downwards when the window sets its height. It starts with no
    // height.
    Rect(content).SetAnchors({0, 1}, {1, 1});
    Rect(content).SetPivot({0.5f, 1});
    Rect(content).SetSizeDelta({0, 0});
    auto& scroll = view.AddComponent<Engine::UI::ScrollRect>();
    scroll.SetContent(&Rect(content));
    scroll.SetViewport(&Rect(viewport));
    scroll.SetHorizontal(false);
    scroll.SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    scroll.SetScrollSensitivity(40.0f);
    GameObject& barObject = Span(Child(view, "Scrollbar"), {1, 0}, {1, 1});
    Rect(barObject).SetOffsetMin({-14, 0});
    barObject.AddComponent<Engine::UI::Image>().SetColor({0.1f, 0.14f, 0.2f, 0.6f});
    GameObject& area = Stretch(Child(barObject, "Sliding Area"));
    GameObject& handle = Stretch(Child(area, "Handle"));
    handle.AddComponent<Engine::UI::Image>().SetColor({0.98f, 0.84f, 0.4f, 1});
    auto& bar = barObject.AddComponent<Engine::UI::Scrollbar>();
    bar.SetDirection(Engine::UI::Scrollbar::Direction::BottomToTop);
    bar.SetHandleRect(&Rect(handle));
    scroll.SetVerticalScrollbar(&bar);
    window.CatalogScroll = &scroll;
    window.CellTemplate = CardTemplate(sprites);

    // Parented to the scroll view and not to the content, so the message keeps its place over the
    // whole view whatever height the content has.
    window.EmptyMessage = &Label(view, "Empty", "Здесь пока пусто.", Theme::UiTextVariant::Body).GetGameObject();
    Stretch(*window.EmptyMessage);

    // The details: the picture, name and feature, four stats and the note on its paper.
    GameObject& details = At(Child(panel, "Details"), {1, 1}, {-40, -100}, {520, 660}, {1, 1});
    window.Illustration = &Picture(details, "Illustration", nullptr);
    At(window.Illustration->GetGameObject(), {0, 1}, {0, 0}, {190, 190}, {0, 1});
    window.UnknownImage = &Picture(details, "Unknown Image", Find(sprites, UiArt::ZombieUnknown)).GetGameObject();
    At(*window.UnknownImage, {0, 1}, {0, 0}, {190, 190}, {0, 1});
    window.NameText = &Label(details, "Name", "???", Theme::UiTextVariant::Heading, TextAlignment::Left);
    At(window.NameText->GetGameObject(), {0, 1}, {206, -4}, {314, 70}, {0, 1});
    window.FeatureText = &Label(details, "Feature", "???", Theme::UiTextVariant::Body, TextAlignment::TopLeft);
    At(window.FeatureText->GetGameObject(), {0, 1}, {206, -78}, {314, 112}, {0, 1});
    auto& hint = Label(details, "Unknown Hint", "Этот зомби ещё не встречался.", Theme::UiTextVariant::Caption,
                       TextAlignment::TopLeft);
    // The hint shares the bottom of the feature text's box: that box runs from -78 down 112 to
    // -190, and the hint from -150 down 40 to the same -190, level with the lower edge of the
    // 190-unit picture.
    At(hint.GetGameObject(), {0, 1}, {206, -150}, {314, 40}, {0, 1});
    window.UnknownHint = &hint.GetGameObject();

    window.HealthText = &Stat(details, "Health", "Здоровье", {0, -214});
    window.DamageText = &Stat(details, "Damage", "Урон", {262, -214});
    window.IntervalText = &Stat(details, "Interval", "Интервал атаки", {0, -290});
    window.SpeedText = &Stat(details, "Speed", "Скорость", {262, -290});

    window.DefaultNotePaper = Find(sprites, UiArt::ZombieNotePaper);
    window.NotePaper = &Picture(details, "Note Paper", window.DefaultNotePaper);
    // Picture preserves the aspect; the paper has to fill its whole 470 by 220 box instead,
    // because the note's margins below are fractions of that box.
    window.NotePaper->SetPreserveAspect(false);
    At(window.NotePaper->GetGameObject(), {0.5f, 0}, {0, 130}, {470, 220});
    window.NoteText =
        &Label(window.NotePaper->GetGameObject(), "Note", "???", Theme::UiTextVariant::Body, TextAlignment::TopLeft);
    // Margins follow the paper's size: across 470 units the text runs from 56.4 to 441.8, and in
    // height from 22 to 189.2 of 220.
    Span(window.NoteText->GetGameObject(), {0.12f, 0.1f}, {0.94f, 0.86f});

    const Engine::Template* closeTemplate = templates.Find(CloseButtonTemplateName);
    if (!closeTemplate) throw std::runtime_error("The control template 'Ui/CloseButton' is not registered.");
    GameObject& close = closeTemplate->Instantiate(scene, &panel.GetTransform());
    close.SetName("Close");
    At(close, {1, 1}, {-40, -34}, {60, 60}, {1, 1});
    if (auto* label = close.GetComponentInChildren<Engine::UI::TextLabel>(true)) label->SetText("×");
    // Null when the template's root object carries no Button, as the lookup does not go into its
    // children.
    window.CloseButton = close.GetComponent<Engine::UI::Button>();
    return window;
}

void BuildZombieEncyclopediaShelf(GameObject& parent) {
    const auto wood = Looks::Lit("Shelf Wood", {0.42f, 0.27f, 0.15f, 1.0f});
    // BuildLetter in the homestead code finds the shelf by this exact name to move it beside the
    // table. If the two names differ, the shelf stays at its parent's origin.
    GameObject& shelf = parent.CreateChild("Encyclopedia Shelf");
    const auto box = [&](GameObject& owner, const char* name, const std::shared_ptr<Engine::Material>& material,
                         glm::vec3 at, glm::vec3 scale) -> GameObject& {
        GameObject& shape = Engine::CreatePrimitive(owner, Engine::PrimitiveType::Cube, name);
        shape.GetTransform().SetLocalPosition(at);
        shape.GetTransform().SetLocalScale(scale);
        shape.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        shape.AddComponent<Engine::BoxCollider>();
        return shape;
    };
    box(shelf, "Shelf Top", wood, {0, 1.0f, 0}, {0.7f, 0.05f, 0.36f});
    box(shelf, "Shelf Board", wood, {0, 0.5f, 0}, {0.7f, 0.04f, 0.36f});
    // Each side is 1.0 tall and centred at 0.5, so it stands on the parent's floor level. At 0.33
    // with half its 0.04 thickness it ends at 0.35, flush with the 0.7 wide top.
    box(shelf, "Shelf Side Left", wood, {-0.33f, 0.5f, 0}, {0.04f, 1.0f, 0.36f});
    box(shelf, "Shelf Side Right", wood, {0.33f, 0.5f, 0}, {0.04f, 1.0f, 0.36f});

    // The book lies on top, its green cover with a skull-pale label.
    GameObject& book = shelf.CreateChild("Zombie Encyclopedia Book");
    // The shelf top ends at 1.0 + 0.025 = 1.025, and the cover is 0.07 thick, so a centre at 1.06
    // puts its underside exactly on the wood.
    book.GetTransform().SetLocalPosition({0, 1.06f, 0});
    book.GetTransform().SetLocalEulerAngles({0, -18.0f, 0});
    box(book, "Book Cover", Looks::Lit("Book Cover", {0.24f, 0.42f, 0.22f, 1.0f}), {0, 0, 0}, {0.26f, 0.07f, 0.34f});
    // Thinner and shallower than the cover, and shifted sideways so that the pages show on one
    // side only: they reach 0.012 + 0.1225 = 0.1345 in +x, just past the cover's 0.13, and stay
    // inside it at -0.1105.
    box(book, "Book Pages", Looks::Lit("Book Pages", {0.93f, 0.9f, 0.8f, 1.0f}), {0.012f, 0, 0},
        {0.245f, 0.05f, 0.32f});
    // The label spans 0.034 to 0.038 in height while the cover ends at 0.035, so it sinks in
    // slightly and stands 0.003 proud, which keeps the two surfaces from flickering.
    box(book, "Book Label", Looks::Lit("Book Label", {0.85f, 0.86f, 0.7f, 1.0f}), {0, 0.036f, 0.03f},
        {0.14f, 0.004f, 0.1f});
    // The component sits on the parent of the three boxes, while the colliders are on the boxes
    // themselves.
    book.AddComponent<Book::ZombieEncyclopediaBook>();
}

} // namespace Content
