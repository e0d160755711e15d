/*
 * Runs a planting pot from bare, through soil, seed and timed growth, to harvest. Items enter
 * through TryUseItem, time arrives from the game clock or an accelerator, and TryInteract hands
 * out the grown plant and empties the pot. The soil, seed and ready flags, the elapsed progression
 * seconds and the active recipe are the whole growth state; visuals and status are derived from
 * them, so code that changes them must call RefreshVisuals afterwards. Construct and Awake may
 * come in either order, but RestoreSave and PrepareForPlacement belong after Construct, which
 * applies the initial state.
 */
#include "Runtime/Plants/Growing/PlantPot.h"

#include <algorithm>
#include <cmath>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/UI/WorldSpace/WorldProgressBar.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Environment/GameDuration.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameSignals/PlantPotHarvestedSignal.h"
#include "Runtime/GameSignals/PlantPotSeedPlantedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Plants/Growing/IPlantHarvestGate.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/Plants/Growing/PlantPotStatusView.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Processes/ProcessAccelerationService.h"

namespace Runtime::Plants::Growing {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ProcessAcceleratorItemConfig;

PlantPot::PlantPot() = default;
PlantPot::~PlantPot() = default;

// The clock and acceleration service are required; the save service and signal bus may be null and
// are checked at each use.
void PlantPot::Construct(Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                         Environment::IGameClock* gameClock, Processes::ProcessAccelerationService* accelerationService,
                         Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) {
    gameClock_ = &Engine::RequireNotNull(gameClock, "gameClock");
    accelerationService_ = &Engine::RequireNotNull(accelerationService, "accelerationService");
    saveRequests_ = saveRequests;
    signalBus_ = signalBus;
    clockAdvanced_ = gameClock_->Advanced().Add([this](const Environment::GameTimeAdvance& advance) {
        OnClockAdvanced(advance);
    });
    // Runs after gameClock_ is set, because a pot that starts ripe takes its elapsed time from a
    // total based on the clock's day length. It also resets the active recipe, so a save restored
    // earlier would lose its own.
    ApplyInitialState();
    if (awake_) EnsureStatus();
    RefreshVisuals();
}

void PlantPot::Awake() {
    awake_ = true;
    EnsureStatus();
    RefreshVisuals();
}

// Once the widget or the simple bar is known; a pot woken before its builder set them up
// (a live scene) finds them at Construct.
void PlantPot::EnsureStatus() {
    if (statusSetUp_) return;
    // A status view on StatusRoot takes precedence; the simple bar is used only when there is
    // none.
    PlantPotStatusView* view = StatusRoot ? StatusRoot->GetComponent<PlantPotStatusView>() : nullptr;
    if (view != nullptr) {
        view->Initialize();
        statusView_ = view;
    } else if (StatusRoot != nullptr || SoilIcon || SeedIcon || ProgressBack || ProgressFill) {
        SetUpSimpleBar();
    } else {
        // statusSetUp_ stays false here, so a later call tries again.
        return;
    }
    statusSetUp_ = true;
    ShowStatus(!ShowStatusOnlyOnHover);
}

// The result is borrowed from Recipe or Recipes, so those must keep the planted recipe loaded for
// as long as the pot uses it.
const PlantGrowthRecipeConfig* PlantPot::ActiveRecipe() const {
    return activeRecipe_ != nullptr ? activeRecipe_ : Recipe.get();
}

// The gate is looked up on every call, so one added or removed later takes effect at once. A pot
// without a gate may be harvested.
bool PlantPot::IsHarvestAllowed() const {
    const auto* gate = GetGameObject().GetComponent<IPlantHarvestGate>();
    return gate == nullptr || gate->CanHarvest();
}

// Shared precondition of clock growth, acceleration and instant completion. It turns false once
// the pot is ripe, which keeps Ripen from running twice for one plant.
bool PlantPot::CanCompleteProcess() const {
    return hasSoil_ && hasSeed_ && !isReadyToHarvest_ && ActiveRecipe() != nullptr;
}

// The fixed day length serves calls made before Construct, such as a refresh from Awake.
float PlantPot::DayLength() const {
    return gameClock_ != nullptr ? gameClock_->CycleDurationSeconds() : Environment::GameDuration::SecondsPerGameDay;
}

float PlantPot::TotalDuration() const {
    const PlantGrowthRecipeConfig* recipe = ActiveRecipe();
    return recipe != nullptr ? recipe->GetTotalDuration(DayLength()) : 0.0f;
}

float PlantPot::GrowthProgress() const {
    if (!hasSoil_ || !hasSeed_ || ActiveRecipe() == nullptr) return 0.0f;
    const float total = TotalDuration();
    // Written as a negation so that a NaN total is rejected along with zero before the division.
    // Otherwise 6 seconds of a 24-second total give 0.25.
    if (!(total > 0.0f)) return 0.0f;
    if (isReadyToHarvest_) return 1.0f;
    return std::clamp(growthElapsedTime_ / total, 0.0f, 1.0f);
}

// Items are compared by address, so the slot must hold the same config object that the recipe
// refers to.
bool PlantPot::IsSoilItem(const InventoryItemConfig* item) const {
    if (item == nullptr) return false;
    for (const RecipePtr& recipe : Recipes) {
        if (recipe && recipe->SoilItem.get() == item) return true;
    }
    return Recipe && Recipe->SoilItem.get() == item;
}

// Recipes is searched in order and the first match wins when two share a seed; the single Recipe
// is the last resort.
const PlantGrowthRecipeConfig* PlantPot::FindRecipeBySeed(const InventoryItemConfig* item) const {
    if (item == nullptr) return nullptr;
    for (const RecipePtr& recipe : Recipes) {
        if (recipe && recipe->SeedItem.get() == item) return recipe.get();
    }
    return Recipe && Recipe->SeedItem.get() == item ? Recipe.get() : nullptr;
}

// A blank or unknown id falls back to Recipe, so the result can still be null when that is unset.
const PlantGrowthRecipeConfig* PlantPot::FindRecipeByGrownId(const std::string& grownId) const {
    if (Config::Inventory::Item::IsBlank(grownId)) return Recipe.get();
    for (const RecipePtr& recipe : Recipes) {
        if (recipe && recipe->GrownPlantItem && recipe->GrownPlantItem->RuntimeId() == grownId) return recipe.get();
    }
    return Recipe.get();
}

// The one decision behind both CanUseItem and TryUseItem, so the offer and the action follow the
// same rules. It changes nothing in the pot; seedRecipe comes back non-null only with Use::Seed.
PlantPot::Use PlantPot::DecideUse(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot,
                                  const PlantGrowthRecipeConfig*& seedRecipe) const {
    seedRecipe = nullptr;
    // Accelerators are sorted out before the inventory and soil checks, because the acceleration
    // service makes its own decision about them.
    if (!selectedSlot.IsEmpty() &&
        Config::Inventory::Item::IsExactly<ProcessAcceleratorItemConfig>(selectedSlot.Stack().Item())) {
        return Use::Accelerate;
    }
    if (interactor.Inventory() == nullptr || selectedSlot.IsEmpty()) return Use::Refused;
    const InventoryItemConfig* item = selectedSlot.Stack().Item();
    // Soil must come first: a seed held over a bare pot is refused unless some recipe also lists
    // that item as soil.
    if (!hasSoil_) return IsSoilItem(item) ? Use::Soil : Use::Refused;
    if (!hasSeed_) {
        // Any recipe's seed goes into any poured soil.
        seedRecipe = FindRecipeBySeed(item);
        return seedRecipe != nullptr ? Use::Seed : Use::Refused;
    }
    return Use::Refused;
}

bool PlantPot::CanUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) {
    const PlantGrowthRecipeConfig* seedRecipe = nullptr;
    switch (DecideUse(interactor, selectedSlot, seedRecipe)) {
    case Use::Accelerate:
        return accelerationService_ != nullptr && accelerationService_->CanApply(this, &interactor, selectedSlot);
    case Use::Soil:
    case Use::Seed:
        return true;
    case Use::Refused:
        break;
    }
    return false;
}

