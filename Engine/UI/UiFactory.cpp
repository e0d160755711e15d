/*
 * Builds ready-wired UI objects: each helper makes a game object, adds its components and returns
 * a reference to it. CreateCanvas and CreateEventSystem make new objects in a scene, while
 * CreateUiObject hangs a child under an existing object and copies that parent's layer once.
 */
#include "Engine/UI/UiFactory.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

GameObject& UiFactory::CreateUiObject(const std::string& name, GameObject& parent) {
    GameObject& child = parent.CreateChild(name);
    child.SetLayer(parent.Layer());
    child.AddComponent<RectTransform>();
    return child;
}

GameObject& UiFactory::CreateCanvas(Scene& scene, const std::string& name, RenderMode mode) {
    GameObject& root = scene.CreateGameObject(name);
    // A negative index means there is no such layer, and the root then keeps the layer it was
    // created with.
    if (const int layer = Layers::NameToLayer("UI"); layer >= 0) root.SetLayer(layer);
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetRenderMode(mode);
    root.AddComponent<GraphicRaycaster>();
    return root;
}

GameObject& UiFactory::CreateEventSystem(Scene& scene, const std::string& name) {
    GameObject& object = scene.CreateGameObject(name);
    object.AddComponent<EventSystem>();
    return object;
}

} // namespace Engine::UI
