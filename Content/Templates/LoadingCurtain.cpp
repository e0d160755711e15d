#include "Content/Templates/LoadingCurtain.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Curtain/SceneLoadCurtain.h"

namespace Content {

const Engine::Template& RegisterLoadingCurtain(Engine::TemplateLibrary& templates) {
    return templates.Register(LoadingCurtainTemplateName, [](Engine::GameObject& root) {
        using namespace Engine::UI;
        if (const int layer = Engine::Layers::NameToLayer("UI"); layer >= 0) root.SetLayer(layer);
        root.AddComponent<RectTransform>();
        auto& canvas = root.AddComponent<Canvas>();
        canvas.SetRenderMode(RenderMode::ScreenSpaceOverlay);
        // Above everything the Init scene shows.
        canvas.SetSortingOrder(1000);

        Engine::GameObject& panel = UiFactory::CreateUiObject("Curtain", root);
        auto& rect = *panel.GetComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        auto& group = panel.AddComponent<CanvasGroup>();
        group.SetAlpha(1.0f);
        panel.AddComponent<Image>().SetColor(Color(0.03f, 0.05f, 0.04f, 1.0f));

        auto& curtain = root.AddComponent<Runtime::Curtain::SceneLoadCurtain>();
        curtain.CurtainCanvas = &group;
        curtain.ParentObject = &panel;
        curtain.Duration = 3.0f;
    });
}

} // namespace Content
