/*
 * Tests the item details panel over a player inventory, with the game's own translation catalogue
 * loaded from disk. The fixture builds the panel on an inactive object, fills its fields and
 * constructs it; opening then activates it and runs a frame. Tests change slots, products or the
 * wallet and read the labels, translating their text into Russian or English at the moment of the
 * check. Localization is static and holds pointers to fixture members, so teardown detaches it
 * before those members are destroyed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Config/Shop/MerchantProductConfig.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Resources/MemoryResources.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Inventory/GardenItemDetails.h"
#include "InventoryUiFixture.h"

namespace {

using namespace InventoryUiTesting;
using Runtime::Inventory::ItemStack;
using Runtime::Localization::GameLocalization;
using Runtime::UI::Inventory::GardenItemDetails;

// The path is relative to the test data folder set at build time. A file that cannot be opened
// gives an empty string rather than an error, and it would then show up as missing translations.
std::string ReadCatalogue() {
    std::ifstream file(std::string(GARDEN_TEST_DATA_DIR) + "/../Content/Resources/Localization/GameText.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A details panel with every label, over the player's inventory, with the game's
// catalogue of translations; each case reads the panel in Russian and in English.
class GardenItemDetailsTest : public InventoryUiFixture {
public:
    void SetUp() override {
        // The base goes first because it provides the canvas and the player inventory used below.
        InventoryUiFixture::SetUp();
        // The catalogue has to be in the resources before Configure receives them.
        resources.AddText(GameLocalization::CatalogResource, ReadCatalogue());
        Engine::ApplicationOptions options;
        options.SystemLanguage = "ru";
        options.DataFolder = "/tmp";
        application = std::make_unique<Engine::Application>(fileSystem, options);
        // Clears what an earlier test may have left in the static state before the new sources are
        // connected.
        GameLocalization::Reset();
        GameLocalization::Configure({&resources, &settings, application.get()});

        Engine::GameObject& root = Engine::UI::UiFactory::CreateUiObject("Details", *canvas);
        // Switched off before the component is added, so the panel's fields can be filled while it
        // is inactive. Open turns it on.
        root.SetActive(false);
        details = &root.AddComponent<GardenItemDetails>();
        const auto label = [&root](const char* name) {
            return &Engine::UI::UiFactory::CreateUiObject(name, root).AddComponent<Engine::UI::TextLabel>();
        };
        details->Icon = &Engine::UI::UiFactory::CreateUiObject("Icon", root).AddComponent<Engine::UI::Image>();
        details->Title = label("Title");
        details->Description = label("Description");
        details->Quality = label("Quality");
        details->Price = label("Price");
        details->Balance = label("Balance");
        details->StatsRoot = &Engine::UI::UiFactory::CreateUiObject("Stats", root);
        // A value label and a fill image share an index, so the two arrays must be filled in step.
        for (std::size_t i = 0; i < 4; ++i) {
            details->StatValues[i] = label("Value");
            details->StatFills[i] = &Engine::UI::UiFactory::CreateUiObject("Fill", root).AddComponent<Engine::UI::Image>();
        }
        details->Construct(*player, &qualities, &wallet);
    }
    void TearDown() override {
        GameLocalization::Reset();
        // Replaces the pointers to resources, settings and application with empty ones while those
        // members still exist.
        GameLocalization::Configure({});
        InventoryUiFixture::TearDown();
    }

    static std::shared_ptr<Config::Shop::MerchantProductConfig> Product(const Items::InventoryItemConfig* item,
                                                                        bool canBuy, int buy, bool canSell, int sell) {
        auto product = std::make_shared<Config::Shop::MerchantProductConfig>();
        // An aliasing pointer with an empty owner: it points at the item but never deletes it. The
        // item must outlive the product, which holds here because the fixture or the test keeps
        // it.
        product->Item = std::shared_ptr<const Items::InventoryItemConfig>(std::shared_ptr<void>(), item);
        product->CanBuy = canBuy;
        product->BuyPrice = buy;
        product->CanSell = canSell;
        product->SellPrice = sell;
        return product;
    }
    // What a label shows in a language.
    static std::string Shown(const Engine::UI::TextLabel* label, const char* language) {
        GameLocalization::SetPreviewLanguage(language);
        return GameLocalization::Translate(label->Text());
    }
    void Open() {
        details->GetGameObject().SetActive(true);
        Frame();
    }

    Engine::LocalFileSystem fileSystem;
    Engine::MemoryResources resources;
    Engine::MemoryStoredSettings settings;
    // Created from fileSystem, which is declared above it and so is destroyed after it.
    std::unique_ptr<Engine::Application> application;
    Runtime::Shop::WalletService wallet;
    GardenItemDetails* details = nullptr;
};

TEST_F(GardenItemDetailsTest, OpeningSelectsTheFirstFilledSlotAndDescribesIt) {
    // The slots before it are empty, so selecting slot 3 shows that opening searches for the first
    // filled one.
    ASSERT_TRUE(player->TryAddStackToSlot(3, ItemStack(soil.get(), 4)));
    details->Products = {Product(soil.get(), true, 5, false, 0)};
    wallet.SetBalance(120);
    Open();
    EXPECT_EQ(details->SelectedSlot(), 3);
    EXPECT_EQ(details->Title->Text(), "fertile_soil");
    EXPECT_EQ(Shown(details->Price, "ru"), "Покупка: 5");
    EXPECT_EQ(Shown(details->Price, "en"), "Buy: 5");
    EXPECT_EQ(Shown(details->Description, "ru"),
              "Наполни почвой пустой горшок, затем посади семя. Нужна для выращивания растений.");
    // Checks that the Russian wording is gone and does not fix the English text, so the catalogue
    // can be reworded.
    EXPECT_EQ(Shown(details->Description, "en").find("Наполни"), std::string::npos);
    EXPECT_EQ(Shown(details->Quality, "ru"), "В ячейке: до 20");
    EXPECT_EQ(Shown(details->Quality, "en"), "Per slot: up to 20");
    EXPECT_FALSE(details->StatsRoot->ActiveSelf());
    EXPECT_EQ(details->Balance->Text(), "120");
    // The balance label follows the wallet at once, with neither a refresh nor a frame: 120 + 30 =
    // 150.
    wallet.Add(30);
    EXPECT_EQ(details->Balance->Text(), "150");
}

TEST_F(GardenItemDetailsTest, PricesFollowTheFirstProductOfTheItem) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Config::Shop::MerchantProductConfig>> products;
        std::string ru;
        std::string en;
    };
    // The sell part carries its own two leading spaces, so they remain when it stands alone. An
    // item with no product reads as not for sale, while a product that allows neither trade gives
    // an empty text. In the last case the seed's product is passed over and the first soil product
    // wins, so the later price of 7 and its sale never appear.
    const std::vector<Case> cases{
        {"no product", {}, "Нет в продаже", "Not for sale"},
        {"buy only", {Product(soil.get(), true, 5, false, 3)}, "Покупка: 5", "Buy: 5"},
        {"sell only", {Product(soil.get(), false, 5, true, 3)}, "  Продажа: 3", "  Sell: 3"},
        {"both", {Product(soil.get(), true, 5, true, 3)}, "Покупка: 5  Продажа: 3", "Buy: 5  Sell: 3"},
        {"neither", {Product(soil.get(), false, 5, false, 3)}, "", ""},
        {"the first of two", {Product(seed.get(), true, 9, true, 9), Product(soil.get(), true, 5, false, 0),
                              Product(soil.get(), true, 7, true, 7)}, "Покупка: 5", "Buy: 5"},
    };
    ASSERT_TRUE(player->TryAddStackToSlot(0, ItemStack(soil.get(), 1)));
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        details->Products.assign(c.products.begin(), c.products.end());
        // The product list is swapped behind the panel's back, so the texts are rebuilt by hand.
        details->Refresh();
        EXPECT_EQ(Shown(details->Price, "ru"), c.ru);
        EXPECT_EQ(Shown(details->Price, "en"), c.en);
    }
}

TEST_F(GardenItemDetailsTest, DescriptionsGoByIdThenByType) {
    const auto mutation = Item("odd_gene", Items::ItemType::MutationMaterial, 5);
    const auto quest = Item("letter", Items::ItemType::Quest, 1);
    const auto tool = Item("rake", Items::ItemType::Tool, 1);
    // Quest and tool items have no wording of their own and share this general text.
    const std::string resource =
        "Материал для развития сада. Перенеси в быстрый доступ и используй на подходящем объекте.";
    struct Case {
        const Items::InventoryItemConfig* item;
        std::string ru;
        std::string quality;
    };
    // The shovel's expected text comes from Describe itself, so its row checks that the panel
    // shows that text, and the prefix check below pins the wording. The made-up id odd_gene can
    // match by type alone. A stack limit of 1 gives the single-slot phrase and 5 gives "up to 5",
    // while the seed shows a quality instead of a limit.
    const std::vector<Case> cases{
        {shovel.get(), GardenItemDetails::Describe(shovel.get()), "Занимает одну ячейку"},
        {quest.get(), resource, "Занимает одну ячейку"},
        {tool.get(), resource, "Занимает одну ячейку"},
        {mutation.get(),
         "Генетический материал. Помести в слот донора B Скрещивателя вместе с совместимым семенем.",
         "В ячейке: до 5"},
        {seed.get(), "Посади в горшок с почвой, чтобы вырастить растение.", "Обычное"},
    };
    // A reverse search from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(GardenItemDetails::Describe(shovel.get()).rfind("Выбери лопату в быстром доступе", 0), 0u);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->Id);
        // Emptied between cases, so slot 5 can take the next item whatever its type.
        player->Clear();
        ASSERT_TRUE(player->TryAddStackToSlot(5, ItemStack(c.item, 1)));
        details->Select(5);
        EXPECT_EQ(Shown(details->Description, "ru"), c.ru);
        EXPECT_EQ(Shown(details->Quality, "ru"), c.quality);
        const std::string en = Shown(details->Description, "en") + Shown(details->Quality, "en");
        // In UTF-8 the Cyrillic letters from А to п start with the byte D0, so one search over
        // both joined texts covers them.
        EXPECT_EQ(en.find("\xD0"), std::string::npos) << en; // no Cyrillic left
    }
}

TEST_F(GardenItemDetailsTest, NothingSelectedAsksToPickAndAChangedSlotRefreshes) {
    Open();
    // Minus one stands for no selection, as the inventory is still empty when the panel opens.
    EXPECT_EQ(details->SelectedSlot(), -1);
    EXPECT_EQ(Shown(details->Title, "en"), "PICK AN ITEM");
    EXPECT_FALSE(details->Icon->Enabled());
    // With nothing selected, the first slot that changes becomes the selection.
    ASSERT_TRUE(player->TryAddStackToSlot(6, ItemStack(soil.get(), 2)));
    // No frame runs between the change and this check, so the panel reacts to the inventory's
    // change directly.
    EXPECT_EQ(details->SelectedSlot(), 6);
    EXPECT_EQ(details->Title->Text(), "fertile_soil");
    // Takes out both units, which empties the slot, and the title returns to the prompt.
    ASSERT_TRUE(player->TryRemoveFromSlot(6, 2));
    EXPECT_EQ(Shown(details->Title, "ru"), "ВЫБЕРИ ПРЕДМЕТ");
    // Closed and reopened, an emptied selection moves to the first filled slot.
    details->GetGameObject().SetActive(false);
    // Added while the panel is closed, so the new selection comes from reopening and not from the
    // change itself.
    ASSERT_TRUE(player->TryAddStackToSlot(9, ItemStack(seed.get(), 1)));
    Open();
    EXPECT_EQ(details->SelectedSlot(), 9);
}

} // namespace
