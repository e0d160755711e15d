/*
 * Holds one pot's growing state: flags for soil, seed and readiness, the elapsed growth time, the
 * seed's quality and the recipe in use. Three interaction interfaces let a player use items on it,
 * harvest it and look at it, while TryAdvanceProcess lets an accelerator push the growth on.
 * CaptureSave and RestoreSave carry the state to and from PlantPotSaveData. What the player sees
 * is split between the soil and seed objects, a stage visual, and a status display that is either
 * a PlantPotStatusView or a simple bar of images.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/PlayerSaves/PlantPotSaveData.h"
#include "Runtime/Interactable/Base/IHoverable.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Plants/Growing/PlantPotInitialState.h"
#include "Runtime/Processes/IProcessAccelerationTarget.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Engine::UI { class Image; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Environment {
class IGameClock;
struct GameTimeAdvance;
} // namespace Runtime::Environment
namespace Runtime::Processes { class ProcessAccelerationService; }

namespace Runtime::Plants::Growing {

class PlantGrowthRecipeConfig;
class PlantPotStatusView;

// A pot that grows one defender from seed: pour soil, plant a seed, let game time (or an
// accelerator) carry it through its stages, take the grown plant out. The pot is then empty.
class PlantPot : public Engine::Behaviour,
                 public Interactable::Base::IItemUseTarget,
                 public Interactable::Base::IInteractable,
                 public Interactable::Base::IHoverable,
                 public Processes::IProcessAccelerationTarget {
public:
    using RecipePtr = std::shared_ptr<const PlantGrowthRecipeConfig>;
    using ItemQuality = Config::Inventory::Item::ItemQuality;
    static constexpr const char* GroundFloorLayer = "HouseGroundFloor";
    static constexpr const char* UpperFloorLayer = "HouseUpperFloor";

    // Set by the scene builder.
    RecipePtr Recipe;
    // Searched before Recipe; may hold empty entries.
    std::vector<RecipePtr> Recipes;
    // A pot starts empty unless the builder picks the other value before the state is applied.
    PlantPotInitialState InitialState = PlantPotInitialState::Empty;
    // Plain pointers here and in the fields below do not notice when their object is destroyed,
    // unlike the WeakRef that holds the stage visual.
    Engine::GameObject* SoilVisual = nullptr;
    Engine::GameObject* SeedVisual = nullptr;
    // Where stage visuals go; the pot itself when unset.
    Engine::Transform* StageParent = nullptr;
    Engine::GameObject* StatusRoot = nullptr;
    // The simple bar, for pots without a status widget.
    Engine::UI::Image* SoilIcon = nullptr;
    Engine::UI::Image* SeedIcon = nullptr;
    Engine::UI::Image* ProgressBack = nullptr;
    Engine::UI::Image* ProgressFill = nullptr;
    bool ShowStatusOnlyOnHover = true;

    // Constructor and destructor are only declared here, so their bodies can see the full types
    // that this header merely forward-declares.
    PlantPot();
    ~PlantPot() override;

    // Clock and acceleration service required (argument-null naming them).
    void Construct(Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                   Environment::IGameClock* gameClock, Processes::ProcessAccelerationService* accelerationService,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);

    void Awake() override;

    bool HasSoil() const { return hasSoil_; }
    bool HasSeed() const { return hasSeed_; }
    bool IsReadyToHarvest() const { return isReadyToHarvest_; }
    // The harvest gate's answer when the pot carries one; true otherwise.
    bool IsHarvestAllowed() const;
    // Doubles as the accelerator's gate, because CanAccelerateProcess returns this answer as it
    // is. A stricter or looser rule here changes both manual completion and acceleration.
    bool CanCompleteProcess() const;
    float GrowthElapsedTime() const { return growthElapsedTime_; }
    ItemQuality SeedQuality() const { return seedQuality_; }
    const PlantGrowthRecipeConfig* ActiveRecipe() const;
    int CurrentStageIndex() const { return currentStageIndex_; }
    // Read through a weak reference, so it gives null when no visual is set or the visual has been
    // destroyed.
    Engine::GameObject* CurrentStageVisual() const { return currentStageVisual_.Get(); }
    PlantPotStatusView* StatusView() const { return statusView_.Get(); }
    // 0..1 as the widget shows it.
    float GrowthProgress() const;

    // IItemUseTarget.
    bool CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;
    bool TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) override;
    // IInteractable: harvest.
    bool TryInteract(Player::Interactor& interactor) override;
    // IHoverable: the status widget while looked at.
    void OnHoverEnter(Player::Interactor& interactor) override;
    void OnHoverStay(Player::Interactor& interactor) override;
    void OnHoverExit(Player::Interactor& interactor) override;
    // IProcessAccelerationTarget.
    bool CanAccelerateProcess() const override { return CanCompleteProcess(); }
    // Overrides the accelerator's call; the amount is a number of progression seconds, not a 0..1
    // share like GrowthProgress.
    bool TryAdvanceProcess(float progressionSeconds) override;

    bool TryCompleteProcess();
    Infrastructure::Services::PlayerSaves::PlantPotSaveData CaptureSave(const std::string& objectId) const;
    // Takes a pointer, not a reference, so the signature admits a call without saved data.
    void RestoreSave(const Infrastructure::Services::PlayerSaves::PlantPotSaveData* saveData);
    // Empties the pot, for a bought pot set down or re-created.
    void PrepareForPlacement();
    void RefreshVisuals();

private:
    // The possible outcomes of using an item on the pot, kept in one enum so that a single
    // decision covers acceleration, soil and seed.
    enum class Use { Refused, Accelerate, Soil, Seed };
    // Being const, it settles what the selected item would do without changing the pot's own
    // fields, so it suits a mere query as well as a real use. The recipe that goes with a seed
    // comes back through seedRecipe, a reference to the caller's pointer.
    Use DecideUse(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot,
                  const PlantGrowthRecipeConfig*& seedRecipe) const;
    bool IsSoilItem(const Config::Inventory::Item::InventoryItemConfig* item) const;
    // Both lookups return a raw pointer that shares no ownership, so the result is good only while
    // some shared pointer to that recipe lives.
    const PlantGrowthRecipeConfig* FindRecipeBySeed(const Config::Inventory::Item::InventoryItemConfig* item) const;
    const PlantGrowthRecipeConfig* FindRecipeByGrownId(const std::string& grownId) const;
    float DayLength() const;
    float TotalDuration() const;
    int ResolveStageIndex() const;
    void OnClockAdvanced(const Environment::GameTimeAdvance& advance);
    void Ripen();
    void Empty();
    void ApplyInitialState();
    void RefreshStageVisual();
    void RefreshSimpleBar(float progress);
    void SetUpSimpleBar();
    void ShowStatus(bool show);
    void EnsureStatus();

    // The four services are borrowed and stay null until Construct has run, so nothing that needs
    // them may run before it.
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    Environment::IGameClock* gameClock_ = nullptr;
    Processes::ProcessAccelerationService* accelerationService_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    // Held as a member, so the subscription object goes away with the pot at the latest.
    Engine::Subscription clockAdvanced_;

    // All three flags false is the empty pot, which is how a new one starts. They are separate
    // booleans, so code that changes one must keep the combination meaningful itself.
    bool hasSoil_ = false;
    bool hasSeed_ = false;
    bool isReadyToHarvest_ = false;
    float growthElapsedTime_ = 0.0f;
    ItemQuality seedQuality_ = ItemQuality::Common;
    // Non-owning: the shared pointers in Recipe and Recipes do not know about it. Replacing those
    // while a plant grows can leave this pointer dangling if they held the last reference.
    const PlantGrowthRecipeConfig* activeRecipe_ = nullptr;
    // Starts at -2, which is no valid index, and CurrentStageIndex hands it out unchanged, so
    // check the value before indexing with it.
    int currentStageIndex_ = -2;
    Engine::WeakRef<Engine::GameObject> currentStageVisual_;
    // Both sizes are 0 until the simple bar has been measured, so a fill computed from them before
    // that has no extent.
    float progressBarWidth_ = 0.0f;
    float progressBarHeight_ = 0.0f;
    Engine::WeakRef<PlantPotStatusView> statusView_;
    bool awake_ = false;
    bool statusSetUp_ = false;
};

} // namespace Runtime::Plants::Growing
