#pragma once
// The layout helpers the Gameplay scene's screen builders share; sizes and offsets are in
// design units of the screen canvas.
#include <string>

#include <glm/vec2.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Localization/LocalizedText.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"

namespace Content::UiLayout {

inline Engine::UI::RectTransform& Rect(Engine::GameObject& go) { return *go.GetComponent<Engine::UI::RectTransform>(); }

inline Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
    return Engine::UI::UiFactory::CreateUiObject(name, parent);
}

// Anchored at one point of the parent (0..1) and pivoted (centred unless told), offset in
// design units.
inline Engine::GameObject& At(Engine::GameObject& go, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                              glm::vec2 pivot = {0.5f, 0.5f}) {
    Engine::UI::RectTransform& rect = Rect(go);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return go;
}

// Spanning the parent's fractions min..max.
inline Engine::GameObject& Span(Engine::GameObject& go, glm::vec2 min, glm::vec2 max) {
    Engine::UI::RectTransform& rect = Rect(go);
    rect.SetAnchors(min, max);
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return go;
}

inline Engine::GameObject& Stretch(Engine::GameObject& go) { return Span(go, {0, 0}, {1, 1}); }

// A themed label that translates as it renders and takes no clicks.
inline Engine::UI::TextLabel& Label(Engine::GameObject& parent, const std::string& name, const std::string& text,
                                    Runtime::UI::Theme::UiTextVariant variant,
                                    Engine::UI::TextAlignment alignment = Engine::UI::TextAlignment::Center,
                                    bool wrap = true) {
    Engine::GameObject& go = Child(parent, name);
    auto& label = go.AddComponent<Engine::UI::TextLabel>();
    label.SetText(text);
    label.SetAlignment(alignment);
    label.SetEnableWordWrapping(wrap);
    label.SetRaycastTarget(false);
    go.AddComponent<Runtime::UI::Theme::UiTextThemeComponent>().Bind(&label, variant);
    go.AddComponent<Runtime::Localization::LocalizedText>();
    return label;
}

} // namespace Content::UiLayout
