#pragma once
#include <array>
#include <set>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/PlayerSaves/SeedBreedingSaveData.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/SeedBreeding/SeedBreedingFailure.h"
#include "Runtime/SeedBreeding/SeedBreedingProcessPhase.h"

namespace Config::SeedBreeding {
class SeedCrossRecipeConfig;
}
namespace Infrastructure::Services::GameSignals {
class IGameSignalBus;
}
namespace Infrastructure::Services::Save {
class ISaveRequestService;
}
namespace Runtime::Environment {
class IGameClock;
struct GameTimeAdvance;
} // namespace Runtime::Environment
namespace Runtime::Inventory {
class Inventory;
class ItemStack;
} // namespace Runtime::Inventory
namespace Runtime::Shop {
class WalletService;
}
namespace Runtime::UI::Common {
class IGameplayNotificationService;
}

namespace Runtime::SeedBreeding {

class ISeedBreedingAccessPolicy;
class ISeedBreedingInteractionPresenter;
class SeedBreedingQualityService;
class SeedBreedingService;

// The breeding machine in the garden: five process slots, one open from the start, the
// others bought in turn. A slot crosses a base seed with a mutation material (and maybe an
// enhancer) for a time in game time, then holds its result until collected. Opening the
// window, starting and buying need the access policy open; running crosses finish and
// can be collected regardless.
class SeedBreedingWorkbench final : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    using InventoryItemConfig = Config::Inventory::Item::InventoryItemConfig;
    using ItemQuality = Config::Inventory::Item::ItemQuality;
    using SeedCrossRecipeConfig = Config::SeedBreeding::SeedCrossRecipeConfig;

    static constexpr int MaximumSlots = 5;
    static constexpr float MinimumDuration = 0.01f;
    static constexpr float LockedNoticeSeconds = 2.5f;
    static constexpr const char* LockedNotice = "Скрещиватель пока не открыт. Продолжайте выполнять задания.";

    // One slot.
    struct Process {
        SeedBreedingProcessPhase Phase = SeedBreedingProcessPhase::Idle;
        // None for a pair without a recipe.
        const SeedCrossRecipeConfig* ActiveRecipe = nullptr;
        // None for a failed cross.
        const InventoryItemConfig* ResultItem = nullptr;
        int ResultAmount = 0;
        ItemQuality ResultQuality = ItemQuality::Common;
        // Progression seconds of the game clock.
        float Duration = 0.0f;
        float RemainingTime = 0.0f;
        const InventoryItemConfig* BaseSeed = nullptr;
        const InventoryItemConfig* GeneticMaterial = nullptr;

        // Ready without a result to hand out.
        bool IsFailedResult() const;
    };

    // Selection, unlocking, start, completion, collection and restore.
    Engine::Event<> Changed;

    SeedBreedingWorkbench();
    ~SeedBreedingWorkbench() override;

    // Every service required, checked in this order (argument-null naming each).
    void Construct(Inventory::Inventory* inventory, SeedBreedingService* breedingService,
                   Environment::IGameClock* gameClock,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                   ISeedBreedingInteractionPresenter* interactionPresenter,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                   ISeedBreedingAccessPolicy* accessPolicy, UI::Common::IGameplayNotificationService* notifications,
                   SeedBreedingQualityService* breedingQualityService);

    // Opens the window when breeding is open, else shows the locked notice. Always true.
    bool TryInteract(Player::Interactor& interactor) override;

    int SelectedSlot() const { return selectedSlot_; }
    int UnlockedSlots() const { return unlockedSlots_; }
    // The slot at the index clamped into 0..4.
    const Process& GetProcess(int index) const;
    int GetUnlockPrice(int index) const;
    // Ignored for a slot that is not open; raises Changed even for the selected slot.
    void SelectSlot(int index);
    // Only the next slot, while breeding is open, when the wallet pays the catalogue's price.
    bool TryUnlockSlot(int index, Shop::WalletService* wallet);
    // The pair failed before and the catalogue still has no recipe for it.
    bool IsKnownFailure(const InventoryItemConfig* baseSeed, const InventoryItemConfig* geneticMaterial) const;

    // The selected slot.
    SeedBreedingProcessPhase Phase() const { return Selected().Phase; }
    const SeedCrossRecipeConfig* ActiveRecipe() const { return Selected().ActiveRecipe; }
    const InventoryItemConfig* ResultItem() const { return Selected().ResultItem; }
    int ResultAmount() const { return Selected().ResultAmount; }
    ItemQuality ResultQuality() const { return Selected().ResultQuality; }
    float Duration() const { return Selected().Duration; }
    float RemainingTime() const { return Selected().RemainingTime; }
    const InventoryItemConfig* ActiveBaseSeed() const { return Selected().BaseSeed; }
    const InventoryItemConfig* ActiveGeneticMaterial() const { return Selected().GeneticMaterial; }
    bool IsFailedResult() const { return Selected().IsFailedResult(); }

    // Inventory slot indices of the player's inventory; a negative enhancer index is none.
    bool TryStart(int baseSeedSlotIndex, int geneticMaterialSlotIndex, int enhancerSlotIndex,
                  SeedBreedingFailure& failure);
    bool TryCollect(SeedBreedingFailure& failure);

    Infrastructure::Services::PlayerSaves::SeedBreedingSaveData CaptureSave() const;
    // Argument-null naming "saveData". A slot whose recipe or result the catalogue no
    // longer knows is logged and left idle; the others are restored.
    void RestoreSave(const Infrastructure::Services::PlayerSaves::SeedBreedingSaveData* saveData);

private:
    const Process& Selected() const { return processes_[static_cast<std::size_t>(selectedSlot_)]; }
    Process& Selected() { return processes_[static_cast<std::size_t>(selectedSlot_)]; }
    SeedBreedingFailure ValidateStart(int baseSlot, int materialSlot, int enhancerSlot) const;
    void OnClockAdvanced(const Environment::GameTimeAdvance& advance);
    void OnStackAdded(const Inventory::ItemStack& stack);
    void Complete(Process& process);
    void RequestCheckpoint();
    // Fills one slot from its saved record; false when the record names what the
    // catalogue no longer knows.
    bool RestoreProcess(int index, const Infrastructure::Services::PlayerSaves::SeedBreedingProcessSaveData& saved);

    Inventory::Inventory* inventory_ = nullptr;
    SeedBreedingService* breedingService_ = nullptr;
    Environment::IGameClock* gameClock_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    ISeedBreedingInteractionPresenter* interactionPresenter_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    ISeedBreedingAccessPolicy* accessPolicy_ = nullptr;
    UI::Common::IGameplayNotificationService* notifications_ = nullptr;
    SeedBreedingQualityService* breedingQualityService_ = nullptr;

    std::array<Process, MaximumSlots> processes_{};
    int selectedSlot_ = 0;
    int unlockedSlots_ = 1;
    std::set<std::string> failedPairs_;

    Engine::Subscription clockAdvanced_;
    Engine::Subscription stackAdded_;
};

} // namespace Runtime::SeedBreeding
