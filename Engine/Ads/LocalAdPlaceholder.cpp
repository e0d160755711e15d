/*
 * Builds a full-screen card from code and reports once how it ended. Setup must come first: it
 * stores the callback, creates the shade, then the card with its labels and buttons, and shows the
 * first countdown text. From then on Update lowers the time left, and the buttons, the optional
 * tap area and the expired countdown all lead to End. There a flag lets only the first of them
 * through, so the callback can't run twice.
 */
#include "Engine/Ads/LocalAdPlaceholder.h"

#include <cmath>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Color.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"

namespace Engine::Ads {
namespace {

using UI::Color;

// Anchors are fractions of the parent, and zero offsets make the object fill exactly that share.
// The card's 0.3 to 0.7 is thus 40% of the width. The object must already have a RectTransform,
// because the pointer is used unchecked.
UI::RectTransform& Place(GameObject& object, glm::vec2 min, glm::vec2 max) {
    auto* rect = object.GetComponent<UI::RectTransform>();
    rect->SetAnchors(min, max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return *rect;
}

UI::TextLabel& Label(GameObject& parent, const std::string& name, const std::string& text, float size, glm::vec2 min,
                     glm::vec2 max) {
    GameObject& object = UI::UiFactory::CreateUiObject(name, parent);
    Place(object, min, max);
    auto& label = object.AddComponent<UI::TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(UI::TextAlignment::Center);
    label.SetColor(Color(1, 1, 1, 1));
    // Lets a click on a button's caption reach the button beneath it.
    label.SetRaycastTarget(false);
    // Long texts (a language's longer words) shrink to fit rather than spill over the card.
    label.SetEnableAutoSizing(true);
    // A title of size 44 may shrink to 22, but not below.
    label.SetFontSizeMin(size * 0.5f);
    label.SetFontSizeMax(size);
    return label;
}

UI::Button& MakeButton(GameObject& parent, const std::string& name, const std::string& text, glm::vec2 min,
                       glm::vec2 max, const Color& color) {
    GameObject& object = UI::UiFactory::CreateUiObject(name, parent);
    Place(object, min, max);
    auto& image = object.AddComponent<UI::Image>();
    image.SetColor(color);
    auto& button = object.AddComponent<UI::Button>();
    // The image is both what the button shows and what it tints, so it is added first.
    button.SetTargetGraphic(&image);
    Label(object, "Label", text, 28, {0, 0}, {1, 1});
    return button;
}

} // namespace

void LocalAdPlaceholder::Setup(const Texts& texts, double seconds, bool tapCloses, std::function<void(bool)> onEnd) {
    onEnd_ = std::move(onEnd);
    countdownPattern_ = texts.Countdown;
    // Zero or negative time becomes 0 and leaves counting_ false, so Update never ends such a
    // card.
    secondsLeft_ = seconds > 0 ? seconds : 0.0;
    counting_ = seconds > 0;
    GameObject& root = GetGameObject();

    // The backdrop swallows every click meant for the game below; in touch mode a tap on it closes.
    GameObject& shade = UI::UiFactory::CreateUiObject("Shade", root);
    Place(shade, {0, 0}, {1, 1});
    shade.AddComponent<UI::Image>().SetColor(Color(0.05f, 0.07f, 0.09f, 0.92f));
    if (tapCloses) {
        tapArea_ = &shade.AddComponent<UI::Button>();
        // The handlers capture this, so their subscriptions are kept in the component.
        clicks_.push_back(tapArea_->OnClick().Add([this] { End(false); }));
    }

    GameObject& card = UI::UiFactory::CreateUiObject("Card", root);
    Place(card, {0.3f, 0.28f}, {0.7f, 0.72f});
    card.AddComponent<UI::Image>().SetColor(Color(0.17f, 0.33f, 0.2f, 1.0f));
    const bool body = !texts.Body.empty();
    Label(card, "Title", texts.Title, 44, {0.05f, 0.72f}, {0.95f, 0.95f});
    if (body) Label(card, "Body", texts.Body, 24, {0.08f, 0.5f}, {0.92f, 0.72f}).SetEnableWordWrapping(true);
    if (counting_)
        countdown_ = &Label(card, "Countdown", "", 30, {0.05f, body ? 0.32f : 0.4f}, {0.95f, body ? 0.48f : 0.62f});
    // The second caption alone decides the layout: two buttons at 0.08 to 0.46 and 0.54 to 0.92,
    // or a single centred one at 0.3 to 0.7.
    const bool two = !texts.Secondary.empty();
    primary_ = &MakeButton(card, "Primary", texts.Primary, {two ? 0.08f : 0.3f, 0.08f}, {two ? 0.46f : 0.7f, 0.3f},
                           Color(0.7f, 0.42f, 0.08f, 1.0f));
    // An advert's only button closes it early; a form's first button is its yes.
    clicks_.push_back(primary_->OnClick().Add([this, two] { End(two); }));
    if (two) {
        secondary_ = &MakeButton(card, "Secondary", texts.Secondary, {0.54f, 0.08f}, {0.92f, 0.3f},
                                 Color(0.4f, 0.4f, 0.42f, 1.0f));
        clicks_.push_back(secondary_->OnClick().Add([this] { End(false); }));
    }
    // Fills the label now, so it isn't empty until the first Update.
    ShowCountdown();
}

const std::string& LocalAdPlaceholder::CountdownText() const {
    // Returned by reference when there is no countdown, so it has to outlive the call.
    static const std::string none;
    return countdown_ ? countdown_->Text() : none;
}

void LocalAdPlaceholder::ShowCountdown() {
    if (!countdown_) return;
    std::string text = countdownPattern_;
    // Rounds up: 3.2 seconds left reads 4 and 0.1 reads 1.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(secondsLeft_)));
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, seconds);
    countdown_->SetText(text);
}

void LocalAdPlaceholder::Update() {
    if (ended_ || !counting_) return;
    // Unscaled, so a paused or slowed game doesn't hold up the card.
    secondsLeft_ -= Time::UnscaledDeltaTime();
    if (secondsLeft_ <= 0) {
        secondsLeft_ = 0;
        End(true);
        return;
    }
    ShowCountdown();
}

void LocalAdPlaceholder::End(bool finished) {
    if (ended_) return;
    ended_ = true;
    // The callback is moved to a local before the object is destroyed, so calling it no longer
    // depends on this component's fields.
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    Destroy(GetGameObject());
    if (onEnd) onEnd(finished);
}

} // namespace Engine::Ads