bool PlantPot::TryUseItem(Player::Interactor& interactor, const Inventory::InventorySlot& selectedSlot) {
    const PlantGrowthRecipeConfig* seedRecipe = nullptr;
    const Use use = DecideUse(interactor, selectedSlot, seedRecipe);
    if (use == Use::Refused) return false;
    if (use == Use::Accelerate) {
        return accelerationService_ != nullptr && accelerationService_->TryApply(this, &interactor, selectedSlot);
    }
    Inventory::Inventory& inventory = *interactor.Inventory();
    // The item is taken before any flag changes, so a failed removal leaves the pot as it was.
    if (!inventory.TryRemoveFromSelectedSlot(1)) return false;
    if (use == Use::Soil) {
        hasSoil_ = true;
        Audio::GameAudio::Play("soil_pour", GetTransform().Position(), 1.0f);
    } else {
        hasSeed_ = true;
        seedQuality_ = selectedSlot.Stack().Quality();
        // Growth, visuals and harvest follow the recipe of the planted seed from here on, not the
        // pot's default one.
        activeRecipe_ = seedRecipe;
        growthElapsedTime_ = 0.0f;
        isReadyToHarvest_ = false;
        if (signalBus_ != nullptr) {
            signalBus_->Publish(GameSignals::PlantPotSeedPlantedSignal{this, seedRecipe->SeedItem.get(), &interactor});
        }
    }
    RefreshVisuals();
    // Requested after the flags are set, so a capture triggered by it sees the new soil or seed.
    if (saveRequests_ != nullptr) saveRequests_->RequestSave();
    return true;
}

