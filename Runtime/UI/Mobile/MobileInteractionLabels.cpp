/*
 * Chooses a label by running the focused target through two ordered chains of type tests. Resolve
 * tries the item-use chain first, which can give up with null, and then the interaction chain,
 * which ends in a generic text. The first match wins in both, so the position of a rule is part of
 * its meaning. Nothing is stored between calls; door, pot and slot state is read anew each time.
 */
#include "Runtime/UI/Mobile/MobileInteractionLabels.h"

#include <typeinfo>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ItemType.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Engine/Scene/GameObject.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Enemy/Drops/CorpseAnimator.h"
#include "Runtime/GrassCutters/GrassCutterPlacementMarker.h"
#include "Runtime/Interactable/Base/IInteractable.h"
#include "Runtime/Interactable/Base/IItemUseTarget.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/Shop/MerchantComputerInteractable.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/ShovelMerchantInteractable.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaBook.h"

namespace Runtime::UI::Mobile {

namespace {

using Config::Inventory::Item::InventoryItemConfig;

// Some rules name one class exactly, others a class or any subclass of it.
template <class T, class Role>
bool IsExactly(const Role* role) {
    // The null test comes first because typeid on a dereferenced null pointer throws. typeid
    // compares the dynamic type, so an object of a class derived from T does not match and falls
    // through to later rules.
    return role != nullptr && typeid(*role) == typeid(T);
}

// Also matches classes derived from T, and gives null for a null role or another type, so the
// result serves as both test and pointer.
template <class T, class Role>
T* AsKind(Role* role) {
    return dynamic_cast<T*>(role);
}

// Null means that the selected item has no labelled use here, and tells Resolve to go on to the
// interaction label.
const char* ItemUseLabel(Player::Interactor& interactor, Interactable::Base::IItemUseTarget& useTarget) {
    Inventory::Inventory* inventory = interactor.Inventory();
    if (inventory == nullptr) return nullptr;
    Inventory::InventorySlot slot;
    if (!inventory->TryGetSelectedSlot(slot) || slot.IsEmpty()) return nullptr;
    // The target itself decides whether it takes this slot, so the rules below only choose words
    // for a use already accepted.
    if (!useTarget.CanUseItem(interactor, slot)) return nullptr;

    const InventoryItemConfig* item = slot.Stack().Item();
    // Item rules stand before target rules: an accelerator accepted by a plant pot reads
    // "Ускорить", where the pot rule further down would have said "Добавить почву".
    if (Config::Inventory::Item::IsExactly<Config::Inventory::Item::ProcessAcceleratorItemConfig>(item)) {
        return "Ускорить";
    }
    if (Config::Inventory::Item::IsExactly<Config::Inventory::Item::ShovelItemConfig>(item)) return "Выкопать";
    if (AsKind<Interactable::Target::PlantPlace::PlantPlace>(&useTarget) != nullptr) return "Посадить растение";
    if (IsExactly<Shop::PotPlacementMarker>(&useTarget)) return "Поставить горшок";
    if (IsExactly<GrassCutters::GrassCutterPlacementMarker>(&useTarget)) return "Поставить газонокосилку";
    if (AsKind<Plants::Growing::PlantPot>(&useTarget) != nullptr) {
        // Any accepted item that is not a seed, and was not caught by the rules above, gets the
        // soil text.
        return item != nullptr && item->ItemType == Config::Inventory::Item::ItemType::Seed ? "Посадить семена"
                                                                                           : "Добавить почву";
    }
    return nullptr;
}

// Never returns null: a missing or unmatched interactable gets the generic text, so the caller can
// build a string from the result directly.
const char* InteractLabel(Interactable::Base::IInteractable* interactable) {
    constexpr const char* Generic = "Взаимодействовать";
    if (interactable == nullptr) return Generic;
    if (IsExactly<Doors::Door>(interactable)) {
        // The exact type is already established, so a static_cast is enough to reach IsOpen.
        return static_cast<Doors::Door*>(interactable)->IsOpen() ? "Закрыть дверь" : "Открыть дверь";
    }
    if (IsExactly<Doors::SimpleDoor>(interactable)) {
        return static_cast<Doors::SimpleDoor*>(interactable)->IsOpen() ? "Закрыть дверь" : "Открыть дверь";
    }
    if (AsKind<Interactable::Readable::ReadableNote>(interactable) != nullptr) return "Прочитать";
    if (auto* pot = AsKind<Plants::Growing::PlantPot>(interactable)) {
        // A pot has three outcomes: not ready gives the generic text, ready and allowed offers the
        // plant, ready but not allowed tells the player to read the note first.
        if (!pot->IsReadyToHarvest()) return Generic;
        return pot->IsHarvestAllowed() ? "Забрать растение" : "Сначала прочитай записку";
    }
    if (auto* item = AsKind<Interactable::Items::WorldItem>(interactable)) {
        // Corpses are world items too; the animator component on the same object is what tells
        // remains from an ordinary pickup.
        return item->GetGameObject().GetComponent<Enemy::Drops::CorpseAnimator>() != nullptr ? "Забрать останки"
                                                                                               : "Подобрать";
    }
    if (IsExactly<Shop::MerchantComputerInteractable>(interactable)) return "Открыть магазин";
    if (AsKind<Bioroot::BioRootProcessor>(interactable) != nullptr) return "Открыть Биокорень";
    if (AsKind<Bioroot::BioRootOutputStorage>(interactable) != nullptr) return "Забрать результат";
    if (IsExactly<Shop::ShovelMerchantInteractable>(interactable)) return "Торговать";
    if (IsExactly<SeedBreeding::SeedBreedingWorkbench>(interactable)) return "Открыть селекцию";
    if (IsExactly<ZombieEncyclopedia::ZombieEncyclopediaBook>(interactable)) return "Открыть энциклопедию";
    return Generic;
}

} // namespace

std::string MobileInteractionLabels::Resolve(Player::Interactor* interactor,
                                             const Player::Interactor::WorldInteractionTarget& target) {
    if (interactor != nullptr) {
        if (Interactable::Base::IItemUseTarget* useTarget = target.ItemUseTarget()) {
            // The null test must precede the return, since a std::string cannot be built from a
            // null pointer. A refused item use on a door therefore still yields the door's open or
            // close text.
            if (const char* label = ItemUseLabel(*interactor, *useTarget)) return label;
        }
    }
    return InteractLabel(target.Interactable());
}

} // namespace Runtime::UI::Mobile
