#pragma once
#include <array>
#include <memory>
#include <string>

#include "Runtime/UI/Windows/GardenPromptWindow.h"

namespace Engine {
class GameObject;
class IApplication;
} // namespace Engine
namespace Engine::UI {
class TextLabel;
}

namespace Runtime::UI::Windows {

class GardenLinksConfig;

// Asks for a rating after the shovel introduction: up to three stars lead to the support
// e-mail (copied to the clipboard), four and five to the store listing. It counts as shown as
// soon as it opens, so a game closed while it shows does not bring it back.
class GardenRatingWindow final : public GardenPromptWindow {
public:
    static constexpr float Duration = 0.35f;
    static constexpr int StarCount = 5;
    static constexpr const char* CopyText = "Скопировать почту";
    static constexpr const char* CopiedText = "Почта скопирована";

    // Set by the scene builder: the support address and the store listing.
    std::shared_ptr<const GardenLinksConfig> Links;
    Engine::GameObject* RatingPage = nullptr;
    Engine::GameObject* EmailPage = nullptr;
    Engine::GameObject* StorePage = nullptr;
    // Star i gives the rating i + 1.
    std::array<Engine::UI::Button*, StarCount> Stars{};
    Engine::UI::Button* SkipButton = nullptr;
    Engine::UI::Button* CopyButton = nullptr;
    Engine::UI::Button* EmailCloseButton = nullptr;
    Engine::UI::Button* StoreButton = nullptr;
    Engine::UI::Button* StoreCloseButton = nullptr;
    Engine::UI::TextLabel* CopyLabel = nullptr;
    // 0 until a star is chosen.
    int SelectedRating = 0;

    // The application writes the clipboard and opens links; without it both are refused.
    void Construct(IWindowsController* windows, Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                   Infrastructure::Services::Save::ISaveRequestService* checkpoints, Environment::IGameClock* clock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                   Infrastructure::Services::Inputs::ICursorLockService* cursor, Engine::IApplication* application);

    float OpeningSeconds() const override { return Duration; }
    std::string SupportEmail() const;
    std::string StoreUrl() const;

    void ChooseRating(int rating);
    void CopyEmail();
    void OpenStore();
    void Skip();

protected:
    void Wire() override;
    const char* MissingCloseButton() const override;
    void OnOpened() override;

private:
    static void Show(Engine::GameObject* page, bool shown);
    static bool IsShown(const Engine::GameObject* page);

    Engine::IApplication* application_ = nullptr;
};

} // namespace Runtime::UI::Windows
