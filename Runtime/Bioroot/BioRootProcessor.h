#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/PlayerSaves/BioRootSaveData.h"
#include "Runtime/Bioroot/BioRootProcessSnapshot.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Inventory/InventorySaveMapper.h"
#include "Runtime/Inventory/ItemStack.h"
#include "Runtime/Processes/IProcessAccelerationTarget.h"

namespace Config::Inventory::Item {
class BioRootMaterialItemConfig;
struct BioRootMaterialOutput;
} // namespace Config::Inventory::Item
namespace Engine { class GameObject; }
namespace Engine::UI { class Image; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Environment {
class IGameClock;
struct GameTimeAdvance;
} // namespace Runtime::Environment
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Processes { class ProcessAccelerationService; }
namespace Runtime::Shop { class WalletService; }

namespace Runtime::Bioroot {

class BioRootOutputStackBuilder;
class BioRootOutputStorage;
class IBioRootWorkbenchWindow;

// The bioroot machine: turns corpses into soil, seeds and cultures on process lines that run
// on game time. With the bioroot window in the scene it works as a workbench (the window
// starts jobs and the outputs wait on their line); without it a job starts from the selected
// hotbar stack and its outputs go into the output chest beside the machine.
class BioRootProcessor : public Engine::Behaviour,
                         public Interactable::Base::IInteractable,
                         public Interactable::Base::IItemUseTarget,
                         public Processes::IProcessAccelerationTarget {
public:
    using MaterialConfig = Config::Inventory::Item::BioRootMaterialItemConfig;
    using MaterialResolver = std::function<const MaterialConfig*(const std::string& materialId)>;
    using Outputs = std::vector<Config::Inventory::Item::BioRootMaterialOutput>;

    struct ProcessingJob {
        int ProcessLineIndex = 0;
        bool CollectInWorkbench = false;
        const MaterialConfig* Material = nullptr;
        std::string MaterialItemId;
        int InputAmount = 1;
        float Duration = 0.01f;
        float RemainingTime = 0.01f;
        bool IsReadyToStore = false;
        std::vector<Inventory::ItemStack> PendingOutputs;

        bool IsAccelerable() const { return !IsReadyToStore && RemainingTime > 0.0f; }
    };

    static constexpr float MinimumDuration = 0.01f;
    static constexpr float HiddenRefreshThreshold = 0.005f;

    // Set by the scene builder.
    int ProcessingCapacity = 1;
    // The first chest among the children (inactive ones too) when unset.
    BioRootOutputStorage* OutputStorage = nullptr;
    Engine::GameObject* ProgressRoot = nullptr;
    Engine::UI::Image* ProgressBack = nullptr;
    Engine::UI::Image* ProgressFill = nullptr;

    Engine::Event<BioRootProcessor*, const MaterialConfig*, Player::Interactor*> ProcessingStarted;
    // The interactor is always null.
    Engine::Event<BioRootProcessor*, const MaterialConfig*, Player::Interactor*> Processed;
    Engine::Event<BioRootProcessor*> Changed;

    BioRootProcessor();
    ~BioRootProcessor() override;

    // The clock and the acceleration service are required (argument-null naming them); any
    // other may be absent. A window that can open switches the machine to workbench mode.
    void Construct(Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                   BioRootOutputStackBuilder* outputStackBuilder, Environment::IGameClock* gameClock,
                   Processes::ProcessAccelerationService* accelerationService,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                   IBioRootWorkbenchWindow* workbenchWindow);
    void Awake() override;

    // Queries.
    bool IsProcessing() const { return !jobs_.empty(); }
    int ActiveProcessingCount() const { return static_cast<int>(jobs_.size()); }
    bool HasReadyJob() const;
    bool CanCompleteProcess() const { return !jobs_.empty(); }
    bool CanAccelerateProcess() const override;
    float ProcessingProgress() const { return GetProcessingProgress(); }
    float GetProcessingProgress() const;
    bool IsProcessLineUnlocked(int processLineIndex) const;
    bool HasProcessAtLine(int processLineIndex) const;
    bool TryGetProcess(int processLineIndex, BioRootProcessSnapshot& snapshot) const;
    float ToGameHours(float progressionSeconds) const;
    bool IsWorkbenchMode() const;
    BioRootOutputStorage* ResolvedOutputStorage() const;
    const std::vector<ProcessingJob>& Jobs() const { return jobs_; }

    // Actions; each returns whether it acted.
    bool TryInteract(Player::Interactor& interactor) override;
    bool CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;
    bool TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;
    bool TryAdvanceProcess(float progressionSeconds) override;
    bool TryCompleteProcess();
    bool TryStartWorkbenchProcess(int processLineIndex, Inventory::Inventory* inputInventory, int inputSlotIndex,
                                  Player::Interactor* interactor);
    bool TryApplyWorkbenchAccelerator(int processLineIndex, Inventory::Inventory* acceleratorInventory,
                                      int acceleratorSlotIndex, Player::Interactor* interactor);
    bool TryCollectWorkbenchOutputs(int processLineIndex, Inventory::Inventory* targetInventory);
    bool TryUnlockProcessLine(int processLineIndex, int price, Shop::WalletService* wallet);
    void EnsureBonusOutputs(const Outputs* outputs);
    void SpawnBonusOutputs(const Outputs* outputs);

    Infrastructure::Services::PlayerSaves::BioRootSaveData CaptureSave(const std::string& objectId) const;
    void RestoreSave(const Infrastructure::Services::PlayerSaves::BioRootSaveData* saveData,
                     const MaterialResolver& materialResolver, const Inventory::InventorySaveMapper::ItemResolver& itemResolver);

    void RefreshProgressBar();

private:
    enum class Finish { Kept, Completed, StoredLate, Waiting };

    void StartJob(const MaterialConfig* material, Player::Interactor* interactor, int lineIndex, bool workbench);
    void OnClockAdvanced(const Environment::GameTimeAdvance& advance);
    // Rolls a job whose time ran out; a workbench job completes, a world job is stored
    // when it fits. Returns whether the job left the list.
    bool FinishJob(std::size_t index, bool& completed);
    // Stores a ready world job into the chest; it completes then (once, whenever it is stored).
    bool TryStoreReady(std::size_t index);
    void Complete(const MaterialConfig* material);
    bool AdvanceJob(std::size_t index, float seconds);
    int FindAccelerableJob() const;
    int FindJobAtLine(int processLineIndex) const;
    int FindFreeLine() const;
    BioRootOutputStorage* ResolveOutputStorage();
    void SetUpProgressBar();
    void ShowProgress(float progress);
    void HideProgress();
    void RequestImmediate() const;
    void RequestRegular() const;
    void RequestCheckpoint() const;

    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    BioRootOutputStackBuilder* outputStackBuilder_ = nullptr;
    Environment::IGameClock* gameClock_ = nullptr;
    Processes::ProcessAccelerationService* accelerationService_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    // The window as the scene object it is, so a destroyed window reads as missing.
    Engine::WeakRef<Engine::Object> workbenchObject_;
    IBioRootWorkbenchWindow* workbenchWindow_ = nullptr;
    Engine::WeakRef<BioRootOutputStorage> outputStorage_;
    Engine::Subscription clockAdvanced_;

    std::vector<ProcessingJob> jobs_;
    float progressBarWidth_ = 0.0f;
    float progressBarHeight_ = 0.0f;
    bool lastProgressVisible_ = true;
    float lastProgressValue_ = -1.0f;
};

} // namespace Runtime::Bioroot
