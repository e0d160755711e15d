#pragma once
#include <string>

#include "Engine/UI/Canvas.h"

namespace Engine {
class GameObject;
class Scene;
}

namespace Engine::UI {

class RectTransform;

// Building blocks for UI made in code.
class UiFactory {
public:
    // A child with a rect transform on the parent's layer, keeping its local placement.
    static GameObject& CreateUiObject(const std::string& name, GameObject& parent);
    // A root object with a rect transform, a canvas of the mode and a graphic raycaster,
    // on the "UI" layer.
    static GameObject& CreateCanvas(Scene& scene, const std::string& name,
                                    RenderMode mode = RenderMode::ScreenSpaceOverlay);
    // A root object with an event system.
    static GameObject& CreateEventSystem(Scene& scene, const std::string& name = "EventSystem");
};

} // namespace Engine::UI
