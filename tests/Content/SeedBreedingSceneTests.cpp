/*
 * Runs the breeding window, its workbench and the plant inspection card in a loaded Gameplay scene
 * and reads the results back from their labels, buttons and indices. The fixture builds a fresh
 * host for a test, waits out the save restore, enters play, empties the inventory and unlocks
 * breeding. A breeding test then puts items in chosen inventory slots, shows the window on the
 * workbench, and calls the window's methods directly instead of sending clicks. Time moves only
 * through host steps or clock skips, so the counts of frames and redraws can be compared with
 * exact figures. Teardown puts the static engine state back, since it outlives the host.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Content/GameContent.h"
#include "Engine/DI/Container.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/PlantInspection/PlantInspectionView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSelection.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSlotView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInventoryItemView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogItemView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogStatView.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/EnterGameplay.h"
#include "Support/TestBackends.h"
#include "Support/WaitForSaveRestore.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Runtime::SeedBreeding::SeedBreedingProcessPhase;
using Runtime::SeedBreeding::SeedBreedingWorkbench;
using Runtime::UI::SeedBreeding::SeedBreedingInputType;
using Runtime::UI::SeedBreeding::SeedBreedingWindow;

// The real Gameplay scene, past the main menu, with the breeding window bound to the
// greenhouse workbench.
class SeedBreedingSceneTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's saves. Tests
    // within one process share the path, which is why TearDown deletes the directory.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("garden-breeding-" + std::to_string(getpid()));
    // Owns the scene and its container. The raw pointers below are borrowed from them and dangle
    // once the host is reset in TearDown.
    std::unique_ptr<Engine::Host> host;

    SeedBreedingWindow* window = nullptr;
    SeedBreedingWorkbench* workbench = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::SeedBreeding::SeedBreedingService* service = nullptr;
    Runtime::Environment::GameClock* clock = nullptr;
    Runtime::UI::Inventory::InventoryDragService* drag = nullptr;
    Engine::DI::Container* container = nullptr;
    // The policy's state as the new game left it, taken before SetUp unlocks breeding. By the time
    // a test body runs, the policy itself can no longer tell.
    bool lockedAtStart = false;

    void SetUp() override {
        // Load hooks and render settings are static, so whatever an earlier test left is dropped
        // before the new host is built. Content is registered on the host next, then the hooks
        // run, and the scene loads last.
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        host->Scenes().LoadScene("Gameplay");
        // The restore has to be finished before the inventory is cleared further down, so that the
        // clearing has the last word on what the slots hold.
        TestSupport::WaitForSaveRestore(*host);
        Engine::Scene& scene = *host->Scenes().ActiveScene();
        TestSupport::EnterGameplay(scene);
        // The first day's tutorial holds the clock, and a cross could not count down under it.
        TestSupport::SetTutorialAside(scene);
        host->Step(1.0f / 60.0f);
        container = scene.Container();
        window = scene.FindFirst<SeedBreedingWindow>(true);
        workbench = scene.FindFirst<SeedBreedingWorkbench>(true);
        inventory = &container->Resolve<Runtime::Inventory::Inventory>();
        service = &container->Resolve<Runtime::SeedBreeding::SeedBreedingService>();
        // The container binds the interface, but the tests also need ToGameHours from the concrete
        // clock. The cast gives null if the container holds some other implementation.
        clock = dynamic_cast<Runtime::Environment::GameClock*>(&container->Resolve<Runtime::Environment::IGameClock>());
        drag = &container->Resolve<Runtime::UI::Inventory::InventoryDragService>();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(workbench, nullptr);
        // Leaves the slots empty, so a test that fills slot 8 first can expect slot 8 in the
        // window's first cell.
        inventory->Clear();
        // Breeding is locked until day two's cross step; these cases play past it.
        auto& access = container->Resolve<Runtime::SeedBreeding::ISeedBreedingAccessPolicy>();
        // Must be read before the next line changes it.
        lockedAtStart = !access.IsUnlocked();
        access.SetUnlocked(true);
    }
    // Runs even when an assertion in SetUp failed, so it cannot count on the pointers being set.
    // The host goes before its data directory is removed, because it was built on that directory,
    // and the static time scale is put back for whichever test comes next.
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        host.reset();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        std::filesystem::remove_all(data);
    }

    // Takes a resource path such as "Items/Seeds/PeaShooterSeed", whereas Known takes a catalogue
    // id such as "frost_gene_culture". Both return borrowed pointers that the caller must not
    // delete.
    const InventoryItemConfig* Item(const std::string& name) {
        return host->Get<Engine::IResources>().Load<InventoryItemConfig>(name).get();
    }
    const InventoryItemConfig* Known(const std::string& id) { return service->Catalog().FindKnownItem(id); }
    // A label that was not bound reads as "(none)", so the comparison fails with a readable
    // message instead of crashing on null.
    std::string Text(const Engine::UI::TextLabel* label) const { return label != nullptr ? label->Text() : "(none)"; }
};

// Reads the lock state saved by SetUp, then opens and closes the window to see that the control
// lock is taken with the opening and given back with the closing.
TEST_F(SeedBreedingSceneTest, BreedingStartsLockedAndOnceOpenTheWorkbenchOpensTheWindow) {
    EXPECT_TRUE(lockedAtStart) << "a new game keeps the workbench for day two";
    window->Show(*workbench);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->BoundWorkbench(), workbench);
    EXPECT_TRUE(window->Scopes().HoldsControlLock());
    EXPECT_TRUE(window->Scopes().HoldsCursor());
    // The inventory is empty here, so the pea seed counts as discovered without the player holding
    // one.
    EXPECT_TRUE(service->IsSeedDiscovered(Item("Items/Seeds/PeaShooterSeed")));
    window->CloseToGame();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->Scopes().HoldsControlLock());
}

// Slots open in order. Card 1 offers its price while card 2 stays disabled, and buying slot 1 is
// what moves the offer on to card 2.
TEST_F(SeedBreedingSceneTest, CardsShowEachSlotsStateAndOnlyTheNextLockedSlotCanBeBought) {
    window->Show(*workbench);
    // Held by reference, so the reads after the purchase see the redrawn cards and not a copy from
    // before it.
    const auto& cards = window->ProcessCards;
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(Text(cards[0].Title), "Свободный слот");
    EXPECT_EQ(Text(cards[0].Status), "Выберите материалы");
    EXPECT_EQ(Text(cards[0].ActionText), "Выбрать");
    EXPECT_EQ(Text(cards[1].Title), "Слот закрыт");
    EXPECT_EQ(Text(cards[1].ActionText), "Открыть  400");
    EXPECT_TRUE(cards[1].Action->IsInteractable());
    EXPECT_FALSE(cards[2].Action->IsInteractable());
    EXPECT_EQ(Text(window->SelectedSlotLabel), "СЛОТ 1");

    auto& wallet = container->Resolve<Runtime::Shop::WalletService>();
    // One coin short of the price of 400. The refusal has to leave the slot count at 1 as well as
    // show the message.
    wallet.SetBalance(399);
    window->ActOnProcess(1);
    EXPECT_EQ(Text(window->FeedbackText), "Недостаточно монет или предыдущий слот ещё закрыт.");
    EXPECT_EQ(workbench->UnlockedSlots(), 1);
    // Exactly the price, which must be enough: 400 - 400 leaves 0 in the wallet and "0" on its
    // label.
    wallet.SetBalance(400);
    window->ActOnProcess(1);
    EXPECT_EQ(workbench->UnlockedSlots(), 2);
    EXPECT_EQ(wallet.Balance(), 0);
    EXPECT_EQ(Text(cards[1].Title), "Свободный слот");
    EXPECT_EQ(Text(cards[2].ActionText), "Открыть  1000");
    EXPECT_EQ(Text(window->WalletLabel), "0");
}

// Follows three stacks through the two ways of assigning, tap and drag, and through the refusals
// between them.
TEST_F(SeedBreedingSceneTest, InputsReserveTheirItemsAndPredictTheCross) {
    const auto* pea = Item("Items/Seeds/PeaShooterSeed");
    const auto* melon = Item("Items/Seeds/WatermelonSeed");
    const auto* enhancer = Item("Items/Boosters/GeneEnhancer");
    // Amounts differ on purpose. The single pea seed in slot 8 is used up by one reservation,
    // while the stacks of 3 and 2 have some to spare.
    inventory->RestoreSlot(8, pea, 1, ItemQuality::Common);
    inventory->RestoreSlot(9, melon, 3, ItemQuality::Rare);
    inventory->RestoreSlot(10, enhancer, 2, ItemQuality::Common);
    window->Show(*workbench);
    EXPECT_EQ(Text(window->PredictionNameText), "ВЫБЕРИТЕ ДОНОР A И ДОНОР B");
    EXPECT_EQ(Text(window->PredictionDescriptionText),
              "Донор A должен быть семенем. Донор B принимает генетическую культуру.");
    EXPECT_FALSE(window->StartButton->IsInteractable());

    // A tap on the cell, then on donor A.
    auto* cell = window->InventoryViews[0];
    // The list skips empty slots, so cell 0 shows slot 8, the first one filled, and cell 2 shows
    // slot 10.
    ASSERT_EQ(cell->InventorySlotIndex(), 8);
    // The tap leaves the item waiting in the drag service, and AssignDraggedItem takes it from
    // there. Once assigned, the service must be free again, or the next transfer would start with
    // an old item.
    cell->SelectForTransfer();
    EXPECT_TRUE(drag->IsTapSelection());
    window->AssignDraggedItem(SeedBreedingInputType::BaseSeed);
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(window->InputSelection().BaseSeedSlotIndex(), 8);
    // Free amount over total: one seed less one reserved gives 0 of 1. The stack stays in the
    // inventory until breeding starts, so the total does not drop.
    EXPECT_EQ(Text(cell->AmountText), "0/1");
    EXPECT_EQ(Text(cell->ReservedText), "ДОНОР A");
    EXPECT_FALSE(cell->Button->IsInteractable()) << "a single seed used as donor A cannot be taken again";

    // A seed refused as donor B; a second input on the melon stack.
    window->AssignInput(SeedBreedingInputType::GeneticMaterial, 9);
    EXPECT_EQ(Text(window->FeedbackText), "Этот предмет не подходит для выбранного слота.");
    // Offers slot 9 as donor A while slot 8 holds that place, then offers the pea seed as the
    // reagent. A seed is no reagent either, so the same refusal appears.
    window->AssignInput(SeedBreedingInputType::BaseSeed, 9);
    window->AssignInput(SeedBreedingInputType::Enhancer, 8);
    EXPECT_EQ(Text(window->FeedbackText), "Этот предмет не подходит для выбранного слота.");

    // A drag of the enhancer onto the reagent: the chances show, the pair has no recipe.
    auto* enhancerCell = window->InventoryViews[2];
    ASSERT_EQ(enhancerCell->InventorySlotIndex(), 10);
    // The drop event below carries no item of its own, so the slot can learn what was dropped only
    // from the transfer begun here.
    enhancerCell->BeginTransfer(false);
    Engine::UI::PointerEventData drop(nullptr);
    window->EnhancerSlot->OnDrop(drop);
    EXPECT_EQ(window->InputSelection().EnhancerSlotIndex(), 10);
    EXPECT_EQ(Text(enhancerCell->ReservedText), "РЕАГЕНТ");
    EXPECT_EQ(Text(window->FeedbackText), "");
}

// Works from the number of cells the window has instead of a fixed figure, so the layout can
// change without breaking the test.
TEST_F(SeedBreedingSceneTest, TheInventoryListPagesByItsCellsAndPullsBackWhenItShrinks) {
    const auto* pea = Item("Items/Seeds/PeaShooterSeed");
    const int cells = static_cast<int>(window->InventoryViews.size());
    ASSERT_GT(cells, 0);
    // Two full pages and one slot over, which makes three pages. With 10 cells that is 21 slots,
    // split 10, 10 and 1.
    const int listed = 2 * cells + 1;
    ASSERT_GE(inventory->SlotsLength(), listed);
    // The same seed in separate slots. The list goes by slot and does not merge equal items,
    // otherwise it would fill a single cell.
    for (int i = 0; i < listed; ++i) inventory->RestoreSlot(i, pea, 1, ItemQuality::Common);
    window->Show(*workbench);
    const auto page = [&](int shown, int pages) { return std::to_string(shown) + " / " + std::to_string(pages); };
    // The inventory slot behind each cell in order, with -1 for a cell that shows nothing.
    const auto boundSlots = [&] {
        std::vector<int> slots;
        for (auto* cell : window->InventoryViews) slots.push_back(cell->InventorySlotIndex());
        return slots;
    };

    EXPECT_EQ(Text(window->InventoryPageText), page(1, 3));
    EXPECT_FALSE(window->PreviousInventoryPageButton->IsInteractable());
    EXPECT_TRUE(window->NextInventoryPageButton->IsInteractable());
    EXPECT_EQ(boundSlots().front(), 0);

    // Two steps reach page 3 from page 1, and the third has nowhere to go.
    window->ChangeInventoryPage(+1);
    window->ChangeInventoryPage(+1);
    window->ChangeInventoryPage(+1);
    EXPECT_EQ(Text(window->InventoryPageText), page(3, 3)) << "the page stops at the last";
    std::vector<int> lastPage(static_cast<std::size_t>(cells), -1);
    // Pages before the last hold 2 * cells slots numbered from 0, so the slot left over has
    // exactly that index.
    lastPage[0] = 2 * cells;
    EXPECT_EQ(boundSlots(), lastPage) << "one slot on the last page, the other cells empty";
    EXPECT_TRUE(window->PreviousInventoryPageButton->IsInteractable());
    EXPECT_FALSE(window->NextInventoryPageButton->IsInteractable());

    // Empties slots from cells to 2 * cells, which leaves one full page. The window is not called
    // in between, so it has to follow the inventory's changes by itself and leave page 3, which no
    // longer exists.
    for (int i = cells; i < listed; ++i) ASSERT_TRUE(inventory->TryRemoveFromSlot(i, 1));
    EXPECT_EQ(Text(window->InventoryPageText), page(1, 1)) << "pulled back to the last page left";
    EXPECT_EQ(boundSlots().back(), cells - 1);
    EXPECT_FALSE(window->PreviousInventoryPageButton->IsInteractable());
    EXPECT_FALSE(window->NextInventoryPageButton->IsInteractable());

    // An empty list still counts as one page, and stepping back from it must not go below page 1.
    inventory->Clear();
    window->ChangeInventoryPage(-1);
    EXPECT_EQ(Text(window->InventoryPageText), page(1, 1));
    EXPECT_EQ(boundSlots(), std::vector<int>(static_cast<std::size_t>(cells), -1));
    EXPECT_FALSE(window->PreviousInventoryPageButton->IsInteractable());
    EXPECT_FALSE(window->NextInventoryPageButton->IsInteractable());
}

// Two rates are compared over the same frames. The processing panel must change on each one, while
// the cards are held to a redraw about every tenth of a second.
TEST_F(SeedBreedingSceneTest, UnderASpedUpClockThePanelFollowsEveryAdvanceAndTheCardsRedrawTenTimesASecond) {
    const auto* pea = Item("Items/Seeds/PeaShooterSeed");
    const auto* culture = Known("frost_gene_culture");
    ASSERT_NE(culture, nullptr);
    inventory->RestoreSlot(8, pea, 1, ItemQuality::Common);
    inventory->RestoreSlot(9, culture, 1, ItemQuality::Common);
    window->Show(*workbench);
    window->AssignInput(SeedBreedingInputType::BaseSeed, 8);
    window->AssignInput(SeedBreedingInputType::GeneticMaterial, 9);
    window->StartBreeding();
    ASSERT_EQ(workbench->Phase(), SeedBreedingProcessPhase::Processing);
    // The result has not been bred before, so the panel keeps its name hidden.
    EXPECT_EQ(Text(window->ProcessingNameText), "Неизвестное скрещивание");
    EXPECT_EQ(Text(window->ProcessCards[0].ActionText), "В работе");

    // Ten times speed: a frame of 1/60 s runs one game minute of the cross's six hours, so
    // three seconds run three hours.
    Engine::Time::SetTimeScale(10.0f);
    constexpr int Frames = 180; // three seconds of real time
    // Opening the window and starting the cross have already drawn the cards, so only the
    // difference from here on counts.
    const int refreshesBefore = window->CardRefreshCount();
    std::string remaining = Text(window->RemainingText);
    std::string cardStatus = Text(window->ProcessCards[0].Status);
    int panelChanges = 0, cardChanges = 0;
    // Each text is compared with that of the frame before, not with the first one, so a change is
    // counted in the frame where it shows.
    for (int i = 0; i < Frames; ++i) {
        host->Step(1.0f / 60.0f);
        if (Text(window->RemainingText) != remaining) ++panelChanges;
        if (Text(window->ProcessCards[0].Status) != cardStatus) ++cardChanges;
        remaining = Text(window->RemainingText);
        cardStatus = Text(window->ProcessCards[0].Status);
    }
    ASSERT_EQ(workbench->Phase(), SeedBreedingProcessPhase::Processing);
    EXPECT_EQ(panelChanges, Frames) << "the processing panel follows every advance";
    const int refreshes = window->CardRefreshCount() - refreshesBefore;
    // Three seconds at ten a second make 30, and one more is allowed for a redraw falling on the
    // edge of the interval.
    EXPECT_LE(refreshes, 31) << "at most ten card redraws a second of real time";
    EXPECT_GE(refreshes, 20) << "the cards still count down";
    // A card's text can change only when the card is redrawn. More changes than redraws would mean
    // something else writes to it.
    EXPECT_LE(cardChanges, refreshes);
    EXPECT_GE(cardChanges, 20);
    // The card's bar shows the share done: three hours of six, give or take a redraw.
    const auto* bar = window->ProcessCards[0].Fill->GetGameObject().GetComponent<Engine::UI::RectTransform>();
    // A tenth of a second is 6 frames, or 6 game minutes of 360, about 0.017 of the bar. A bar
    // that is one redraw behind therefore still falls within 0.02.
    EXPECT_NEAR(bar->AnchorMax().x, 0.5f, 0.02f);

    // The finish switches the panel to Ready in the frame it happens.
    ASSERT_TRUE(clock->TrySkipHours(clock->ToGameHours(workbench->RemainingTime()) - 0.05f));
    // Leaves the loop right after the step that ends the cross, with no further frame before the
    // checks. The limit of 60 keeps a cross that never finishes from hanging the test.
    for (int i = 0; i < 60 && workbench->Phase() == SeedBreedingProcessPhase::Processing; ++i) {
        host->Step(1.0f / 60.0f);
    }
    ASSERT_EQ(workbench->Phase(), SeedBreedingProcessPhase::Ready);
    EXPECT_TRUE(window->ReadyRoot->ActiveSelf());
    EXPECT_FALSE(window->ProcessingRoot->ActiveSelf());
    EXPECT_EQ(Text(window->ProcessCards[0].ActionText), "Забрать");
}

// Starts from the one seed known in a new game, tries a quality not yet found, then discovers a
// second species.
TEST_F(SeedBreedingSceneTest, TheCatalogueListsTheSpeciesAndShowsTheSelectedPlantsFigures) {
    window->Show(*workbench);
    // One cell per species of the catalogue, so the page can be completed.
    EXPECT_EQ(window->CatalogViews.size(), 4u);
    // Counts the cells found in the scene itself, so one missing from the window's own list would
    // show up as a difference.
    int shownCells = 0;
    for (auto* view : host->Scenes().ActiveScene()->FindAll<Runtime::UI::SeedBreeding::SeedCatalogItemView>(false))
        shownCells += view ? 1 : 0;
    EXPECT_EQ(shownCells, 4);
    EXPECT_EQ(Text(window->CatalogProgressText), "1 / 4 изучено");
    EXPECT_EQ(window->SelectedCatalogSeed(), Item("Items/Seeds/PeaShooterSeed"));
    EXPECT_TRUE(window->CatalogViews[0]->IsUnlocked());
    // Only one of four species is known, so the second cell must be locked and refuse clicks.
    EXPECT_FALSE(window->CatalogViews[1]->IsUnlocked());
    EXPECT_FALSE(window->CatalogViews[1]->Button->IsInteractable());
    const auto& details = *window->CatalogDetailsView;
    EXPECT_EQ(Text(details.NameText), "Горохострел");
    EXPECT_EQ(Text(details.DamageStat->ValueText), "1 / 15");
    EXPECT_EQ(Text(details.AttackSpeedStat->ValueText), "1000 мс");
    EXPECT_EQ(Text(details.RangeStat->ValueText), "7 клеток");
    EXPECT_TRUE(details.UnlockedDetailsRoot->ActiveSelf());
    // The Epic tab of a seed known only at Common shows the locked details.
    window->SelectCatalogQuality(ItemQuality::Epic);
    EXPECT_TRUE(details.LockedDetailsRoot->ActiveSelf());
    EXPECT_EQ(Text(details.FeatureText), "");
    // A seed picked up is discovered and can be selected at its quality.
    const auto* melon = Item("Items/Seeds/WatermelonSeed");
    // Goes through TryAdd, the way of picking an item up, and no call to the breeding service is
    // needed for the discovery.
    ASSERT_TRUE(inventory->TryAdd(melon, 1, ItemQuality::Rare));
    window->SelectCatalogSeed(melon);
    EXPECT_EQ(window->SelectedCatalogSeed(), melon);
    // The Epic tab was chosen above, so Rare cannot be left over from before. Selecting the seed
    // moved the tab to the quality it was found at.
    EXPECT_EQ(window->SelectedCatalogQuality(), ItemQuality::Rare);
    EXPECT_EQ(Text(window->CatalogProgressText), "2 / 4 изучено");
}

// Four seeds against two cells must give one error, however often the page is drawn.
TEST_F(SeedBreedingSceneTest, CatalogueSeedsBeyondThePagesCellsAreLoggedOnceWithBothCounts) {
    // Opened before the window is shown, so the first refresh is already captured.
    Engine::CaptureLogScope log;
    window->CatalogViews.resize(2);
    window->Show(*workbench);
    // A second pass over the same shortage, which must not log it again.
    window->RefreshAll();
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "lists 4 seeds but the page has only 2 cells"));
    // Progress is counted over the catalogue and not over the cells, so the total stays 4.
    EXPECT_EQ(Text(window->CatalogProgressText), "1 / 4 изучено");
}

// Gives the card a plant made on the spot, so its health can be set to figures that no other
// source would show.
TEST_F(SeedBreedingSceneTest, TheCardShowsTheAimedDefenderAndNeverTakesAClick) {
    auto& card = *host->Scenes().ActiveScene()->FindFirst<Runtime::UI::PlantInspection::PlantInspectionView>(true);
    ASSERT_NE(card.CanvasGroup, nullptr);
    EXPECT_FLOAT_EQ(card.CanvasGroup->Alpha(), 0.0f);
    // The handle is kept in a local so the config stays loaded while the card is given its bare
    // pointer.
    const auto plant =
        host->Get<Engine::IResources>().Load<Config::Inventory::Item::PlantItemConfig>("Items/Plants/PeaShooter");
    Engine::GameObject& go = host->Scenes().ActiveScene()->CreateGameObject("Aimed Plant");
    auto& live = go.AddComponent<Runtime::Plants::Core::BasePlant>();
    live.MaxHealth = 20.0f;
    live.CurrentHealth = 12.5f;
    card.Show(plant.get(), ItemQuality::Rare, &live);
    EXPECT_FLOAT_EQ(card.CanvasGroup->Alpha(), 1.0f);
    // The card lies over the view while the player aims, so it must let clicks through even at
    // full opacity.
    EXPECT_FALSE(card.CanvasGroup->BlocksRaycasts());
    EXPECT_FALSE(card.CanvasGroup->Interactable());
    EXPECT_EQ(Text(card.NameText), "Горохострел");
    EXPECT_EQ(Text(card.QualityText), "Редкое");
    EXPECT_EQ(Text(card.FeatureText), "Надёжный защитник для любой линии.");
    // Damage comes from the config and grows with quality: the catalogue shows 1 for this plant at
    // Common, and Rare shows 1.2.
    EXPECT_EQ(Text(card.DamageStat->ValueText), "1.2 / 15");
    // Health comes from the live plant, 12.5 left of 20.
    EXPECT_EQ(Text(card.HealthStat->ValueText), "12.5 / 20 HP");
    card.Hide();
    EXPECT_FLOAT_EQ(card.CanvasGroup->Alpha(), 0.0f);

    // A card built without a canvas group hides by deactivating its root.
    card.CanvasGroup = nullptr;
    // With no group to fade, showing must switch the root on again and hiding must switch it off.
    card.Show(plant.get(), ItemQuality::Common, &live);
    EXPECT_TRUE(card.Root->ActiveSelf());
    EXPECT_TRUE(card.IsShown());
    card.Hide();
    EXPECT_FALSE(card.Root->ActiveSelf());
    EXPECT_FALSE(card.IsShown());
}

} // namespace
