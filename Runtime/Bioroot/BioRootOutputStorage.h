#pragma once
#include <span>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/PlayerSaves/InventorySaveData.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Inventory/InventorySaveMapper.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Inventory {
class Inventory;
class InventorySlot;
} // namespace Runtime::Inventory

namespace Runtime::Bioroot {

class IBioRootWorkbenchWindow;

// The small chest a bioroot machine drops its finished outputs into (world mode). Its slots
// are its own Inventory component, added when missing.
class BioRootOutputStorage : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    // Set by the scene builder; at least 1.
    int Capacity = 2;

    Engine::Event<BioRootOutputStorage*> ContentsChanged;
    Engine::Event<BioRootOutputStorage*> EmptiedByPlayer;

    BioRootOutputStorage();
    ~BioRootOutputStorage() override;

    // Every service may be absent.
    void Construct(IBioRootWorkbenchWindow* inventoryWindow,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                   Inventory::InventorySaveMapper* inventorySaveMapper,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);
    void Awake() override;
    void OnDisable() override;

    // Takes the own Inventory (adding one when missing), follows its slot changes and sizes it to Capacity.
    void EnsureInventory();
    Inventory::Inventory* Inventory();
    const Inventory::Inventory* Inventory() const { return inventory_.GetLive(); }
    bool HasAnyItems() const;

    // Opens the bioroot window on the machine above (none when there is none).
    bool TryInteract(Player::Interactor& interactor) override;
    bool CanStoreStacks(std::span<const Inventory::ItemStack> stacks);
    bool TryStoreStacks(std::span<const Inventory::ItemStack> stacks);
    bool CanWithdrawAllTo(Inventory::Inventory* target);
    // Returns whether the chest is empty afterwards.
    bool TryWithdrawAllTo(Inventory::Inventory* target);
    std::vector<Inventory::ItemStack> GetStoredStacks() const;

    Infrastructure::Services::PlayerSaves::InventorySaveData CaptureSave() const;
    void RestoreSave(const Infrastructure::Services::PlayerSaves::InventorySaveData* saveData,
                     const Inventory::InventorySaveMapper::ItemResolver& itemResolver);

private:
    void OnSlotChanged();
    void CheckEmptied();
    void NotifyContentsChanged();

    // The window as the scene object it is, so a destroyed window reads as missing.
    Engine::WeakRef<Engine::Object> inventoryWindowObject_;
    IBioRootWorkbenchWindow* inventoryWindow_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    Inventory::InventorySaveMapper* inventorySaveMapper_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Engine::WeakRef<Inventory::Inventory> inventory_;
    Engine::WeakRef<Inventory::Inventory> subscribedInventory_;
    Engine::Subscription slotChanged_;
    bool hadItemsBeforeChange_ = false;
    bool isRestoringSave_ = false;
};

} // namespace Runtime::Bioroot
