#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/Core/Event.h"
#include "Engine/UI/Color.h"
#include "Runtime/SeedBreeding/ISeedBreedingInteractionPresenter.h"
#include "Runtime/SeedBreeding/SeedBreedingFailure.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputType.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Config::Inventory::Item {
class InventoryItemConfig;
class SeedBreedingEnhancerItemConfig;
} // namespace Config::Inventory::Item
namespace Engine {
class GameObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class Sprite;
class TextLabel;
} // namespace Engine::UI
namespace Infrastructure::Services::Inputs {
class ICursorLockService;
class IPlayerControlLockService;
} // namespace Infrastructure::Services::Inputs
namespace Runtime::Environment {
class GameCalendar;
class IGameClock;
} // namespace Runtime::Environment
namespace Runtime::Inventory {
class Inventory;
class ItemQualityService;
} // namespace Runtime::Inventory
namespace Runtime::SeedBreeding {
class SeedBreedingQualityService;
class SeedBreedingService;
class SeedBreedingWorkbench;
} // namespace Runtime::SeedBreeding
namespace Runtime::Shop {
class WalletService;
}
namespace Runtime::UI::Inventory {
class InventoryDragService;
}
namespace Runtime::UI::Windows {
class IWindowsController;
}

namespace Runtime::UI::SeedBreeding {

class SeedBreedingInputSelection;
class SeedBreedingInputSlotView;
class SeedBreedingInventoryItemView;
class SeedCatalogDetailsView;
class SeedCatalogItemView;
class SeedCatalogStatView;

// The breeding workbench's work window: five process slot cards, three inputs filled from
// a paged list of the backpack, a prediction of the cross, start, progress and collect, and
// the seed catalogue. Game time runs on behind it. It only shows the workbench's state and
// calls its operations. Inputs (SeedBreedingWindowInputs.cpp) and the catalogue page
// (SeedBreedingWindowCatalog.cpp) live in files of their own.
class SeedBreedingWindow final : public Windows::WindowBase,
                                 public Runtime::SeedBreeding::ISeedBreedingInteractionPresenter {
public:
    using InventoryItemConfig = Config::Inventory::Item::InventoryItemConfig;
    using ItemQuality = Config::Inventory::Item::ItemQuality;
    using Workbench = Runtime::SeedBreeding::SeedBreedingWorkbench;

    static constexpr float ProgressRefreshInterval = 0.1f;
    static constexpr Engine::UI::Color FailureTextColor{1.0f, 0.48f, 0.38f, 1.0f};
    static constexpr Engine::UI::Color FailureButtonColor{0.86f, 0.32f, 0.24f, 1.0f};
    static constexpr Engine::UI::Color BlockedButtonColor{0.55f, 0.55f, 0.55f, 1.0f};

    // One card per workbench slot, set by the scene builder.
    struct ProcessCard {
        Engine::UI::Button* Select = nullptr;
        Engine::UI::Button* Action = nullptr;
        Engine::UI::TextLabel* Title = nullptr;
        Engine::UI::TextLabel* Status = nullptr;
        Engine::UI::TextLabel* ActionText = nullptr;
        Engine::UI::Image* Icon = nullptr;
        Engine::UI::Image* Fill = nullptr;
        Engine::UI::Image* Background = nullptr;
        Engine::GameObject* Coin = nullptr;
    };

    // Set by the scene builder. Required unless marked optional (checked when the window wakes).
    std::vector<ProcessCard> ProcessCards;
    Engine::UI::TextLabel* WalletLabel = nullptr;       // optional
    Engine::UI::TextLabel* SelectedSlotLabel = nullptr; // optional
    std::shared_ptr<const Engine::UI::Sprite> NormalSlotSprite;
    std::shared_ptr<const Engine::UI::Sprite> SelectedSlotSprite;
    Engine::UI::Image* RunningBaseSeed = nullptr; // optional
    Engine::UI::Image* RunningMaterial = nullptr; // optional
    std::shared_ptr<const Engine::UI::Sprite> FailedResultSprite;
    Engine::GameObject* ConfigurationRoot = nullptr;
    Engine::GameObject* ProcessingRoot = nullptr;
    Engine::GameObject* ReadyRoot = nullptr;
    SeedBreedingInputSlotView* BaseSeedSlot = nullptr;
    SeedBreedingInputSlotView* MaterialSlot = nullptr;
    SeedBreedingInputSlotView* EnhancerSlot = nullptr;
    std::vector<SeedBreedingInventoryItemView*> InventoryViews;
    Engine::UI::Button* PreviousInventoryPageButton = nullptr;
    Engine::UI::Button* NextInventoryPageButton = nullptr;
    Engine::UI::TextLabel* InventoryPageText = nullptr;
    std::vector<SeedCatalogItemView*> CatalogViews;
    Engine::UI::TextLabel* CatalogProgressText = nullptr;
    SeedCatalogDetailsView* CatalogDetailsView = nullptr; // optional
    // The simpler details, used without the pane.
    Engine::UI::Image* CatalogDetailsIcon = nullptr;
    Engine::UI::TextLabel* CatalogDetailsNameText = nullptr;
    Engine::UI::TextLabel* CatalogDetailsDescriptionText = nullptr;
    Engine::UI::TextLabel* CatalogDetailsDurationText = nullptr;
    std::vector<SeedCatalogStatView*> CatalogStatViews;
    Engine::UI::TextLabel* PredictionNameText = nullptr;
    Engine::UI::TextLabel* PredictionDescriptionText = nullptr;
    Engine::UI::Image* PredictionIcon = nullptr;
    Engine::UI::TextLabel* DurationText = nullptr;
    Engine::UI::TextLabel* FeedbackText = nullptr;
    Engine::UI::Button* StartButton = nullptr;
    Engine::UI::Image* ProcessingIcon = nullptr;     // optional
    Engine::GameObject* ProcessingUnknown = nullptr; // optional
    Engine::UI::TextLabel* ProcessingNameText = nullptr;
    Engine::UI::TextLabel* RemainingText = nullptr;
    Engine::UI::TextLabel* CompletionText = nullptr;
    Engine::UI::Image* ProgressFill = nullptr;
    Engine::UI::Image* ResultIcon = nullptr;
    Engine::UI::TextLabel* ResultNameText = nullptr;
    Engine::UI::TextLabel* ResultQualityText = nullptr;
    Engine::UI::Button* CollectButton = nullptr;
    Engine::UI::Button* CloseButton = nullptr;

    SeedBreedingWindow();
    ~SeedBreedingWindow() override;

    void OnInject(Engine::DI::Container& container) override;
    // No null checks: a missing service leaves its part of the window idle.
    void Construct(::Runtime::Inventory::Inventory* inventory,
                   Runtime::SeedBreeding::SeedBreedingService* breedingService,
                   Inventory::InventoryDragService* dragService, Environment::IGameClock* gameClock,
                   Environment::GameCalendar* calendar, Windows::IWindowsController* windowsController,
                   Infrastructure::Services::Inputs::ICursorLockService* cursorLock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks,
                   ::Runtime::Inventory::ItemQualityService* qualityService,
                   Runtime::SeedBreeding::SeedBreedingQualityService* breedingQualityService);
    // The wallet that pays for slots and that WalletLabel shows.
    void ConstructSlots(Runtime::Shop::WalletService* wallet);

    // Validates the layout and wires the buttons.
    void Awake() override;
    void Open() override;
    void Close() override;
    void OnDestroy() override;

    // Binds the workbench, then asks the windows controller to open the window.
    void Show(Workbench& targetWorkbench) override;

    void RefreshAll();
    void SelectProcess(int index);
    void ActOnProcess(int index);
    void StartBreeding();
    void CollectResult();
    void CloseToGame();

    // Inputs and their list.
    void AssignInput(SeedBreedingInputType inputType, int inventorySlotIndex);
    void AssignDraggedItem(SeedBreedingInputType inputType);
    void ClearInput(SeedBreedingInputType inputType);
    void ChangeInventoryPage(int direction);
    // The count of inputs above one, else the input's badge; empty for a slot no input points at.
    std::string GetReservationLabel(int slotIndex) const;

    // The catalogue page.
    void SelectCatalogSeed(const InventoryItemConfig* seed);
    void SelectCatalogQuality(ItemQuality quality);

    // Game time in days, hours and minutes, leaving out the parts that are zero.
    std::string FormatGameDuration(float progressionSeconds) const;
    // The clock time the process finishes at: today's, or a later day's with its number.
    std::string FormatCompletionTime(float progressionSeconds) const;
    std::string GetQualityName(ItemQuality quality) const;
    static std::string FailureText(Runtime::SeedBreeding::SeedBreedingFailure failure);
    // A chance as a whole percentage, rounded half to even.
    static std::string FormatChance(float chance);

    Workbench* BoundWorkbench() const { return workbench_; }
    const SeedBreedingInputSelection& InputSelection() const { return *inputSelection_; }
    int InventoryPage() const { return inventoryPage_; }
    const InventoryItemConfig* SelectedCatalogSeed() const { return selectedCatalogSeed_; }
    ItemQuality SelectedCatalogQuality() const { return selectedCatalogQuality_; }
    const Windows::WindowScopes& Scopes() const { return scopes_; }
    // How often the process cards were redrawn; for the throttle's tests and the bench.
    int CardRefreshCount() const { return cardRefreshCount_; }

private:
    void ValidateLayout() const;
    void Subscribe();
    void Unsubscribe();
    void CaptureColors();
    void RefreshProcessCards();
    void RefreshConfigurationPanel();
    void RefreshProcessingPanel();
    void RefreshReadyPanel();
    void SetCollectLook(bool failure);
    void RefreshInventoryList();
    void RefreshCatalog();
    void RefreshCatalogDetails();
    void RefreshSimpleCatalogDetails();
    void OnClockAdvanced();
    void OnCalendarChanged();
    std::string DistributionText(const Config::Inventory::Item::SeedBreedingEnhancerItemConfig* enhancer) const;
    float DayLength() const;

    ::Runtime::Inventory::Inventory* inventory_ = nullptr;
    Runtime::SeedBreeding::SeedBreedingService* breedingService_ = nullptr;
    Inventory::InventoryDragService* dragService_ = nullptr;
    Environment::IGameClock* gameClock_ = nullptr;
    Environment::GameCalendar* calendar_ = nullptr;
    Windows::IWindowsController* windowsController_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursorLock_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks_ = nullptr;
    ::Runtime::Inventory::ItemQualityService* qualityService_ = nullptr;
    Runtime::SeedBreeding::SeedBreedingQualityService* breedingQualityService_ = nullptr;
    Runtime::Shop::WalletService* slotWallet_ = nullptr;

    Workbench* workbench_ = nullptr;
    std::unique_ptr<SeedBreedingInputSelection> inputSelection_;
    Windows::WindowScopes scopes_;
    double nextProgressRefreshTime_ = 0.0;
    int cardRefreshCount_ = 0;

    int inventoryPage_ = 0;
    std::vector<int> filteredInventorySlots_;
    const InventoryItemConfig* selectedCatalogSeed_ = nullptr;
    ItemQuality selectedCatalogQuality_ = ItemQuality::Common;

    bool catalogOverflowReported_ = false;
    bool colorsCaptured_ = false;
    Engine::UI::Color predictionNameColor_ = Engine::UI::Color::White();
    Engine::UI::Color resultNameColor_ = Engine::UI::Color::White();
    Engine::UI::Color collectButtonColor_ = Engine::UI::Color::White();
    Engine::UI::Color startButtonColor_ = Engine::UI::Color::White();
    std::string collectLabel_;
    Engine::UI::Color collectLabelColor_ = Engine::UI::Color::White();

    Engine::Subscription workbenchChanged_;
    Engine::Subscription slotChanged_;
    Engine::Subscription catalogChanged_;
    Engine::Subscription calendarChanged_;
    Engine::Subscription clockAdvanced_;
    Engine::Subscription qualitySelected_;
    std::vector<Engine::Subscription> buttonClicks_;
};

} // namespace Runtime::UI::SeedBreeding
