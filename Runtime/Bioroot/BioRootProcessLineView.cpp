/*
 * Draws one process line from the processor's job and the stacks the window has staged for that
 * line. Initialize has to come first, because it sets the owner and the line index that Refresh
 * and the click handlers work with. Refresh works out whether the line is locked, free, running or
 * ready, toggles the matching roots, and hands stacks, progress and outputs to ShowStaged,
 * SetProgress and ShowResults. The two that show stacks remember what they last drew and skip
 * equal input after the first draw. Clicks change nothing here: they go to the owner.
 */
#include "Runtime/Bioroot/BioRootProcessLineView.h"

#include <algorithm>
#include <cmath>

#include "Config/Bioroot/BioRootEconomyConfig.h"
#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/BioRootStagingSlot.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/UI/Common/GardenProgressFill.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"

namespace Runtime::Bioroot {

using Localization::Rounding;
using Localization::TextFormat;

namespace {

// Writes only on a difference, so a repeated Refresh with the same state leaves the object alone.
// Null is skipped, which lets a scene leave parts out.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
}

void SetText(Engine::UI::TextLabel* label, const std::string& text) {
    if (label != nullptr && label->Text() != text) label->SetText(text);
}

} // namespace

BioRootProcessLineView::BioRootProcessLineView() = default;
BioRootProcessLineView::~BioRootProcessLineView() = default;

// A button with a theme component is switched through it, and the button itself is set directly
// only when there is none.
void BioRootProcessLineView::SetInteractable(Engine::UI::Button* button, bool value) {
    if (button == nullptr || button->Interactable() == value) return;
    if (auto* theme = button->GetGameObject().GetComponent<UI::Theme::UiButtonThemeComponent>()) {
        theme->SetInteractable(value);
    } else {
        button->SetInteractable(value);
    }
}

// Whole hours are cut off first and only the rest becomes minutes: 2.25 gives 2 hours and 0.25 *
// 60 = 15 minutes. Negative time counts as zero.
std::string BioRootProcessLineView::FormatRemaining(float gameHours) {
    const float hours = std::floor(std::max(0.0f, gameHours));
    // Half to even, and never 60: 1 h 59.7 min reads 1 h 59 min.
    const float minutes = std::clamp(std::nearbyint((std::max(0.0f, gameHours) - hours) * 60.0f), 0.0f, 59.0f);
    return TextFormat::Of("ОСТАЛОСЬ: {0} Ч {1:00} МИН", static_cast<std::int64_t>(hours), static_cast<std::int64_t>(minutes));
}

// May run again with another owner or index: the fields and slot bindings are replaced, but the
// click handlers are added once, since a second set would run each action twice per click. The
// handlers read owner_ and processLineIndex_ at click time, so they follow the latest call.
void BioRootProcessLineView::Initialize(BioRootInventoryWindow* owner, int processLineIndex) {
    owner_ = owner;
    processLineIndex_ = processLineIndex;
    if (InputSlot != nullptr) InputSlot->Bind(owner, processLineIndex);
    if (AcceleratorSlot != nullptr) AcceleratorSlot->Bind(owner, processLineIndex);
    if (!initialized_) {
        initialized_ = true;
        if (StartButton != nullptr) clicks_.push_back(StartButton->OnClick().Add([this] { if (owner_) owner_->StartProcess(*this); }));
        if (ApplyAcceleratorButton != nullptr)
            clicks_.push_back(ApplyAcceleratorButton->OnClick().Add([this] { if (owner_) owner_->ApplyAccelerator(*this); }));
        if (TakeAllButton != nullptr) clicks_.push_back(TakeAllButton->OnClick().Add([this] { if (owner_) owner_->TakeAll(*this); }));
        if (BuyButton != nullptr) clicks_.push_back(BuyButton->OnClick().Add([this] { if (owner_) owner_->BuyLine(processLineIndex_); }));
    }
    lastHasProcess_ = false;
    lastReady_ = false;
}

