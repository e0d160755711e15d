#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Engine {
class GameObject;
class Template;
} // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class TextLabel;
} // namespace Engine::UI

namespace Runtime::Bioroot {

class BioRootInventoryWindow;
class BioRootStagingSlot;
class BioRootProcessor;

// One process line of the bioroot window: its input and accelerator slots, its running
// state and its results, or its price while locked. The staged stacks are reservations of
// backpack slots held by the window; the line only shows them.
class BioRootProcessLineView : public Engine::Behaviour {
public:
    static constexpr int MaxResultSlots = 4;
    static constexpr float ResultSlotGap = 8.0f;

    // Set by the scene builder.
    Engine::GameObject* WorkRoot = nullptr;
    Engine::GameObject* RunningStatus = nullptr;
    Engine::GameObject* LockedRoot = nullptr;
    Engine::UI::TextLabel* ProcessTitle = nullptr;
    Engine::UI::TextLabel* LockedProcessTitle = nullptr;
    Engine::UI::TextLabel* StatusText = nullptr;
    Engine::UI::TextLabel* TimeText = nullptr;
    Engine::UI::TextLabel* ProgressText = nullptr;
    Engine::UI::TextLabel* PriceText = nullptr;
    Engine::UI::Image* ProgressFill = nullptr;
    Engine::GameObject* InputRoot = nullptr;
    BioRootStagingSlot* InputSlot = nullptr;
    BioRootStagingSlot* AcceleratorSlot = nullptr;
    Engine::GameObject* InputPlaceholderRoot = nullptr;
    Engine::UI::Image* InputPlaceholderIcon = nullptr;
    Engine::GameObject* LockedInputRoot = nullptr;
    Engine::UI::Image* LockedInputIcon = nullptr;
    Engine::UI::TextLabel* LockedInputStateText = nullptr;
    Engine::GameObject* AcceleratorRoot = nullptr;
    Engine::GameObject* ResultRoot = nullptr;
    Engine::UI::Button* StartButton = nullptr;
    Engine::UI::Button* ApplyAcceleratorButton = nullptr;
    Engine::UI::Button* TakeAllButton = nullptr;
    Engine::UI::Button* BuyButton = nullptr;
    Engine::UI::TextLabel* BuyButtonLabel = nullptr;
    // The two authored result slots, made from ResultSlotTemplate; the third and fourth are
    // made from it too, under the second one's parent.
    Engine::UI::RectTransform* FirstResult = nullptr;
    Engine::UI::RectTransform* SecondResult = nullptr;
    const Engine::Template* ResultSlotTemplate = nullptr;

    BioRootProcessLineView();
    ~BioRootProcessLineView() override;

    void Initialize(BioRootInventoryWindow* owner, int processLineIndex);
    void Refresh(BioRootProcessor* processor, bool isUnlocked, int unlockPrice);

    int ProcessLineIndex() const { return processLineIndex_; }
    bool IsUnlocked() const { return isUnlocked_; }
    // What the result slots show now, in slot order (an empty stack for an empty slot).
    const std::vector<Inventory::ItemStack>& ShownResults() const { return shownResults_; }
    int ShownResultSlots() const { return shownResultSlots_; }
    // The staged stacks shown in the input and accelerator slots.
    const Inventory::ItemStack& ShownInput() const { return shownInput_; }
    const Inventory::ItemStack& ShownAccelerator() const { return shownAccelerator_; }
    float ShownProgress() const { return shownProgress_; }

    static std::string FormatRemaining(float gameHours);
    static void SetInteractable(Engine::UI::Button* button, bool value);

    // The result slots made so far: the two authored ones first.
    const std::vector<Engine::UI::RectTransform*>& ResultSlots() const { return resultSlots_; }

private:
    void EnsureResultSlots(int requested);
    void SetProgress(float value);
    void ShowResults(const std::vector<Inventory::ItemStack>* outputs);
    void ShowStaged(const Inventory::ItemStack& input, const Inventory::ItemStack& accelerator);

    BioRootInventoryWindow* owner_ = nullptr;
    int processLineIndex_ = 0;
    bool initialized_ = false;
    bool isUnlocked_ = false;
    bool lastHasProcess_ = false;
    bool lastReady_ = false;
    bool initializedViews_ = false;
    int shownResultSlots_ = 0;
    float shownProgress_ = 0.0f;
    std::vector<Inventory::ItemStack> shownResults_;
    std::vector<Engine::UI::RectTransform*> resultSlots_;
    glm::vec2 firstResultPosition_{0.0f};
    glm::vec2 secondResultPosition_{0.0f};
    glm::vec2 resultSlotSize_{0.0f};
    Inventory::ItemStack shownInput_;
    Inventory::ItemStack shownAccelerator_;
    std::vector<Engine::Subscription> clicks_;
};

} // namespace Runtime::Bioroot
