/*
 * Shows one inventory slot in a details panel and keeps it current while the component is enabled.
 * Everything hangs on the selected slot index: selecting a slot or a change in the inventory leads
 * to a refresh, which reads the slot anew and fills the labels from the item's config, the product
 * list and the quality tiers. The balance runs on its own path, driven by the wallet's event. The
 * inventory must be supplied before anything is shown, and the subscriptions last from enabling to
 * disabling.
 */
#include "Runtime/UI/Inventory/GardenItemDetails.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Inventory/ItemQualityDisplay.h"

namespace Runtime::UI::Inventory {

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemType;

constexpr const char* NothingTitle = "ВЫБЕРИ ПРЕДМЕТ";
constexpr const char* NothingDescription =
    "Нажми на предмет, чтобы узнать его свойства. Перетащи его в быстрый доступ для использования.";

// Hints for particular items, looked up before the hint by type. The map is built on the first
// call and lives until the program ends, so returning a reference is fine.
const std::map<std::string, std::string, std::less<>>& DescriptionsById() {
    static const std::map<std::string, std::string, std::less<>> texts{
        {"garden_shovel", "Выбери лопату в быстром доступе и нажми на растение или на кнопку «Выкопать» при наведении. "
                          "На ПК — ЛКМ. Растение исчезнет навсегда, без возврата ресурсов. Лопата не расходуется."},
        {"fertile_soil", "Наполни почвой пустой горшок, затем посади семя. Нужна для выращивания растений."},
        {"laboratory_pot", "Поставь горшок в инкубатор. Добавь почву и семя, чтобы вырастить растение."},
        {"grass_cutter", "Поставь в начало линии. Остановит прорвавшихся зомби на этой линии."},
        {"bio_catalyst", "Ускоряет переработку останков. Положи в слот ускорителя Биокорня и примени."},
        {"frost_gene_culture",
         "Морозный ген для Скрещивателя. Соедини с семенем горохострела, чтобы получить ледяное растение."},
    };
    return texts;
}

std::string DescriptionByType(ItemType type) {
    switch (type) {
    case ItemType::Plant: return "Поставь на грядку, чтобы защитить свою линию от зомби.";
    case ItemType::Corpse: return "Продай торговцу или переработай в Биокорне: получишь материалы для сада.";
    case ItemType::Seed: return "Посади в горшок с почвой, чтобы вырастить растение.";
    case ItemType::GrowthBooster: return "Примени к растущему растению, чтобы ускорить его рост.";
    case ItemType::MutationMaterial:
        return "Генетический материал. Помести в слот донора B Скрещивателя вместе с совместимым семенем.";
    case ItemType::Resource:
    // Resource shares the default branch, so a type without a case of its own also gets this
    // general hint.
    default: return "Материал для развития сада. Перенеси в быстрый доступ и используй на подходящем объекте.";
    }
}

void SetText(Engine::UI::TextLabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

} // namespace

// Wiring and enabling may come in either order. If OnEnable ran first it found no inventory and
// returned, so an already active panel has to be started from here; otherwise the later OnEnable
// does it.
void GardenItemDetails::Construct(::Runtime::Inventory::Inventory& inventory,
                                  ::Runtime::Inventory::ItemQualityService* qualities,
                                  ::Runtime::Shop::WalletService* wallet) {
    inventory_ = &inventory;
    qualities_ = qualities;
    wallet_ = wallet;
    if (IsActiveAndEnabled()) Enable();
}

void GardenItemDetails::OnEnable() { Enable(); }

// Subscribes, settles on a slot and draws at once, because the events report only later changes
// and anything that happened while the panel was disabled was missed.
void GardenItemDetails::Enable() {
    if (!inventory_) return;
    slotChanged_ = inventory_->OnSlotChanged.Add([this](int index, const ::Runtime::Inventory::InventorySlot&) {
        OnSlotChanged(index);
    });
    balanceChanged_ = wallet_ ? wallet_->BalanceChanged.Add([this](int) { ShowBalance(); }) : Engine::Subscription();
    ::Runtime::Inventory::InventorySlot current;
    // A slot chosen earlier is kept if it can still be read; otherwise the first readable one is
    // taken. With slots 0 and 1 empty and an item in slot 2, a panel whose old slot is now empty
    // opens on 2. If nothing is found, slot_ stays -1 and the panel shows its prompt.
    if (slot_ < 0 || !inventory_->TryGetSlot(slot_, current)) {
        slot_ = -1;
        for (int i = 0; i < inventory_->SlotsLength(); ++i) {
            if (inventory_->TryGetSlot(i, current)) {
                slot_ = i;
                break;
            }
        }
    }
    Refresh();
    ShowBalance();
}

void GardenItemDetails::OnDisable() {
    slotChanged_.Reset();
    balanceChanged_.Reset();
}

void GardenItemDetails::ShowBalance() {
    if (Balance && wallet_) Balance->SetText(std::to_string(wallet_->Balance()));
}

// Changes to other slots are ignored while a slot is selected. With no selection (-1), the first
// slot that changes becomes the selected one, so an item arriving in an empty inventory appears
// without a click. A selected slot that empties keeps its index, so an item put there later shows
// up again.
void GardenItemDetails::OnSlotChanged(int index) {
    if (index != slot_ && slot_ >= 0) return;
    slot_ = index;
    Refresh();
}

// The index is not checked here: Refresh treats a negative or unreadable slot as nothing selected.
// After Select(-1) the next slot change picks the selection, as OnSlotChanged explains.
void GardenItemDetails::Select(int index) {
    slot_ = index;
    Refresh();
}

// Clears what depends on the item but leaves the balance, which does not depend on the selection.
void GardenItemDetails::ShowNothing() {
    if (Icon) Icon->SetEnabled(false);
    SetText(Title, NothingTitle);
    SetText(Description, NothingDescription);
    SetText(Price, "");
    SetText(Quality, "");
    if (StatsRoot) StatsRoot->SetActive(false);
}

void GardenItemDetails::Refresh() {
    if (!inventory_) return;
    ::Runtime::Inventory::InventorySlot slot;
    if (slot_ < 0 || !inventory_->TryGetSlot(slot_, slot)) {
        ShowNothing();
        return;
    }
    // Used below without a null check, so this relies on TryGetSlot succeeding only for slots that
    // hold an item.
    const InventoryItemConfig* item = slot.Stack().Item();
    if (Icon) {
        Icon->SetSprite(item->Icon);
        // An item without an icon hides the image; the next item that has one must switch it back
        // on, hence the call in both cases.
        Icon->SetEnabled(item->Icon != nullptr);
    }
    SetText(Title, item->RuntimeDisplayName());
    SetText(Price, PriceText(item));
    const bool withStats = false;
    SetText(Description, Describe(item));
    Layout(withStats);
    SetText(Quality, QualityText(slot.Stack()));
    if (StatsRoot) StatsRoot->SetActive(withStats);
}

std::string GardenItemDetails::PriceText(const InventoryItemConfig* item) const {
    // Matches by config address, not by id, so the product must point to the same config object as
    // the stack. Null entries are skipped and the first match wins.
    const auto found = std::find_if(Products.begin(), Products.end(),
                                    [item](const auto& product) { return product && product->ItemPtr() == item; });
    if (found == Products.end()) return "Нет в продаже";
    const auto& product = **found;
    std::string text;
    // A product with both flags, costing 50 and selling at 20, reads "Покупка: 50  Продажа: 20".
    // One with neither flag gives an empty text, unlike an item missing from the list, which is
    // reported as not for sale.
    if (product.CanBuy) text += Localization::TextFormat::Of("Покупка: {0}", product.BuyPrice);
    if (product.CanSell) text += Localization::TextFormat::Of("  Продажа: {0}", product.SellPrice);
    return text;
}

std::string GardenItemDetails::QualityText(const ::Runtime::Inventory::ItemStack& stack) const {
    const InventoryItemConfig* item = stack.Item();
    // Quality takes precedence over stacking: an item that supports quality shows its tier name,
    // or nothing if no tier is found, and does not fall through to the stacking text.
    if (::Runtime::Inventory::SupportsQuality(item)) {
        const auto* tier = ItemQualityDisplay::TryGetTier(qualities_, stack.Quality());
        return tier ? tier->DisplayName : std::string();
    }
    if (item->Stackable) return Localization::TextFormat::Of("В ячейке: до {0}", item->MaxStack);
    return "Занимает одну ячейку";
}

void GardenItemDetails::Layout(bool withStats) {
    if (!Description) return;
    auto* description = Description->GetComponent<Engine::UI::RectTransform>();
    if (!description) return;
    // The size must be set before the quality label is placed, since the label's position reads
    // the description's height back.
    description->SetSizeDelta(
        {DescriptionWidth, withStats ? DescriptionHeightWithStats : DescriptionHeightWithoutStats});
    if (!Quality) return;
    auto* quality = Quality->GetComponent<Engine::UI::RectTransform>();
    if (!quality) return;
    const glm::vec2 anchored = description->AnchoredPosition();
    const float y = withStats ? anchored.y + quality->GetRect().Height + 6.0f
                              : anchored.y - (description->GetRect().Height + 17.0f);
    quality->SetAnchoredPosition({anchored.x, y});
}

std::string GardenItemDetails::Describe(const InventoryItemConfig* item) {
    if (!item) return std::string();
    const auto& byId = DescriptionsById();
    // An entry for the id overrides the hint for the type, so one item can have its own wording
    // while the rest of its type shares a text.
    if (const auto hit = byId.find(item->Id); hit != byId.end()) return hit->second;
    return DescriptionByType(item->ItemType);
}

} // namespace Runtime::UI::Inventory