// Title, roots and price are set for both states. A locked line then returns early, so its slots,
// progress and results keep what they last showed. A null processor reads as a line without a job.
void BioRootProcessLineView::Refresh(BioRootProcessor* processor, bool isUnlocked, int unlockPrice) {
    isUnlocked_ = isUnlocked;
    // Indices count from 0 and titles from 1, so index 2 is titled 3.
    const std::string title = TextFormat::Of("ПРОЦЕСС {0}", processLineIndex_ + 1);
    SetText(ProcessTitle, title);
    SetText(LockedProcessTitle, title);
    SetActive(WorkRoot, isUnlocked);
    SetActive(LockedRoot, !isUnlocked);
    // UnavailablePrice is a marker, not an amount: it shows as a dash and keeps the buy button off
    // without asking the owner.
    const bool priced = unlockPrice != Config::Bioroot::BioRootEconomyConfig::UnavailablePrice;
    const std::string priceText = priced ? std::to_string(unlockPrice) : "—";
    SetText(PriceText, priceText);
    if (UI::Theme::UiThemeApplier::UsesAuthoredArtwork()) SetText(BuyButtonLabel, "ОТКРЫТЬ · " + priceText);

    if (!isUnlocked) {
        SetInteractable(BuyButton, priced && owner_ != nullptr && owner_->CanBuyLine(processLineIndex_, unlockPrice));
        return;
    }
    SetInteractable(BuyButton, false);

    BioRootProcessSnapshot snapshot;
    // From here exactly one of free, running and ready holds. The snapshot points into the
    // processor's job, so it is used within this call and not kept.
    const bool hasProcess = processor != nullptr && processor->TryGetProcess(processLineIndex_, snapshot);
    const bool ready = hasProcess && snapshot.IsReady;
    const bool running = hasProcess && !ready;
    if (hasProcess != lastHasProcess_ || ready != lastReady_) {
        lastHasProcess_ = hasProcess;
        lastReady_ = ready;
    }
    const bool validInput = owner_ != nullptr && owner_->HasValidInput(processLineIndex_);
    const bool validAccelerator = owner_ != nullptr && owner_->HasValidAccelerator(processLineIndex_);

    // The staging slot and the locked input take turns: a free line shows the slot, a line with a
    // job shows the job's material. The placeholder needs a free line without valid input.
    SetActive(InputRoot, !hasProcess);
    SetActive(InputPlaceholderRoot, !hasProcess && !validInput);
    SetActive(LockedInputRoot, hasProcess);
    if (hasProcess && LockedInputIcon != nullptr) {
        const auto& icon = snapshot.Material != nullptr ? snapshot.Material->Icon : nullptr;
        LockedInputIcon->SetSprite(icon);
        // Without an icon the image is switched off, so it does not draw with no sprite.
        LockedInputIcon->SetEnabled(icon != nullptr);
    }
    if (hasProcess) SetText(LockedInputStateText, "В РАБОТЕ");

    SetActive(StartButton != nullptr ? &StartButton->GetGameObject() : nullptr, !hasProcess);
    SetInteractable(StartButton, !hasProcess && validInput);
    SetActive(AcceleratorRoot, running);
    SetInteractable(ApplyAcceleratorButton, running && validAccelerator);
    SetActive(ResultRoot, ready);
    SetActive(RunningStatus, running);
    SetInteractable(TakeAllButton, ready);

    // Empty stacks are passed where staging has no meaning: input once a job holds the line,
    // accelerator unless a job is running. This clears what the slot showed before.
    ShowStaged(hasProcess || owner_ == nullptr ? Inventory::ItemStack{} : owner_->StagedInput(processLineIndex_),
               running && owner_ != nullptr ? owner_->StagedAccelerator(processLineIndex_) : Inventory::ItemStack{});

    if (hasProcess) {
        SetText(StatusText, ready ? "ГОТОВО" : "ПЕРЕРАБОТКА");
        // The processor needs no null check here, because hasProcess is true only when it was
        // present.
        SetText(TimeText, ready ? "ГОТОВО К ПОЛУЧЕНИЮ" : FormatRemaining(processor->ToGameHours(snapshot.RemainingTime)));
        SetProgress(snapshot.Progress());
        // Outputs are passed on only once ready, so a running job shows empty result slots.
        ShowResults(ready ? snapshot.Outputs : nullptr);
    } else {
        SetText(StatusText, validInput ? "Готов к запуску" : "Перетащи останки в слот");
        SetText(TimeText, validInput ? "Материал: 1 тело" : "Ожидание материала");
        SetProgress(0.0f);
        ShowResults(nullptr);
    }
}

