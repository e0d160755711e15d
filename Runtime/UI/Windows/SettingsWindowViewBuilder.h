#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "Engine/UI/Color.h"
#include "Engine/UI/Text/TextOptions.h"
#include "Runtime/UI/Windows/SettingsWindowViewBindings.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Image;
class RectTransform;
} // namespace Engine::UI

namespace Runtime::UI::Windows {

// Builds the settings window's whole view in code under the window's rectangle: the
// controls with their texts, colours and theme components, laid out in the plain design.
// The scene builder runs it into the window's object and hands the result to ConfigureView.
class SettingsWindowViewBuilder {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                           LowerCenter, LowerRight };

    static SettingsWindowViewBindings Build(Engine::UI::RectTransform& windowTransform);

    static Engine::GameObject& CreateUiObject(const std::string& name, Engine::GameObject& parent);
    static void SetTopAnchoredRect(Engine::UI::RectTransform& rect, glm::vec2 position, glm::vec2 size,
                                   bool anchorRight);
    // The colour's alpha at 0 stands for none: the theme's text colour.
    static Engine::UI::TextLabel& CreateText(const std::string& name, Engine::GameObject& parent,
                                             const std::string& value, float fontSize, Engine::UI::FontStyles fontStyle,
                                             Alignment alignment, glm::vec2 anchoredPosition, glm::vec2 size,
                                             Engine::UI::Color color = {0, 0, 0, 0});
    static Engine::UI::Button& CreateButton(const std::string& name, Engine::GameObject& parent,
                                            const std::string& label, glm::vec2 anchoredPosition, glm::vec2 size,
                                            Alignment alignment, bool anchorRight, bool danger);
    static Engine::UI::Slider& CreateSlider(const std::string& name, Engine::GameObject& parent,
                                            glm::vec2 anchoredPosition, glm::vec2 size, float minimum, float maximum);
    static Engine::UI::Toggle& CreateToggle(const std::string& name, Engine::GameObject& parent,
                                            const std::string& label, glm::vec2 anchoredPosition, glm::vec2 size);
    static Engine::UI::Slider& CreateVolumeRow(Engine::GameObject& root, const std::string& id,
                                               const std::string& label, float y, Engine::UI::TextLabel*& value);
    static Engine::UI::Image& CreateImage(const std::string& name, Engine::GameObject& parent, Engine::UI::Color color);
    static void AddInnerBorder(Engine::GameObject& target, Engine::UI::Color color, float thickness);
    static Engine::UI::TextAlignment ConvertAlignment(Alignment alignment);
    static Engine::UI::FontStyles ConvertFontStyle(Engine::UI::FontStyles style);
};

} // namespace Runtime::UI::Windows