// Harvests a ripe pot. The recipe is read before Empty, which clears the active one.
bool PlantPot::TryInteract(Player::Interactor& interactor) {
    if (!isReadyToHarvest_ || !IsHarvestAllowed()) return false;
    Inventory::Inventory* inventory = interactor.Inventory();
    const PlantGrowthRecipeConfig* recipe = ActiveRecipe();
    if (inventory == nullptr || recipe == nullptr || !recipe->GrownPlantItem) return false;
    // The plant must fit in the inventory before the pot is emptied; if it is refused, the pot
    // stays ripe and can be tried again.
    if (!inventory->TryAdd(recipe->GrownPlantItem.get(), 1, seedQuality_)) return false;
    Empty();
    RefreshVisuals();
    // Published after Empty, so listeners that look at the pot find it bare.
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::PlantPotHarvestedSignal{this});
    if (saveRequests_ != nullptr) saveRequests_->RequestImmediate();
    return true;
}

void PlantPot::OnHoverEnter(Player::Interactor&) { ShowStatus(true); }
void PlantPot::OnHoverStay(Player::Interactor&) { ShowStatus(true); }
// Returns to the resting state: hidden when the status is for hovering only, shown otherwise.
void PlantPot::OnHoverExit(Player::Interactor&) { ShowStatus(!ShowStatusOnlyOnHover); }

void PlantPot::ShowStatus(bool show) {
    // Switching only on a real change keeps the repeated OnHoverStay calls from toggling the
    // object again.
    if (StatusRoot != nullptr && StatusRoot->ActiveSelf() != show) StatusRoot->SetActive(show);
}

// Adds the clock's progression seconds to a growing pot. A non-finite, zero or negative step adds
// nothing, yet the ripeness test still runs, because the total follows the current day length and
// may have dropped. With 23 of 24 seconds done, a step of 2 reaches 25 and Ripen sets it back to
// 24.
void PlantPot::OnClockAdvanced(const Environment::GameTimeAdvance& advance) {
    if (!CanCompleteProcess()) return;
    if (std::isfinite(advance.ProgressionSeconds) && advance.ProgressionSeconds > 0.0f) {
        growthElapsedTime_ += advance.ProgressionSeconds;
    }
    if (growthElapsedTime_ >= TotalDuration()) Ripen();
    RefreshVisuals();
}

// Pins the elapsed time to the total, which drops any overshoot and covers instant completion from
// an earlier time. Callers check CanCompleteProcess first and refresh the visuals afterwards.
void PlantPot::Ripen() {
    growthElapsedTime_ = TotalDuration();
    Audio::GameAudio::Play("plant_ready", GetTransform().Position(), 1.0f);
    isReadyToHarvest_ = true;
}

// Returns false without touching the pot when the step is unusable or nothing is growing, so the
// caller can tell that no time was applied. At 20 of 24 seconds a step of 10 stops at 24 and
// ripens the plant.
bool PlantPot::TryAdvanceProcess(float progressionSeconds) {
    if (!std::isfinite(progressionSeconds) || !(progressionSeconds > 0.0f) || !CanCompleteProcess()) return false;
    const float total = TotalDuration();
    growthElapsedTime_ = std::min(total, growthElapsedTime_ + progressionSeconds);
    if (growthElapsedTime_ >= total) Ripen();
    RefreshVisuals();
    return true;
}

bool PlantPot::TryCompleteProcess() {
    if (!CanCompleteProcess()) return false;
    Ripen();
    RefreshVisuals();
    return true;
}