namespace {
void ShowStack(UI::Inventory::InventorySlotView* view, const Inventory::ItemStack& stack) {
    if (view == nullptr) return;
    if (stack.IsEmpty()) {
        view->SetEmpty();
    } else {
        view->SetSlot(Inventory::InventorySlot(stack));
    }
}
UI::Inventory::InventorySlotView* ViewOf(BioRootStagingSlot* slot) { return slot != nullptr ? slot->View : nullptr; }
} // namespace

// The remembered stacks start as default ones, equal to what Refresh passes for nothing staged.
// Without initializedViews_ an empty first call would compare equal and the views would never be
// set to empty.
void BioRootProcessLineView::ShowStaged(const Inventory::ItemStack& input, const Inventory::ItemStack& accelerator) {
    if (input != shownInput_ || !initializedViews_) ShowStack(ViewOf(InputSlot), input);
    if (accelerator != shownAccelerator_ || !initializedViews_) ShowStack(ViewOf(AcceleratorSlot), accelerator);
    initializedViews_ = true;
    shownInput_ = input;
    shownAccelerator_ = accelerator;
}

void BioRootProcessLineView::SetProgress(float value) {
    // Tested before the clamp, because a NaN would pass through std::clamp unchanged. NaN and
    // infinities show as 0.
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    shownProgress_ = value;
    if (ProgressFill != nullptr) {
        if (auto* fill = ProgressFill->GetGameObject().GetComponent<UI::Common::GardenProgressFill>()) {
            fill->SetValue(value);
        } else if (UI::Theme::UiThemeApplier::UsesAuthoredArtwork() && ProgressFill->GetType() == Engine::UI::Image::Type::Filled) {
            ProgressFill->SetFillAmount(value);
        } else {
            // Here the bar is sized by its anchors, so the fill amount goes to 1 and cannot cut
            // the image a second time.
            ProgressFill->SetFillAmount(1.0f);
            ProgressFill->SetType(ProgressFill->GetSprite() != nullptr ? Engine::UI::Image::Type::Sliced : Engine::UI::Image::Type::Simple);
            ProgressFill->SetPixelsPerUnitMultiplier(3.0f);
            Engine::UI::RectTransform& rect = ProgressFill->GetRectTransform();
            rect.SetLocalScale({1.0f, 1.0f, 1.0f});
            // With both offsets at zero the right anchor sets the width: 0.4 covers the left 40
            // percent of the parent.
            rect.SetAnchors({0.0f, 0.0f}, {value, 1.0f});
            rect.SetOffsetMin({0.0f, 0.0f});
            rect.SetOffsetMax({0.0f, 0.0f});
        }
    }
    // Rounded, not cut, so 0.996 already reads 100% although the job may still be running.
    const double percent = std::nearbyint(static_cast<double>(value) * 100.0);
    SetText(ProgressText, TextFormat::Of("{0}%", static_cast<std::int64_t>(percent)));
}

