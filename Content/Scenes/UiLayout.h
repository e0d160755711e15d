#pragma once
// The layout helpers the Gameplay scene's screen builders share; sizes and offsets are in
// design units of the screen canvas.
#include <string>

#include <glm/vec2.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiFactory.h"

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

} // namespace Content::UiLayout