// Clears the growth state and the stage visual together but neither refreshes nor saves; callers
// do what they need of that.
void PlantPot::Empty() {
    hasSoil_ = false;
    hasSeed_ = false;
    isReadyToHarvest_ = false;
    activeRecipe_ = nullptr;
    seedQuality_ = ItemQuality::Common;
    growthElapsedTime_ = 0.0f;
    if (Engine::GameObject* stage = currentStageVisual_.GetLive()) Engine::Destroy(*stage);
    currentStageVisual_ = nullptr;
    // Index -1 stands for no stage visual, matching what ResolveStageIndex gives for a bare pot,
    // so the next refresh has no stage to replace.
    currentStageIndex_ = -1;
}

// Leaves a bare pot whatever its InitialState. Construct has to come first, or a pot set to start
// ripe would be filled again.
void PlantPot::PrepareForPlacement() {
    Empty();
    RefreshVisuals();
}

void PlantPot::ApplyInitialState() {
    activeRecipe_ = Recipe.get();
    // Other initial states keep the flags as they are, and a pot without a recipe cannot start
    // ripe since it would have nothing to give.
    if (InitialState != PlantPotInitialState::ReadyToHarvest || activeRecipe_ == nullptr) return;
    hasSoil_ = true;
    hasSeed_ = true;
    isReadyToHarvest_ = true;
    growthElapsedTime_ = TotalDuration();
    seedQuality_ = ItemQuality::Common;
}

Infrastructure::Services::PlayerSaves::PlantPotSaveData PlantPot::CaptureSave(const std::string& objectId) const {
    Infrastructure::Services::PlayerSaves::PlantPotSaveData data;
    data.ObjectId = objectId;
    const PlantGrowthRecipeConfig* recipe = ActiveRecipe();
    // The grown plant's id stands in for the recipe and is what FindRecipeByGrownId looks up on
    // restore. A bare pot records its default recipe's id.
    data.GrownPlantItemId = recipe && recipe->GrownPlantItem ? recipe->GrownPlantItem->RuntimeId() : std::string();
    data.HasSoil = hasSoil_;
    data.HasSeed = hasSeed_;
    data.IsReadyToHarvest = isReadyToHarvest_;
    data.GrowthElapsedTime = growthElapsedTime_;
    data.SeedQuality = static_cast<int>(seedQuality_);
    return data;
}

// Null save data leaves the current state alone. The recipe has to be resolved before the elapsed
// time can be compared with its total.
void PlantPot::RestoreSave(const Infrastructure::Services::PlayerSaves::PlantPotSaveData* saveData) {
    if (saveData == nullptr) return;
    hasSoil_ = saveData->HasSoil;
    hasSeed_ = saveData->HasSeed;
    isReadyToHarvest_ = saveData->IsReadyToHarvest;
    seedQuality_ = static_cast<ItemQuality>(saveData->SeedQuality);
    // Non-finite or negative times never reach the growth.
    const float elapsed = saveData->GrowthElapsedTime;
    growthElapsedTime_ = std::isfinite(elapsed) && elapsed > 0.0f ? elapsed : 0.0f;
    activeRecipe_ = FindRecipeByGrownId(saveData->GrownPlantItemId.value_or(std::string()));
    if (activeRecipe_ != nullptr) {
        const float total = TotalDuration();
        // Catches growth that is already complete under the present recipe and day length: 30
        // saved seconds against a total of 24 become 24, and the pot is ripe if it has soil and
        // seed. A pot saved as ripe stays ripe even if the total has since grown.
        if (growthElapsedTime_ >= total) {
            growthElapsedTime_ = total;
            isReadyToHarvest_ = hasSoil_ && hasSeed_;
        }
    }
    RefreshVisuals();
}

// Maps growth to a template index, -1 meaning no visual. A ripe pot uses the last template even if
// the counts differ: with three stages and five templates it jumps from 1 during the third stage
// to 4. With fewer templates than stages, the clamp repeats the last one.
int PlantPot::ResolveStageIndex() const {
    const PlantGrowthRecipeConfig* recipe = ActiveRecipe();
    if (!hasSoil_ || !hasSeed_ || recipe == nullptr) return -1;
    const int templates = static_cast<int>(recipe->StageTemplates.size());
    if (isReadyToHarvest_) return templates - 1;
    if (templates == 0) return -1;
    return std::clamp(recipe->GetVisibleStageIndex(growthElapsedTime_, DayLength()), -1, templates - 1);
}