// Makes, shows and lays out the result slots. Both authored slots are needed, as copies take their
// anchors, pivot and size from the second. Slots once made are kept and only hidden when fewer are
// wanted.
void BioRootProcessLineView::EnsureResultSlots(int requested) {
    if (FirstResult == nullptr || SecondResult == nullptr) return;
    if (resultSlots_.empty()) {
        resultSlots_ = {FirstResult, SecondResult};
        // Recorded once, before the layout below moves anything; the two-slot layout is put back
        // from these values.
        firstResultPosition_ = FirstResult->AnchoredPosition();
        secondResultPosition_ = SecondResult->AnchoredPosition();
        resultSlotSize_ = FirstResult->SizeDelta();
    }
    // No outputs still give 2 slots, and 5 outputs give MaxResultSlots.
    const int count = std::clamp(requested, 2, MaxResultSlots);
    Engine::UI::RectTransform* parent = SecondResult->ParentRect();
    // Without a template or a scene the list stays shorter than count, which is why the loops
    // below are also bounded by its size.
    while (static_cast<int>(resultSlots_.size()) < count && ResultSlotTemplate != nullptr &&
           GetGameObject().GetScene() != nullptr) {
        Engine::GameObject& copy = ResultSlotTemplate->Instantiate(*GetGameObject().GetScene(),
                                                                   parent != nullptr ? &parent->GetTransform() : nullptr);
        copy.SetName("ResultSlot_" + std::to_string(resultSlots_.size() + 1));
        auto* rect = copy.GetComponent<Engine::UI::RectTransform>();
        if (rect == nullptr) break;
        rect->SetAnchors(SecondResult->AnchorMin(), SecondResult->AnchorMax());
        rect->SetPivot(SecondResult->Pivot());
        rect->SetSizeDelta(SecondResult->SizeDelta());
        resultSlots_.push_back(rect);
    }
    for (std::size_t i = 0; i < resultSlots_.size(); ++i)
        SetActive(&resultSlots_[i]->GetGameObject(), static_cast<int>(i) < count);
    if (count == shownResultSlots_) return;
    shownResultSlots_ = count;
    if (count <= 2) {
        FirstResult->SetAnchoredPosition(firstResultPosition_);
        FirstResult->SetSizeDelta(resultSlotSize_);
        SecondResult->SetAnchoredPosition(secondResultPosition_);
        SecondResult->SetSizeDelta(resultSlotSize_);
        return;
    }
    float width = 0.0f;
    if (parent != nullptr) {
        width = parent->GetRect().Size().x;
        // The size delta stands in when the computed width is not above 1. The negated test also
        // catches a NaN.
        if (!(width > 1.0f)) width = parent->SizeDelta().x;
    }
    const float n = static_cast<float>(count);
    // The slots shrink to fit but never grow past the authored width. With authored slots of 100,
    // a width of 400 and 4 slots: (400 - 24) / 4 = 94, y drops by 3, start is 0 and the slots sit
    // at 0, 102, 204 and 306. With 3 slots the size stays 100 and the row starts at 42.
    const float size = std::min(resultSlotSize_.x, (width - (n - 1.0f) * ResultSlotGap) / n);
    const float y = firstResultPosition_.y - (resultSlotSize_.y - size) * 0.5f;
    const float start = (width - ((n - 1.0f) * ResultSlotGap + n * size)) * 0.5f;
    for (int i = 0; i < count && i < static_cast<int>(resultSlots_.size()); ++i) {
        Engine::UI::RectTransform* slot = resultSlots_[static_cast<std::size_t>(i)];
        slot->SetSizeDelta({size, size});
        slot->SetAnchoredPosition({start + static_cast<float>(i) * (size + ResultSlotGap), y});
    }
}

void BioRootProcessLineView::ShowResults(const std::vector<Inventory::ItemStack>* outputs) {
    const int requested = outputs != nullptr ? static_cast<int>(outputs->size()) : 0;
    EnsureResultSlots(requested);
    // One entry per existing slot, padded with empty stacks, so a null or shorter list clears the
    // slots left over. A newly made slot changes the length and so forces a redraw.
    std::vector<Inventory::ItemStack> results(resultSlots_.size());
    for (std::size_t i = 0; i < resultSlots_.size() && outputs != nullptr && i < outputs->size(); ++i) results[i] = (*outputs)[i];
    if (results == shownResults_) return;
    shownResults_ = results;
    for (std::size_t i = 0; i < resultSlots_.size(); ++i)
        ShowStack(resultSlots_[i]->GetGameObject().GetComponent<UI::Inventory::InventorySlotView>(), results[i]);
}

} // namespace Runtime::Bioroot
