/*
 * Runs the breeding window: it shows the panel for the workbench's phase and passes start, collect
 * and unlock requests to the workbench. Show sets the workbench first, since Open does nothing
 * without one; Open then prepares the views, subscribes and takes the locks, and Close undoes the
 * last two. Workbench and inventory changes lead to RefreshAll, which validates the inputs before
 * drawing anything, while clock advances redraw only the running process and, less often, the
 * cards. Remaining times are in progression seconds, which DayLength relates to game hours.
 */
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"

#include <algorithm>
#include <cmath>

#include "Config/Inventory/Item/ItemQualityTierConfig.h"
#include "Config/Inventory/Item/SeedBreedingEnhancerItemConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/SeedBreeding/SeedBreedingQualityService.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Common/GardenProgressFill.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSelection.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSlotView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInventoryItemView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingText.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogItemView.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::UI::SeedBreeding {

using Engine::UI::Color;
using Localization::TextFormat;
using Runtime::SeedBreeding::SeedBreedingFailure;
using Runtime::SeedBreeding::SeedBreedingProcessPhase;

namespace {

void SetText(Engine::UI::TextLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

void SetIcon(Engine::UI::Image* image, std::shared_ptr<const Engine::UI::Sprite> sprite) {
    if (image == nullptr) return;
    // Read before the move, which leaves the parameter empty. A null sprite switches the image off
    // instead of leaving it enabled with nothing to show.
    const bool has = sprite != nullptr;
    image->SetSprite(std::move(sprite));
    image->SetEnabled(has);
}

const std::shared_ptr<const Engine::UI::Sprite>& IconOf(const Config::Inventory::Item::InventoryItemConfig* item) {
    // The function returns a reference, so the null case needs an object that outlives the call.
    static const std::shared_ptr<const Engine::UI::Sprite> none;
    return item != nullptr ? item->Icon : none;
}

void SetButtonColor(Engine::UI::Button* button, const Color& color) {
    if (button == nullptr) return;
    // Colours the Image on the button's own object; a button without one there is left as it is.
    if (auto* image = button->GetGameObject().GetComponent<Engine::UI::Image>()) image->SetColor(color);
}

Engine::UI::TextLabel* FirstLabel(Engine::UI::Button* button) {
    return button != nullptr ? button->GetGameObject().GetComponentInChildren<Engine::UI::TextLabel>(true) : nullptr;
}

float Progress(float duration, float remaining) {
    // Written as a negated comparison so that a NaN duration also gives 0, like a zero or negative
    // one. With a duration of 60 and 15 remaining the result is 0.75.
    if (!(duration > 0.0f)) return 0.0f;
    return std::clamp(1.0f - remaining / duration, 0.0f, 1.0f);
}

// A bar image: its progress component when it has one, else its fill and its own width.
void SetBar(Engine::UI::Image* fill, float progress, Engine::GameObject** bar) {
    // The bar pointer is not written on this path, so callers set it to null beforehand and test
    // it afterwards.
    if (fill == nullptr) return;
    if (auto* component = fill->GetGameObject().GetComponent<Common::GardenProgressFill>()) {
        component->SetValue(progress);
        if (bar != nullptr)
            *bar = component->Track ? &component->Track->GetGameObject() : fill->GetGameObject().Parent();
        return;
    }
    fill->SetFillAmount(progress);
    if (bar != nullptr) *bar = fill->GetGameObject().Parent();
    // A Filled image with a sprite is already cut by the fill amount; stretching its rectangle as
    // well would shorten it twice.
    if (fill->GetType() == Engine::UI::Image::Type::Filled && fill->GetSprite() != nullptr) return;
    // Without a sprite to cut, the fill is its rectangle, stretched from the left to the progress.
    if (auto* rect = fill->GetGameObject().GetComponent<Engine::UI::RectTransform>()) {
        // A progress of 0.25 anchors the fill to the left quarter of its parent. The zero offsets
        // make the rectangle end exactly at the anchors.
        rect->SetAnchors({0, 0}, {progress, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

} // namespace

// Defined here, where SeedBreedingInputSelection is a complete type, which the unique_ptr holding
// it needs in order to delete it.
SeedBreedingWindow::SeedBreedingWindow() = default;
SeedBreedingWindow::~SeedBreedingWindow() = default;

void SeedBreedingWindow::OnInject(Engine::DI::Container& container) {
    // The container calls Construct itself; the wallet comes by a second injection.
    container.Call(*this, &SeedBreedingWindow::ConstructSlots);
}

void SeedBreedingWindow::Construct(::Runtime::Inventory::Inventory* inventory,
                                   Runtime::SeedBreeding::SeedBreedingService* breedingService,
                                   Inventory::InventoryDragService* dragService, Environment::IGameClock* gameClock,
                                   Environment::GameCalendar* calendar, Windows::IWindowsController* windowsController,
                                   Infrastructure::Services::Inputs::ICursorLockService* cursorLock,
                                   Infrastructure::Services::Inputs::IPlayerControlLockService* controlLocks,
                                   ::Runtime::Inventory::ItemQualityService* qualityService,
                                   Runtime::SeedBreeding::SeedBreedingQualityService* breedingQualityService) {
    inventory_ = inventory;
    breedingService_ = breedingService;
    dragService_ = dragService;
    gameClock_ = gameClock;
    calendar_ = calendar;
    windowsController_ = windowsController;
    cursorLock_ = cursorLock;
    controlLocks_ = controlLocks;
    qualityService_ = qualityService;
    breedingQualityService_ = breedingQualityService;
    // RefreshConfigurationPanel and StartBreeding use the selection without a null check, so
    // Construct has to run before the window is shown.
    inputSelection_ = std::make_unique<SeedBreedingInputSelection>(inventory);
}

void SeedBreedingWindow::ConstructSlots(Runtime::Shop::WalletService* wallet) { slotWallet_ = wallet; }

void SeedBreedingWindow::ValidateLayout() const {
    // Later code uses many of these widgets without a check, so a gap is reported here and not in
    // the middle of a refresh. Widgets left out of the list, such as ProcessingIcon, are optional
    // and tested where they are used. The catalogue details need either their own view or the
    // separate icon and texts with exactly four stat views.
    const bool incomplete =
        ConfigurationRoot == nullptr || ProcessingRoot == nullptr || ReadyRoot == nullptr || BaseSeedSlot == nullptr ||
        MaterialSlot == nullptr || EnhancerSlot == nullptr || PreviousInventoryPageButton == nullptr ||
        NextInventoryPageButton == nullptr || InventoryPageText == nullptr || CatalogProgressText == nullptr ||
        PredictionNameText == nullptr || PredictionDescriptionText == nullptr || PredictionIcon == nullptr ||
        DurationText == nullptr || FeedbackText == nullptr || StartButton == nullptr || ProcessingNameText == nullptr ||
        RemainingText == nullptr || CompletionText == nullptr || ProgressFill == nullptr || ResultIcon == nullptr ||
        ResultNameText == nullptr || ResultQualityText == nullptr || CollectButton == nullptr ||
        CloseButton == nullptr ||
        (CatalogDetailsView == nullptr && (CatalogDetailsIcon == nullptr || CatalogDetailsNameText == nullptr ||
                                           CatalogDetailsDescriptionText == nullptr ||
                                           CatalogDetailsDurationText == nullptr || CatalogStatViews.size() != 4));
    if (incomplete) throw Engine::InvalidOperationError("SeedBreedingWindow requires a complete authored layout.");
    // At least one entry is needed in each list; Open skips null entries within them.
    if (InventoryViews.empty() || CatalogViews.empty()) {
        throw Engine::InvalidOperationError("SeedBreedingWindow requires authored inventory and catalog views.");
    }
}

void SeedBreedingWindow::Awake() {
    WindowBase::Awake();
    for (std::size_t i = 0; i < ProcessCards.size(); ++i) {
        ProcessCard& card = ProcessCards[i];
        // The handlers below capture this copy by value, so each card keeps its own number. The
        // position of a card in the list is also its slot index on the workbench.
        const int index = static_cast<int>(i);
        if (card.Title != nullptr) {
            const float size = card.Title->FontSize();
            card.Title->SetEnableWordWrapping(false);
            card.Title->SetOverflowMode(Engine::UI::TextOverflow::Ellipsis);
            card.Title->SetEnableAutoSizing(true);
            card.Title->SetFontSizeMax(size);
            // A long title may shrink to 60 percent of its authored size but not below 12: a size
            // of 30 can go down to 18, while 16 stops at 12 and not at 9.6.
            card.Title->SetFontSizeMin(std::max(12.0f, 0.6f * size));
        }
        if (card.Select != nullptr)
            buttonClicks_.push_back(card.Select->OnClick().Add([this, index] { SelectProcess(index); }));
        if (card.Action != nullptr)
            buttonClicks_.push_back(card.Action->OnClick().Add([this, index] { ActOnProcess(index); }));
    }
    // Has to come before the lines below, which use the buttons without a null check.
    ValidateLayout();
    buttonClicks_.push_back(StartButton->OnClick().Add([this] { StartBreeding(); }));
    buttonClicks_.push_back(CollectButton->OnClick().Add([this] { CollectResult(); }));
    buttonClicks_.push_back(CloseButton->OnClick().Add([this] { CloseToGame(); }));
    buttonClicks_.push_back(PreviousInventoryPageButton->OnClick().Add([this] { ChangeInventoryPage(-1); }));
    buttonClicks_.push_back(NextInventoryPageButton->OnClick().Add([this] { ChangeInventoryPage(1); }));
}

void SeedBreedingWindow::OnDestroy() {
    // The handlers capture this window, so none may stay registered once it is destroyed. This
    // covers a window that is destroyed without Close, including the locks it still holds.
    Unsubscribe();
    workbenchChanged_.Reset();
    scopes_.ReleaseWork();
}

void SeedBreedingWindow::Show(Workbench& targetWorkbench) {
    // A workbench that is already shown with a live subscription is left alone, so showing it
    // twice does not add a second handler. After Close the subscription is inactive and is made
    // again, even for the same workbench.
    if (&targetWorkbench != workbench_ || !workbenchChanged_.IsActive()) {
        workbenchChanged_.Reset();
        workbench_ = &targetWorkbench;
        workbenchChanged_ = workbench_->Changed.Add([this] { RefreshAll(); });
    }
    // Comes last, because Open returns at once while workbench_ is null.
    if (windowsController_ != nullptr) windowsController_->Open(this);
}

void SeedBreedingWindow::Open() {
    if (workbench_ == nullptr) return;
    WindowBase::Open();
    // The views are initialized at every opening; the input slots and inventory cells guard
    // against adding their click handlers twice.
    BaseSeedSlot->Initialize(this, dragService_);
    MaterialSlot->Initialize(this, dragService_);
    EnhancerSlot->Initialize(this, dragService_);
    for (SeedBreedingInventoryItemView* view : InventoryViews) {
        if (view != nullptr) view->Initialize(inventory_, dragService_, qualityService_);
    }
    for (SeedCatalogItemView* view : CatalogViews) {
        if (view != nullptr) view->Initialize(this);
    }
    Subscribe();
    scopes_.TakeWork(controlLocks_, cursorLock_);
    // The subscriptions report only later changes, so the present state has to be drawn once here.
    RefreshAll();
}

void SeedBreedingWindow::Subscribe() {
    // Each removed first, so opening again never doubles them.
    Unsubscribe();
    // Close drops this subscription and Unsubscribe leaves it alone, so it is restored here when
    // the window is opened again without going through Show.
    if (workbench_ != nullptr && !workbenchChanged_.IsActive()) {
        workbenchChanged_ = workbench_->Changed.Add([this] { RefreshAll(); });
    }
    if (CatalogDetailsView != nullptr) {
        qualitySelected_ =
            CatalogDetailsView->QualitySelected.Add([this](ItemQuality quality) { SelectCatalogQuality(quality); });
    }
    if (inventory_ != nullptr) {
        // The slot that changed is ignored: any change may free or remove an item an input relies
        // on, so everything is validated and redrawn.
        slotChanged_ =
            inventory_->OnSlotChanged.Add([this](int, const ::Runtime::Inventory::InventorySlot&) { RefreshAll(); });
    }
    if (breedingService_ != nullptr)
        catalogChanged_ = breedingService_->CatalogChanged.Add([this] {
            if (IsOpen()) RefreshCatalog();
        });
    if (calendar_ != nullptr) calendarChanged_ = calendar_->Changed.Add([this] { OnCalendarChanged(); });
    if (gameClock_ != nullptr) {
        // After every handler of the advance: the calendar's Changed comes while the clock is
        // still advancing, before the workbench has counted down, so it alone would show each
        // advance one frame late.
        clockAdvanced_ =
            gameClock_->AdvanceCompleted().Add([this](const Environment::GameTimeAdvance&) { OnClockAdvanced(); });
    }
}

void SeedBreedingWindow::Unsubscribe() {
    // The workbench subscription is not reset here: Subscribe calls this first, and Show has
    // usually just made that one. Close and OnDestroy reset it themselves.
    slotChanged_.Reset();
    catalogChanged_.Reset();
    calendarChanged_.Reset();
    clockAdvanced_.Reset();
    qualitySelected_.Reset();
}

void SeedBreedingWindow::Close() {
    Unsubscribe();
    workbenchChanged_.Reset();
    scopes_.ReleaseWork();
    // Otherwise an item still being carried would stay in the shared drag service after its window
    // is gone.
    if (dragService_ != nullptr && dragService_->IsDragging()) dragService_->Clear();
    WindowBase::Close();
}

void SeedBreedingWindow::CloseToGame() {
    // Leaves by asking the controller for the main window and does not call Close directly.
    if (windowsController_ != nullptr) windowsController_->Open<Windows::MainWindow>();
}

void SeedBreedingWindow::OnCalendarChanged() {
    if (IsOpen() && workbench_ != nullptr && workbench_->Phase() == SeedBreedingProcessPhase::Processing) {
        RefreshProcessingPanel();
    }
}

void SeedBreedingWindow::OnClockAdvanced() {
    if (!IsOpen() || workbench_ == nullptr) return;
    const bool processing = workbench_->Phase() == SeedBreedingProcessPhase::Processing;
    // The processing panel follows each advance, while the cards below wait for the refresh
    // interval.
    if (processing) RefreshProcessingPanel();
    // The interval is measured in unscaled time, so it does not stretch or shrink with the game's
    // speed. RefreshAll redraws the cards without regard to it.
    const double now = Engine::Time::UnscaledTime();
    if (now < nextProgressRefreshTime_) return;
    nextProgressRefreshTime_ = now + ProgressRefreshInterval;
    RefreshProcessCards();
}

void SeedBreedingWindow::RefreshAll() {
    if (workbench_ == nullptr) return;
    // Has to come first: the inventory list and the panels read the reservations, and an input
    // whose item has just left the backpack must be empty before they are drawn.
    if (inputSelection_) inputSelection_->Validate();
    RefreshInventoryList();
    RefreshCatalog();
    const SeedBreedingProcessPhase phase = workbench_->Phase();
    ConfigurationRoot->SetActive(phase == SeedBreedingProcessPhase::Idle);
    ProcessingRoot->SetActive(phase == SeedBreedingProcessPhase::Processing);
    ReadyRoot->SetActive(phase == SeedBreedingProcessPhase::Ready);
    if (phase == SeedBreedingProcessPhase::Idle) {
        RefreshConfigurationPanel();
    } else if (phase == SeedBreedingProcessPhase::Processing) {
        RefreshProcessingPanel();
    } else {
        RefreshReadyPanel();
    }
    // Drawn in every phase, since the cards show all the slots and not only the selected one.
    RefreshProcessCards();
}

// ---- Process slot cards ----

void SeedBreedingWindow::RefreshProcessCards() {
    if (workbench_ == nullptr) return;
    ++cardRefreshCount_;
    SetText(WalletLabel, std::to_string(slotWallet_ != nullptr ? slotWallet_->Balance() : 0));
    // Slots are numbered from zero inside and from one on screen, so index 0 reads as slot 1.
    SetText(SelectedSlotLabel, TextFormat::Of("СЛОТ {0}", workbench_->SelectedSlot() + 1));
    const auto& selected = workbench_->GetProcess(workbench_->SelectedSlot());
    // The items stored with the process come first and the active recipe is the fallback. When
    // neither has one, the icon is switched off.
    const auto running = [&](Engine::UI::Image* image, const InventoryItemConfig* item,
                             const InventoryItemConfig* fallback) {
        if (image != nullptr) SetIcon(image, IconOf(item != nullptr ? item : fallback));
    };
    running(RunningBaseSeed, selected.BaseSeed,
            selected.ActiveRecipe ? selected.ActiveRecipe->BaseSeed.get() : nullptr);
    running(RunningMaterial, selected.GeneticMaterial,
            selected.ActiveRecipe ? selected.ActiveRecipe->GeneticMaterial.get() : nullptr);

    for (std::size_t i = 0; i < ProcessCards.size(); ++i) {
        ProcessCard& card = ProcessCards[i];
        const int index = static_cast<int>(i);
        const auto& process = workbench_->GetProcess(index);
        // Slots are unlocked as a count from the start: with 2 unlocked, indexes 0 and 1 are open
        // and the rest are locked.
        const bool locked = index >= workbench_->UnlockedSlots();
        const bool isSelected = index == workbench_->SelectedSlot();
        if (card.Background != nullptr) card.Background->SetSprite(isSelected ? SelectedSlotSprite : NormalSlotSprite);
        // Without the breeding service a result counts as undiscovered, so its name and icon stay
        // hidden.
        const bool discovered = process.ResultItem != nullptr && breedingService_ != nullptr &&
                                breedingService_->IsSeedDiscovered(process.ResultItem);
        const bool failed = !locked && process.IsFailedResult();

        std::string title;
        if (locked) {
            title = "Слот закрыт";
        } else {
            // Later lines overrule earlier ones: the result's name gives way to the unknown text
            // while an undiscovered result is running or waiting, and a failed result overrules
            // both.
            title = process.ResultItem != nullptr ? process.ResultItem->RuntimeDisplayName() : "Свободный слот";
            if (process.Phase != SeedBreedingProcessPhase::Idle && !discovered) title = "Неизвестный результат";
            if (failed) title = "Неудачное скрещивание";
        }
        SetText(card.Title, title);

        if (card.Icon != nullptr) {
            if (failed) {
                SetIcon(card.Icon, FailedResultSprite);
            } else {
                SetIcon(card.Icon, discovered ? IconOf(process.ResultItem) : nullptr);
            }
            if (locked) card.Icon->SetEnabled(false);
        }

        std::string status;
        if (!locked) {
            // Failure is tested before the Ready phase, so a failed cross is not announced as
            // done. A locked card keeps the empty text.
            if (process.Phase == SeedBreedingProcessPhase::Processing)
                status = FormatGameDuration(process.RemainingTime);
            else if (failed)
                status = "Ничего не получилось";
            else if (process.Phase == SeedBreedingProcessPhase::Ready)
                status = "Готово!";
            else
                status = "Выберите материалы";
        }
        SetText(card.Status, status);

        Engine::GameObject* bar = nullptr;
        // SetBar also hands back the object that frames the fill, which is shown only while an
        // open slot is processing.
        SetBar(card.Fill, Progress(process.Duration, process.RemainingTime), &bar);
        if (bar != nullptr) bar->SetActive(!locked && process.Phase == SeedBreedingProcessPhase::Processing);
        if (card.Coin != nullptr) card.Coin->SetActive(locked);

        std::string action;
        if (locked)
            action = TextFormat::Of("Открыть  {0}", workbench_->GetUnlockPrice(index));
        else if (failed)
            action = "Очистить";
        else if (process.Phase == SeedBreedingProcessPhase::Ready)
            action = "Забрать";
        else if (process.Phase == SeedBreedingProcessPhase::Processing)
            action = "В работе";
        else
            action = "Выбрать";
        SetText(card.ActionText, action);
        // Among the locked slots only the next one can be bought: with 2 unlocked, the button of
        // index 2 works and that of index 3 does not.
        if (card.Action != nullptr) card.Action->SetInteractable(!locked || index == workbench_->UnlockedSlots());

        // The starting colour serves both the idle and the processing card. The tests below keep
        // the order used for the action text, so colour and words agree.
        Color actionColor{0.26f, 0.55f, 0.19f, 1.0f};
        if (locked)
            actionColor = {0.38f, 0.80f, 0.16f, 1.0f};
        else if (failed)
            actionColor = FailureButtonColor;
        else if (process.Phase == SeedBreedingProcessPhase::Ready)
            actionColor = {1.0f, 0.72f, 0.07f, 1.0f};
        SetButtonColor(card.Action, actionColor);
        if (card.ActionText != nullptr) {
            // The dark text is for the flat amber button; a themed button keeps the theme's
            // colours, and the light text reads on them.
            const auto* themed = card.Action != nullptr
                                     ? card.Action->GetGameObject().GetComponent<Theme::UiButtonThemeComponent>()
                                     : nullptr;
            const bool ready = !locked && !failed && process.Phase == SeedBreedingProcessPhase::Ready &&
                               (themed == nullptr || !themed->Enabled());
            card.ActionText->SetColor(ready ? Color(0.23f, 0.13f, 0.03f, 1.0f) : Color(1.0f, 0.95f, 0.79f, 1.0f));
        }
    }
}

void SeedBreedingWindow::SelectProcess(int index) {
    if (workbench_ == nullptr || index < 0 || index >= workbench_->UnlockedSlots()) return;
    // The chosen inputs and a carried item were meant for the slot shown until now, so both are
    // dropped before the switch. Picking the slot that is already selected empties its inputs as
    // well.
    if (inputSelection_) inputSelection_->Reset();
    if (dragService_ != nullptr) dragService_->Clear();
    workbench_->SelectSlot(index);
    RefreshAll();
}

void SeedBreedingWindow::ActOnProcess(int index) {
    if (workbench_ == nullptr) return;
    // On a locked card the button buys the slot; on an open one it selects the slot and may
    // collect from it.
    if (index >= workbench_->UnlockedSlots()) {
        if (!workbench_->TryUnlockSlot(index, slotWallet_)) {
            SetText(FeedbackText, "Недостаточно монет или предыдущий слот ещё закрыт.");
        }
        // Redrawn after success and refusal alike, so the balance and the next slot for sale are
        // up to date.
        RefreshProcessCards();
        return;
    }
    SelectProcess(index);
    // The selection is checked again so that CollectResult, which works on the selected slot,
    // cannot act on another one. A Ready slot is thus selected and collected with one click.
    if (workbench_->SelectedSlot() == index && workbench_->Phase() == SeedBreedingProcessPhase::Ready) CollectResult();
}

// ---- Phase panels ----

void SeedBreedingWindow::CaptureColors() {
    // The authored colours and label can be read only once, before a failure look replaces them; a
    // later reading could store the failure colours as the originals. Both panels that recolour
    // these widgets call this first.
    if (colorsCaptured_) return;
    colorsCaptured_ = true;
    if (PredictionNameText != nullptr) predictionNameColor_ = PredictionNameText->GetColor();
    if (ResultNameText != nullptr) resultNameColor_ = ResultNameText->GetColor();
    if (CollectButton != nullptr) {
        if (auto* image = CollectButton->GetGameObject().GetComponent<Engine::UI::Image>())
            collectButtonColor_ = image->GetColor();
    }
    if (StartButton != nullptr) {
        if (auto* image = StartButton->GetGameObject().GetComponent<Engine::UI::Image>())
            startButtonColor_ = image->GetColor();
    }
    if (auto* label = FirstLabel(CollectButton)) {
        collectLabel_ = label->Text();
        collectLabelColor_ = label->GetColor();
    }
}

std::string
SeedBreedingWindow::DistributionText(const Config::Inventory::Item::SeedBreedingEnhancerItemConfig* enhancer) const {
    // Without the quality service the line stays empty. The panel calls this only with an enhancer
    // and has other texts for a cross without one.
    if (breedingQualityService_ == nullptr) return {};
    const auto distribution = breedingQualityService_->GetDistribution(enhancer);
    return TextFormat::Of("Шанс качества: редкое {0}, эпическое {1}", FormatChance(distribution.RareChance),
                          FormatChance(distribution.EpicChance));
}

void SeedBreedingWindow::RefreshConfigurationPanel() {
    const auto& selection = *inputSelection_;
    // An empty input has index -1, which gives a null item, so a half-filled selection needs no
    // special path here.
    const InventoryItemConfig* base = selection.GetSelectedItem(selection.BaseSeedSlotIndex());
    const InventoryItemConfig* material = selection.GetSelectedItem(selection.MaterialSlotIndex());
    const InventoryItemConfig* enhancerItem = selection.GetSelectedItem(selection.EnhancerSlotIndex());
    // The exact type test is what makes the static_cast valid; another item counts as no enhancer.
    const auto* enhancer =
        Config::Inventory::Item::IsExactly<Config::Inventory::Item::SeedBreedingEnhancerItemConfig>(enhancerItem)
            ? static_cast<const Config::Inventory::Item::SeedBreedingEnhancerItemConfig*>(enhancerItem)
            : nullptr;
    BaseSeedSlot->SetStack(selection.GetSelectedStack(selection.BaseSeedSlotIndex()), qualityService_);
    MaterialSlot->SetStack(selection.GetSelectedStack(selection.MaterialSlotIndex()), qualityService_);
    EnhancerSlot->SetStack(selection.GetSelectedStack(selection.EnhancerSlotIndex()), qualityService_);

    const auto* recipe = breedingService_ != nullptr ? breedingService_->FindRecipe(base, material) : nullptr;
    const bool bothSet = base != nullptr && material != nullptr;
    const bool discovered = breedingService_ != nullptr && breedingService_->IsRecipeDiscovered(recipe);
    // A remembered failure counts only while the pair has no recipe, so an existing recipe takes
    // precedence over it.
    const bool knownFailure = bothSet && recipe == nullptr && workbench_->IsKnownFailure(base, material);
    const std::string chanceText = enhancer == nullptr
                                       ? std::string("Что получится, станет известно после скрещивания.")
                                       : DistributionText(enhancer);
    // Has to run before the colours are changed below.
    CaptureColors();

    PredictionIcon->GetGameObject().SetActive(knownFailure || (recipe != nullptr && discovered));
    // Set on every refresh, because the previous pair may have left the failure colour on the
    // label.
    PredictionNameText->SetColor(knownFailure ? FailureTextColor : predictionNameColor_);
    if (knownFailure) {
        SetUpperText(PredictionNameText, "НЕ СКРЕЩИВАЕТСЯ");
        PredictionDescriptionText->SetText(
            "Эту пару вы уже пробовали: гены не прижились. Попробуйте другое семя или ген.");
        SetIcon(PredictionIcon, FailedResultSprite);
        DurationText->SetText("");
    } else if (recipe != nullptr) {
        // An undiscovered recipe hides its name and icon but still shows its duration.
        SetUpperText(PredictionNameText,
                     discovered ? recipe->ResultSeed->RuntimeDisplayName() : "РЕЗУЛЬТАТ НЕИЗВЕСТЕН");
        if (discovered) {
            PredictionDescriptionText->SetText(
                enhancer == nullptr ? TextFormat::Of("Качество результата: {0}", GetQualityName(ItemQuality::Common))
                                    : DistributionText(enhancer));
        } else {
            PredictionDescriptionText->SetText(chanceText);
        }
        SetIcon(PredictionIcon, discovered ? IconOf(recipe->ResultSeed.get()) : nullptr);
        // The recipe's duration becomes progression seconds by way of DayLength, and
        // FormatGameDuration uses the same day length to turn them into game time.
        DurationText->SetText(
            TextFormat::Of("Время: {0}", FormatGameDuration(recipe->Duration.ToProgressionSeconds(DayLength()))));
    } else {
        // A pair without a recipe gets the same name, description and missing icon as an
        // undiscovered recipe, so these do not tell the player that the cross will fail. Its time
        // comes from the catalogue's NoResultDuration.
        SetUpperText(PredictionNameText, bothSet ? "РЕЗУЛЬТАТ НЕИЗВЕСТЕН" : "ВЫБЕРИТЕ ДОНОР A И ДОНОР B");
        PredictionDescriptionText->SetText(
            bothSet ? chanceText
                    : std::string("Донор A должен быть семенем. Донор B принимает генетическую культуру."));
        SetIcon(PredictionIcon, nullptr);
        DurationText->SetText(
            bothSet && breedingService_ != nullptr
                ? TextFormat::Of("Время: {0}",
                                 FormatGameDuration(
                                     breedingService_->Catalog().NoResultDuration.ToProgressionSeconds(DayLength())))
                : std::string());
    }
    SetButtonColor(StartButton, knownFailure ? BlockedButtonColor : startButtonColor_);
    // A pair without a recipe can be started as long as its failure is not yet known; only a known
    // failure or a missing input blocks the button.
    const bool enabled = bothSet && !knownFailure;
    // With process cards only the interactable state changes; without them the flat theme styles
    // the button for that state.
    if (!ProcessCards.empty()) {
        StartButton->SetInteractable(enabled);
    } else {
        Theme::FlatNavyUiTheme::ApplyPrimaryButton(StartButton, enabled);
    }
}

void SeedBreedingWindow::RefreshProcessingPanel() {
    if (workbench_ == nullptr) return;
    const auto* recipe = workbench_->ActiveRecipe();
    // The recipe can be null when the pair has none. The next line reads its result only when it
    // is discovered, so a null recipe has to count as undiscovered.
    const bool discovered = breedingService_ != nullptr && breedingService_->IsRecipeDiscovered(recipe);
    ProcessingNameText->SetText(discovered ? recipe->ResultSeed->RuntimeDisplayName() : "Неизвестное скрещивание");
    bool iconShown = false;
    if (ProcessingIcon != nullptr) {
        const auto& sprite = IconOf(recipe != nullptr ? recipe->ResultSeed.get() : nullptr);
        ProcessingIcon->SetSprite(sprite);
        // The question mark object and the icon exclude each other: a discovered result without a
        // sprite still shows the unknown sign.
        iconShown = discovered && sprite != nullptr;
        ProcessingIcon->SetEnabled(iconShown);
    }
    if (ProcessingUnknown != nullptr) ProcessingUnknown->SetActive(!iconShown);
    RemainingText->SetText(TextFormat::Of("Осталось: {0}", FormatGameDuration(workbench_->RemainingTime())));
    CompletionText->SetText(TextFormat::Of("Готово: {0}", FormatCompletionTime(workbench_->RemainingTime())));
    const float progress = Progress(workbench_->Duration(), workbench_->RemainingTime());
    // The bar is drawn in one of three ways: by its progress component, by the fill amount of a
    // Filled image, or by stretching its rectangle.
    if (auto* component = ProgressFill->GetGameObject().GetComponent<Common::GardenProgressFill>()) {
        component->SetValue(progress);
        return;
    }
    // Has to return before the type is set below, because a Sliced or Simple image would no longer
    // be cut by the fill amount.
    if (Theme::UiThemeApplier::UsesAuthoredArtwork() && ProgressFill->GetType() == Engine::UI::Image::Type::Filled) {
        ProgressFill->SetFillAmount(progress);
        return;
    }
    // A bar stretched from the left to the progress.
    ProgressFill->SetType(ProgressFill->GetSprite() != nullptr ? Engine::UI::Image::Type::Sliced
                                                               : Engine::UI::Image::Type::Simple);
    ProgressFill->SetPixelsPerUnitMultiplier(3.0f);
    ProgressFill->SetFillAmount(progress);
    if (auto* rect = ProgressFill->GetGameObject().GetComponent<Engine::UI::RectTransform>()) {
        // Scale, anchors and offsets are all set, so the width depends on progress alone and not
        // on what the layout had before.
        rect->SetLocalScale({1, 1, 1});
        rect->SetAnchors({0, 0}, {progress, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

void SeedBreedingWindow::SetCollectLook(bool failure) {
    Engine::UI::TextLabel* label = FirstLabel(CollectButton);
    if (failure) {
        SetButtonColor(CollectButton, FailureButtonColor);
        if (label != nullptr) {
            label->SetText("ОЧИСТИТЬ СЛОТ");
            label->SetColor(Color::White());
        }
        return;
    }
    // Restores what CaptureColors stored, so that has to have run before; RefreshReadyPanel sees
    // to it.
    SetButtonColor(CollectButton, collectButtonColor_);
    if (label != nullptr) {
        label->SetText(collectLabel_);
        label->SetColor(collectLabelColor_);
    }
}

void SeedBreedingWindow::RefreshReadyPanel() {
    if (workbench_ == nullptr) return;
    CaptureColors();
    const InventoryItemConfig* result = workbench_->ResultItem();
    // A cross without a result also ends in this panel: a missing item or an amount below 1 is
    // shown as a failure, and the player clears the slot with the collect button.
    if (result == nullptr || workbench_->ResultAmount() < 1) {
        SetIcon(ResultIcon, FailedResultSprite);
        SetUpperText(ResultNameText, "НИЧЕГО НЕ ПОЛУЧИЛОСЬ");
        ResultNameText->SetColor(FailureTextColor);
        ResultQualityText->SetText(
            "Гены не прижились, материалы потрачены. Эта пара запомнена — повторять её не нужно.");
        ResultQualityText->SetColor(Color::White());
        SetCollectLook(true);
    } else {
        SetCollectLook(false);
        ResultNameText->SetColor(resultNameColor_);
        SetUpperText(ResultNameText, result->RuntimeDisplayName());
        SetIcon(ResultIcon, IconOf(result));
        ResultQualityText->SetText(TextFormat::Of("{0} | Количество: {1}", GetQualityName(workbench_->ResultQuality()),
                                                  workbench_->ResultAmount()));
        if (qualityService_ != nullptr) {
            const glm::vec4 c = qualityService_->GetTier(workbench_->ResultQuality()).Color;
            ResultQualityText->SetColor({c.r, c.g, c.b, c.a});
        }
    }
    // Enabled for a failure too, since that button is then the way to empty the slot.
    CollectButton->SetInteractable(true);
}

// ---- Start and collect ----

void SeedBreedingWindow::StartBreeding() {
    if (workbench_ == nullptr) return;
    SeedBreedingFailure failure = SeedBreedingFailure::None;
    const auto& selection = *inputSelection_;
    // Slot indexes are passed as they are, including -1 for an empty input; the workbench decides
    // whether they can be used and gives the reason if not.
    if (workbench_->TryStart(selection.BaseSeedSlotIndex(), selection.MaterialSlotIndex(),
                             selection.EnhancerSlotIndex(), failure)) {
        // Emptied only after a successful start, so a refusal leaves the player's choice in place
        // to be corrected.
        inputSelection_->Reset();
        FeedbackText->SetText("");
        RefreshAll();
        return;
    }
    FeedbackText->SetText(FailureText(failure));
}

void SeedBreedingWindow::CollectResult() {
    if (workbench_ == nullptr) return;
    SeedBreedingFailure failure = SeedBreedingFailure::None;
    if (workbench_->TryCollect(failure)) {
        RefreshAll();
        return;
    }
    // The reason takes the place of the quality line and stays there until the panel is next
    // drawn.
    ResultQualityText->SetText(FailureText(failure));
}

std::string SeedBreedingWindow::FailureText(SeedBreedingFailure failure) {
    switch (failure) {
    case SeedBreedingFailure::Locked: return "Скрещиватель пока не открыт.";
    case SeedBreedingFailure::Busy: return "Верстак уже занят.";
    case SeedBreedingFailure::InvalidInput: return "Выбраны неподходящие материалы.";
    case SeedBreedingFailure::UnknownRecipe: return "Стабильный результат для этой комбинации не найден.";
    case SeedBreedingFailure::MissingItems: return "В инвентаре недостаточно выбранных предметов.";
    case SeedBreedingFailure::InventoryFull: return "В инвентаре нет места для результата.";
    case SeedBreedingFailure::KnownNoResult: return "Эта пара уже не дала результата. Выберите другое семя или ген.";
    // Gives the empty string, so there is no message when nothing went wrong.
    case SeedBreedingFailure::None: break;
    }
    return {};
}

// ---- Formats ----

float SeedBreedingWindow::DayLength() const {
    const float day = gameClock_ != nullptr ? gameClock_->CycleDurationSeconds() : 0.0f;
    // A missing clock or a day that is zero, negative, infinite or NaN counts as 240 seconds, so
    // the formats below can divide by the result.
    return std::isfinite(day) && day > 0.0f ? day : 240.0f;
}

std::string SeedBreedingWindow::FormatChance(float chance) {
    // NaN is caught first because clamp would let it through. Half to even matters for ties: a
    // chance of 0.125 is 12.5 percent and reads 12%.
    const float clamped = std::isnan(chance) ? 0.0f : std::clamp(chance, 0.0f, 1.0f);
    return TextFormat::Number(static_cast<double>(clamped) * 100.0, "0", Localization::Rounding::HalfToEven) + "%";
}

std::string SeedBreedingWindow::FormatGameDuration(float progressionSeconds) const {
    // Rounded up to whole game minutes, so a process with a little time left does not read as
    // zero. With a 240-second day one second is 6 game minutes, and 255 seconds are 1530 minutes:
    // 1 day, 1 hour and 30 minutes.
    const double raw = std::ceil(static_cast<double>(progressionSeconds) * 24.0 * 60.0 / DayLength());
    // Infinite, NaN and negative values become 0 before the cast, because converting a value that
    // does not fit the integer type is undefined.
    const std::int64_t m = std::isfinite(raw) && raw > 0.0 ? static_cast<std::int64_t>(raw) : 0;
    const std::int64_t d = m / 1440, h = (m / 60) % 24, n = m % 60;
    // Zero minutes are left out, but the hours stay even at zero: 1440 minutes read as 1 day 0
    // hours.
    if (m >= 1440) return n != 0 ? TextFormat::Of("{0} д {1} ч {2} мин", d, h, n) : TextFormat::Of("{0} д {1} ч", d, h);
    if (h == 0) return TextFormat::Of("{0} мин", n);
    if (n == 0) return TextFormat::Of("{0} ч", h);
    return TextFormat::Of("{0} ч {1} мин", h, n);
}

std::string SeedBreedingWindow::FormatCompletionTime(float progressionSeconds) const {
    // Without a calendar the time is counted from midnight of day 1.
    const double hourNow = calendar_ != nullptr ? static_cast<double>(calendar_->Hour()) : 0.0;
    const int dayNow = calendar_ != nullptr ? calendar_->DayIndex() : 1;
    double seconds = static_cast<double>(progressionSeconds);
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // Hours counted from the start of today. With a 240-second day, 100 seconds left at hour 20
    // give 10 + 20 = 30, so k is 1 and t is 6: tomorrow at 06:00.
    const double a = seconds * 24.0 / static_cast<double>(DayLength()) + hourNow;
    const double k = std::floor(a / 24.0);
    const double t = std::clamp(a - 24.0 * k, 0.0, 24.0);
    const auto hour = static_cast<std::int64_t>(std::floor(t));
    // Minutes are cut and not rounded, so they stay below 60 and never need to carry into the
    // hour.
    const auto minute = static_cast<std::int64_t>(std::floor((t - static_cast<double>(hour)) * 60.0));
    // k is the number of midnights passed; zero means the process ends today, otherwise it is
    // added to the current day.
    if (k == 0.0) return TextFormat::Of("сегодня в {0:00}:{1:00}", hour, minute);
    return TextFormat::Of("день {0}, {1:00}:{2:00}", static_cast<std::int64_t>(dayNow) + static_cast<std::int64_t>(k),
                          hour, minute);
}

std::string SeedBreedingWindow::GetQualityName(ItemQuality quality) const {
    // Without the quality service the name comes from the enum's own text and not from the tier's
    // display name.
    return qualityService_ != nullptr ? qualityService_->GetTier(quality).DisplayName
                                      : Config::Inventory::Item::ToString(quality);
}

} // namespace Runtime::UI::SeedBreeding
