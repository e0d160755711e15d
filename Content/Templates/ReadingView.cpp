/*
 * Builds the hidden window in which a note is read: a canvas holding a paper sheet, a body label
 * and a close button. Build makes the tree from the root down, then hands the label and the button
 * to ReadableNoteView and switches the root off. ReadingViewTemplate wraps Build in the one
 * template callers copy from.
 */
#include "Content/Templates/ReadingView.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Interactable/Readable/ReadableNoteView.h"
#include "Runtime/Localization/LocalizedText.h"

namespace Content {

namespace {

using namespace Engine::UI;

// Anchors are fractions of the parent, and a zero size delta leaves the rectangle exactly on them.
// The sheet's 0.28 to 0.72 by 0 to 0.86 gives about 563 by 619 units at the 1280 by 720 reference.
Engine::GameObject& Area(Engine::GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    Engine::GameObject& object = UiFactory::CreateUiObject(name, parent);
    auto& rect = *object.GetComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0, 0});
    return object;
}

void Build(Engine::GameObject& root) {
    if (const int layer = Engine::Layers::NameToLayer("UI"); layer >= 0) root.SetLayer(layer);
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(200);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1280, 720});
    scaler.SetMatchWidthOrHeight(0.5f);
    root.AddComponent<GraphicRaycaster>();

    // From the screen's foot, over the letter held before the camera, up to just below the
    // wave panel, whose countdown stays in sight.
    Engine::GameObject& paper = Area(root, "Paper", {0.28f, 0.0f}, {0.72f, 0.86f});
    paper.AddComponent<Image>().SetColor(Color(0.95f, 0.91f, 0.80f));
    Engine::GameObject& edge = Area(paper, "Paper Edge", {0.0f, 0.0f}, {1.0f, 0.012f});
    edge.AddComponent<Image>().SetColor(Color(0.78f, 0.70f, 0.55f));

    auto& body = Area(paper, "Text", {0.08f, 0.14f}, {0.92f, 0.95f}).AddComponent<TextLabel>();
    body.SetFontSize(21.0f);
    body.SetColor(Color(0.16f, 0.11f, 0.07f));
    body.SetAlignment(TextAlignment::TopLeft);
    body.SetEnableWordWrapping(true);
    // The letter is written in Russian; each of its lines reads in the player's language.
    body.GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();

    // The button ends at 0.11 of the sheet's height and the text starts at 0.14, so long notes
    // need another limit than this gap if either anchor moves.
    Engine::GameObject& buttonObject = Area(paper, "Close Button", {0.34f, 0.03f}, {0.66f, 0.11f});
    auto& face = buttonObject.AddComponent<Image>();
    face.SetColor(Color(0.35f, 0.24f, 0.14f));
    auto& button = buttonObject.AddComponent<Button>();
    button.SetTargetGraphic(&face);
    auto& caption = Area(buttonObject, "Caption", {0, 0}, {1, 1}).AddComponent<TextLabel>();
    caption.SetText("Закрыть");
    caption.SetFontSize(22.0f);
    caption.SetColor(Color(0.97f, 0.93f, 0.84f));
    caption.SetAlignment(TextAlignment::Center);
    caption.GetGameObject().AddComponent<Runtime::Localization::LocalizedText>();

    // The view comes last because Configure takes pointers to the finished label and button.
    auto& view = root.AddComponent<Runtime::Interactable::Readable::ReadableNoteView>();
    view.Configure(&body, &button);
    // Copies start hidden; whoever opens a note has to activate the root.
    root.SetActive(false);
}

} // namespace

// The local static is built on the first call and lives until the process ends, so callers may
// keep the reference.
const Engine::Template& ReadingViewTemplate() {
    static const Engine::Template readingView("ReadingView", &Build);
    return readingView;
}

} // namespace Content