// Brings every visual in line with the state and can be called at any time, as objects are
// switched only on a difference. The seed is hidden once the plant is ripe.
void PlantPot::RefreshVisuals() {
    if (SoilVisual != nullptr && SoilVisual->ActiveSelf() != hasSoil_) SoilVisual->SetActive(hasSoil_);
    const bool seedShown = hasSeed_ && !isReadyToHarvest_;
    if (SeedVisual != nullptr && SeedVisual->ActiveSelf() != seedShown) SeedVisual->SetActive(seedShown);
    RefreshStageVisual();

    const float progress = GrowthProgress();
    if (PlantPotStatusView* view = statusView_.GetLive()) {
        const PlantGrowthRecipeConfig* recipe = ActiveRecipe();
        // Picks one of the recipe's items by member pointer and returns its icon, or an empty
        // sprite when the recipe or that item is missing.
        const auto icon = [recipe](const std::shared_ptr<const InventoryItemConfig> PlantGrowthRecipeConfig::*field) {
            return recipe && recipe->*field ? (recipe->*field)->Icon : PlantPotStatusView::SpritePtr();
        };
        view->Refresh(hasSoil_, hasSeed_, isReadyToHarvest_, progress, icon(&PlantGrowthRecipeConfig::SoilItem),
                      icon(&PlantGrowthRecipeConfig::SeedItem), icon(&PlantGrowthRecipeConfig::GrownPlantItem));
    } else if (statusSetUp_) {
        RefreshSimpleBar(progress);
    }
}

void PlantPot::RefreshStageVisual() {
    const int index = ResolveStageIndex();
    // Clock steps refresh often, so the copy is replaced only when the index changes.
    if (index == currentStageIndex_) return;
    // Stored before the template is looked up, so a stage without a template is not tried again on
    // each refresh.
    currentStageIndex_ = index;
    if (Engine::GameObject* old = currentStageVisual_.GetLive()) Engine::Destroy(*old);
    currentStageVisual_ = nullptr;
    const PlantGrowthRecipeConfig* recipe = ActiveRecipe();
    const Engine::Template* stage = recipe != nullptr ? recipe->GetStageTemplate(index) : nullptr;
    if (stage == nullptr || GetGameObject().GetScene() == nullptr) return;
    Engine::Transform& parent = StageParent != nullptr ? *StageParent : GetTransform();
    Engine::GameObject& copy = stage->Instantiate(*GetGameObject().GetScene(), &parent);
    // Clears the local transform so the plant sits exactly at its parent's origin; the quaternion
    // is the identity, with w first.
    copy.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    copy.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Pots inside the house keep their plants on the house's floor layer.
    const int layer = parent.GetGameObject().Layer();
    const std::string layerName = Engine::Layers::LayerToName(layer);
    // On other layers the copy keeps the layers its template gave it.
    if (layerName == GroundFloorLayer || layerName == UpperFloorLayer) {
        for (Engine::Renderer* renderer : copy.GetComponentsInChildren<Engine::Renderer>(true)) {
            renderer->GetGameObject().SetLayer(layer);
        }
    }
    currentStageVisual_ = &copy;
}

// When no size comes back, the width stays unset and RefreshSimpleBar measures the fill itself.
void PlantPot::SetUpSimpleBar() {
    if (const auto size = UI::WorldSpace::PinFillToLeftEdge(ProgressBack, ProgressFill)) {
        progressBarWidth_ = size->x;
        progressBarHeight_ = size->y;
    }
}

void PlantPot::RefreshSimpleBar(float progress) {
    // The full size must be measured before the fill is first resized below; a later reading would
    // take a shortened bar for the full one.
    if (progressBarWidth_ <= 0.0f && ProgressFill != nullptr) {
        const glm::vec2 size = ProgressFill->GetRectTransform().SizeDelta();
        progressBarWidth_ = std::abs(size.x);
        progressBarHeight_ = std::abs(size.y);
    }
    const auto show = [](Engine::UI::Image* image, bool shown) {
        if (image != nullptr && image->GetGameObject().ActiveSelf() != shown) image->GetGameObject().SetActive(shown);
    };
    // One hint at a time: the soil icon on a bare pot, the seed icon once soil is in, the bar
    // during growth, and none of them when ripe.
    show(SoilIcon, !hasSoil_);
    show(SeedIcon, hasSoil_ && !hasSeed_);
    const bool growing = hasSoil_ && hasSeed_ && !isReadyToHarvest_;
    show(ProgressBack, growing);
    show(ProgressFill, growing);
    if (ProgressFill != nullptr) {
        // Only the width follows progress: 0.25 on a bar 80 wide gives 20.
        ProgressFill->GetRectTransform().SetSizeDelta(
            {std::clamp(progress, 0.0f, 1.0f) * progressBarWidth_, progressBarHeight_});
    }
}

} // namespace Runtime::Plants::Growing
