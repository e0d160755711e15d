// Renders the greenhouse under a private Xvfb: the potting bench's pots empty, soiled, at two
// growth stages and ripe with their cards shown, and the incubator bench's pot places while
// a pot is selected, each checked by its pixels.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Resources/IResources.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/PlayerSaves/PlantPotSaveData.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Plants/Growing/PlantPotStatusView.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/PotPlacementService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerMove.h"
#include "Support/ScreenRig.h"

// The driver leak suppressions of this test area live beside the garden screenshots.

namespace {

constexpr int Width = 640;
constexpr int Height = 360;

struct Picture {
    std::vector<std::uint8_t> Pixels;
    glm::vec3 At(int x, int yFromTop) const {
        x = std::clamp(x, 0, Width - 1);
        yFromTop = std::clamp(yFromTop, 0, Height - 1);
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * Width + static_cast<std::size_t>(x)) * 4u;
        return glm::vec3(Pixels[i], Pixels[i + 1], Pixels[i + 2]) / 255.0f;
    }
    // Share of pixels in a rectangle (fractions of the screen, from the top) that pass.
    template <class Test> float Share(float left, float right, float top, float bottom, Test test) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(top * Height); y < static_cast<int>(bottom * Height); ++y) {
            for (int x = static_cast<int>(left * Width); x < static_cast<int>(right * Width); ++x) {
                hits += test(At(x, y)) ? 1 : 0;
                ++all;
            }
        }
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    glm::vec3 Mean(float left, float right, float top, float bottom) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = static_cast<int>(top * Height); y < static_cast<int>(bottom * Height); ++y) {
            for (int x = static_cast<int>(left * Width); x < static_cast<int>(right * Width); ++x) {
                sum += At(x, y);
                ++n;
            }
        }
        return sum / static_cast<float>(std::max(n, 1));
    }
};


} // namespace
