#pragma once
#include <array>
#include <string_view>

namespace Engine::UI {
class RectTransform;
}
namespace Runtime::UI::Common {
class GardenWindowFit;
}

namespace Runtime::UI::Windows {

// Places the settings view's children by name into one of two designs and fits the window
// to the safe area: the plain design, 1520 wide, and the framed garden design, 1600 x 900,
// for a window that carries a GardenWindowFit. Children a design does not name keep their
// placement; names the view lacks are skipped.
class SettingsWindowLayout {
public:
    static constexpr float Width = 1520.0f;
    static constexpr float Height = 860.0f;
    static constexpr std::array<std::string_view, 4> LanguageButtons = {"Automatic", "English", "Russian", "Chinese"};

    // privacy shows the advert privacy row and grows the window to hold it; test shows the
    // test-advert row (never asked for by the game).
    static void Apply(Engine::UI::RectTransform& root, bool privacy, bool test, bool fitToScreen);
    static void ApplyGarden(Engine::UI::RectTransform& root, Common::GardenWindowFit& fit, bool privacy, bool test,
                            bool fitToScreen);
    static void StyleCommunity(Engine::UI::RectTransform& root);
    // Top-left placement in the parent, y downwards; a missing child is skipped.
    static void Place(Engine::UI::RectTransform& parent, std::string_view name, float x, float y, float width,
                      float height);
    static void PlaceLanguageButtons(Engine::UI::RectTransform& row, float rowWidth, float y, float height, float gap);
};

} // namespace Runtime::UI::Windows
