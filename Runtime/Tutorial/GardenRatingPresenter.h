#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct PlayerSaveData;
} // namespace Infrastructure::Services::PlayerSaves
namespace Runtime::UI::Windows {
class GardenRatingWindow;
class IWindow;
class IWindowsController;
} // namespace Runtime::UI::Windows

namespace Runtime::Tutorial {

// Opens the rating prompt after the shovel introduction was acknowledged, over the HUD
// window, after every update of the frame.
class GardenRatingPresenter final : public Engine::Behaviour {
public:
    // Set by the scene builder; optional.
    UI::Windows::GardenRatingWindow* Window = nullptr;

    void Construct(UI::Windows::IWindowsController* windows,
                   Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves);

    static bool CanPresent(const Infrastructure::Services::PlayerSaves::PlayerSaveData* data,
                           const UI::Windows::IWindow* current);

    void LateUpdate() override;

private:
    UI::Windows::IWindowsController* windows_ = nullptr;
    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves_ = nullptr;
};

} // namespace Runtime::Tutorial
