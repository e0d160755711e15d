// The audio bridge in the real Gameplay scene: which sound each signal plays and where,
// the loops it keeps (mowers, ambience by the hour), and the sounds it gives UI controls.
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Selectable.h"
#include "Engine/UI/Events/ExecuteEvents.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioService.h"
#include "Runtime/Audio/Core/SoundEvent.h"
#include "Runtime/Audio/GameplayAudioBridge.h"
#include "Runtime/Audio/UiSoundFeedback.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameSignals/BioRootProcessedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"
#include "Runtime/GameSignals/SeedBreedingCompletedSignal.h"
#include "Runtime/GameSignals/SeedBreedingStartedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/GameSignals/MerchantDeliveryCompletedSignal.h"
#include "Runtime/GameSignals/MerchantDeliveryItemCollectedSignal.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/GameSignals/PlantPotHarvestedSignal.h"
#include "Runtime/GameSignals/PlantPotSeedPlantedSignal.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Support/HeadlessGameplay.h"

namespace {

namespace S = Runtime::GameSignals;
using Runtime::Audio::GameAudio;
using Runtime::Audio::GameAudioService;

// Loads the gameplay scene before each test and looks up the objects that the bridge works
// between. The tests publish a signal or change an object's state, then read the sound service's
// play counts and voices to see what the bridge made of it.
class AudioBridge : public TestSupport::HeadlessGameplayTest {
protected:
    void SetUp() override {
        HeadlessGameplayTest::SetUp();
        Load();
        installer = Find<Runtime::Installers::GameplayInstaller>();
        calendar = Find<Runtime::Environment::GameCalendar>();
        // These are fatal checks, as the tests use the pointers without testing them again.
        ASSERT_NE(installer, nullptr);
        ASSERT_NE(calendar, nullptr);
        sounds = GameAudio::Service();
        ASSERT_NE(sounds, nullptr);
        Step(30); // past the scene-load guard of the sound service
    }

    // Where the latest one-shot of the id was placed, or none when it did not play.
    const GameAudioService::Voice* LastShot(const std::string& id) const {
        // Takes the first playing match in pool order, which is the latest shot as long as one
        // voice of that id is sounding. The pointer leads into the service's own pool, where a
        // later play may reuse the voice, so read it before playing more.
        for (const auto& voice : sounds->OneShotVoices())
            if (voice.Event && voice.Event->Id == id && voice.Source->IsPlaying()) return &voice;
        return nullptr;
    }
    // The loop voice of the id for the owner, or none.
    const GameAudioService::Voice* Loop(const std::string& id, const Engine::Component& owner) const {
        // The id alone is not enough, since several owners can each keep a voice of the same loop.
        // The owner is compared by its transform, which is what a loop request passes.
        for (const auto& voice : sounds->LoopVoices())
            if (voice.Event && voice.Event->Id == id && voice.Owner.Get() == &owner.GetTransform()) return &voice;
        return nullptr;
    }
    // Reads the gain that the loop is heading for, so a test need not wait for the fade. The
    // result is 0 both for a voice fading out and for no voice at all; a test that must tell them
    // apart asks Loop.
    float TargetOf(const std::string& id, const Engine::Component& owner) const {
        const auto* voice = Loop(id, owner);
        return voice ? voice->TargetGain : 0.0f;
    }
    // Past the next loop refresh.
    void Refresh() { Step(14); }

    Runtime::Installers::GameplayInstaller* installer = nullptr;
    Runtime::Environment::GameCalendar* calendar = nullptr;
    GameAudioService* sounds = nullptr;
};

// Each case publishes one signal by hand and expects exactly one more play of its sound. Every
// case has an id of its own, so no cooldown of an earlier case can refuse it, even though no time
// passes between them.
TEST_F(AudioBridge, SignalsPlayTheirSoundsWhereTheyHappen) {
    auto& bus = Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>();
    auto* place = installer->ScenePlantPlaces.at(2 * 9);
    auto* pot = installer->ScenePlantPots.at(0);
    // The signals carry a bare pointer to the configuration, so this handle stays in scope for the
    // whole test.
    const auto seed = Asset<Config::Inventory::Item::InventoryItemConfig>("Items/Seeds/PeaShooterSeed");
    // Sounds without a place in the world, such as those of the shop, are expected at the origin.
    // The pickup sound is different: it is expected at the main camera.
    const glm::vec3 origin(0.0f);
    struct Case {
        const char* Id;
        std::function<void()> Publish;
        glm::vec3 At;
    };
    const std::vector<Case> cases{
        {"plant_place", [&] { bus.Publish(S::PlantPlacedSignal{place, nullptr, nullptr}); }, place->GetTransform().Position()},
        {"seed_plant", [&] { bus.Publish(S::PlantPotSeedPlantedSignal{pot, seed.get(), nullptr}); }, pot->GetTransform().Position()},
        {"process_accelerate", [&] { bus.Publish(S::ProcessAcceleratedSignal{pot, nullptr, nullptr}); }, pot->GetTransform().Position()},
        {"shop_buy", [&] { bus.Publish(S::MerchantItemBoughtSignal{seed.get(), 1, 15}); }, origin},
        {"shop_sell", [&] { bus.Publish(S::MerchantItemSoldSignal{seed.get(), 1, 5}); }, origin},
        {"delivery_arrived", [&] { bus.Publish(S::MerchantDeliveryCompletedSignal{3, 1}); }, origin},
        {"item_pickup", [&] { bus.Publish(S::MerchantDeliveryItemCollectedSignal{seed.get(), 1}); },
         Engine::Camera::Main()->GetTransform().Position()},
        {"wave_complete", [&] { bus.Publish(S::WaveCompletedSignal{nullptr, nullptr, 0}); }, origin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        const int before = sounds->PlayedCount(c.Id);
        c.Publish();
        // Checked straight after publishing and without a step, so the bridge has to play the
        // sound while it handles the signal.
        EXPECT_EQ(sounds->PlayedCount(c.Id), before + 1);
        const auto* shot = LastShot(c.Id);
        ASSERT_NE(shot, nullptr);
        EXPECT_LT(glm::length(shot->Source->GetTransform().Position() - c.At), 1e-3f);
    }
    // The harvest sound waits out the seed sound's voice; then neither the owner-less pot
    // nor a delivery of nothing sounds.
    Step(60);
    const int harvests = sounds->PlayedCount("plant_harvest");
    bus.Publish(S::PlantPotHarvestedSignal{pot});
    EXPECT_EQ(sounds->PlayedCount("plant_harvest"), harvests + 1);
    bus.Publish(S::PlantPotHarvestedSignal{nullptr});
    const int deliveries = sounds->PlayedCount("delivery_arrived");
    // Time passes before the empty delivery, so a cooldown left from the earlier one cannot be the
    // reason for its silence. The second value of the signal is what differs: 1 sounded above, 0
    // must not.
    Step(60);
    bus.Publish(S::MerchantDeliveryCompletedSignal{3, 0});
    EXPECT_EQ(sounds->PlayedCount("plant_harvest"), harvests + 1);
    EXPECT_EQ(sounds->PlayedCount("delivery_arrived"), deliveries);
}

// Raises the controller's event directly, so no quest has to be played through. An increase of
// exactly 1 would also show up a bridge that had subscribed twice.
TEST_F(AudioBridge, AQuestCompletionChimesOnce) {
    auto& quests = Resolve<Infrastructure::Services::Quests::QuestController>();
    const auto quest = Asset<Infrastructure::Services::Quests::QuestConfig>("Quests/Day1Tutorial");
    const int before = sounds->PlayedCount("quest_complete");
    quests.QuestCompleted.Raise(*quest);
    EXPECT_EQ(sounds->PlayedCount("quest_complete"), before + 1);
}

// In each case the birds and the crickets add up to 1. At 21.0 the birds are still at full gain,
// at 21.5 both are at half, at 2.0 only the crickets are left, and at 6.0 the birds are back at
// full gain. The wind stays at 0.55 throughout.
TEST_F(AudioBridge, AmbienceFollowsTheHourWithTheWindAlwaysAtItsGain) {
    struct Case {
        float Hour, Birds, Crickets;
    };
    for (const Case& c : {Case{12.0f, 1.0f, 0.0f}, Case{21.5f, 0.5f, 0.5f}, Case{2.0f, 0.0f, 1.0f},
                          Case{21.0f, 1.0f, 0.0f}, Case{6.0f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.Hour);
        // Puts the clock straight to the hour. The targets follow at the bridge's next loop
        // refresh, so the test steps past one before it reads them.
        calendar->Restore(1, c.Hour);
        Refresh();
        EXPECT_NEAR(TargetOf("amb_wind_loop", *calendar), 0.55f, 1e-3f);
        EXPECT_NEAR(TargetOf("amb_birds_loop", *calendar), c.Birds, 0.02f);
        EXPECT_NEAR(TargetOf("amb_crickets_loop", *calendar), c.Crickets, 0.02f);
    }
}

// Three states are read, each after a refresh: standing still gives no voice, driving gives a
// target of 1, and disabling a mower that was driving gives a target of 0.
TEST_F(AudioBridge, AMowersMotorRunsOnlyWhileItDrivesAndIsEnabled) {
    ASSERT_FALSE(installer->SceneGrassCutters.empty());
    auto* mower = installer->SceneGrassCutters.front();
    Refresh();
    EXPECT_EQ(Loop("mower_motor_loop", *mower), nullptr) << "a silent refresh starts no voice";
    mower->Activate();
    Refresh();
    EXPECT_FLOAT_EQ(TargetOf("mower_motor_loop", *mower), 1.0f);
    mower->SetEnabled(false);
    Refresh();
    EXPECT_FLOAT_EQ(TargetOf("mower_motor_loop", *mower), 0.0f) << "disabled: fading out";
}

// The load sound comes from the signal, while the hum comes from the machine's own state. The
// signal published by hand does not set the machine to work, so after it there is a load sound but
// still no hum.
TEST_F(AudioBridge, TheBiorootMachineSoundsAtItselfAndHumsOnlyWhileItWorks) {
    auto* machine = Find<Runtime::Bioroot::BioRootProcessor>();
    ASSERT_NE(machine, nullptr);
    auto& bus = Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>();
    bus.Publish(S::BioRootProcessingStartedSignal{machine, nullptr, nullptr});
    const auto* load = LastShot("bioroot_load");
    ASSERT_NE(load, nullptr);
    EXPECT_LT(glm::length(load->Source->GetTransform().Position() - machine->GetTransform().Position()), 1e-3f);

    Refresh();
    EXPECT_EQ(Loop("bioroot_work_loop", *machine), nullptr) << "idle: no voice";
    const auto corpse = Asset<Config::Inventory::Item::InventoryItemConfig>("Items/Corpses/ZombieCorpse");
    // Puts one corpse into slot 8, the slot the machine is then told to take its input from.
    // Without the item there would be nothing to process.
    installer->PlayerInventory->RestoreSlot(8, corpse.get(), 1);
    ASSERT_TRUE(machine->TryStartWorkbenchProcess(0, installer->PlayerInventory, 8, nullptr));
    Refresh();
    EXPECT_FLOAT_EQ(TargetOf("bioroot_work_loop", *machine), 1.0f);
    // The process has not been ended here, so the hum must also depend on the machine being
    // enabled and not only on its work.
    machine->SetEnabled(false);
    Refresh();
    EXPECT_FLOAT_EQ(TargetOf("bioroot_work_loop", *machine), 0.0f) << "disabled while working: fading out";
}

// Both signals are published by hand and leave the workbench idle. The two sounds must be heard at
// the bench, yet the hum must not start, because it follows the bench's phase and not the signals.
TEST_F(AudioBridge, TheWorkbenchSoundsAtItselfAndIsSilentWhileIdle) {
    auto* workbench = Find<Runtime::SeedBreeding::SeedBreedingWorkbench>();
    ASSERT_NE(workbench, nullptr);
    auto& bus = Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>();
    for (const char* id : {"breeding_start", "breeding_ready"}) {
        SCOPED_TRACE(id);
        // Turned into a string so that the text is compared; comparing two character pointers
        // would compare addresses.
        if (std::string(id) == "breeding_start") {
            bus.Publish(S::SeedBreedingStartedSignal{workbench, nullptr});
        } else {
            bus.Publish(S::SeedBreedingCompletedSignal{workbench, nullptr, nullptr});
        }
        const auto* shot = LastShot(id);
        ASSERT_NE(shot, nullptr);
        EXPECT_LT(glm::length(shot->Source->GetTransform().Position() - workbench->GetTransform().Position()), 1e-3f);
    }
    Refresh();
    EXPECT_EQ(workbench->Phase(), Runtime::SeedBreeding::SeedBreedingProcessPhase::Idle);
    EXPECT_EQ(Loop("breeding_work_loop", *workbench), nullptr) << "idle: no hum";
}

// Follows one button through three states: enabled, disabled, and locked by its own click. The
// sounds come from a feedback component that the bridge adds to controls it finds, so the test
// never adds one itself.
TEST_F(AudioBridge, ControlsGetTheirFeedbackAndSoundOnlyWhenTheyShould) {
    auto* button = &scene->CreateGameObject("Play").AddComponent<Engine::UI::Button>();
    // The button is new to the bridge, which looks for controls from time to time. The steps give
    // it the chance to find this one.
    Step(70);
    for (auto* control : Engine::UI::Selectable::AllSelectables()) {
        EXPECT_NE(control->GetGameObject().GetComponent<Runtime::Audio::UiSoundFeedback>(), nullptr)
            << "every active control within a second: " << control->GetGameObject().Name();
    }
    Engine::GameObject& object = button->GetGameObject();
    Engine::UI::PointerEventData pointer;
    // The pointer events are sent straight to the button's object through the handler interfaces,
    // so the test needs neither a real pointer nor a place on the screen.
    const auto hover = [&] {
        Engine::UI::ExecuteEvents::Execute<Engine::UI::IPointerEnterHandler>(
            &object, [&](Engine::UI::IPointerEnterHandler& h) { h.OnPointerEnter(pointer); });
    };
    const auto click = [&] {
        Engine::UI::ExecuteEvents::Execute<Engine::UI::IPointerClickHandler>(
            &object, [&](Engine::UI::IPointerClickHandler& h) { h.OnPointerClick(pointer); });
    };
    struct Counts {
        int Hover, Click, Error;
    };
    // A snapshot of the running totals. Comparing two of them leaves only what happened in
    // between, whatever the scene has played before.
    const auto counts = [&] {
        return Counts{sounds->PlayedCount("ui_hover"), sounds->PlayedCount("ui_click"), sounds->PlayedCount("ui_error")};
    };
    // Enabled: hover and click each sound once, and the click is no error.
    Counts before = counts();
    hover();
    click();
    Counts after = counts();
    EXPECT_EQ(after.Hover, before.Hover + 1);
    EXPECT_EQ(after.Click, before.Click + 1);
    EXPECT_EQ(after.Error, before.Error);
    // Disabled: hovering is silent, clicking is the error alone.
    Step(30);
    button->SetInteractable(false);
    before = counts();
    hover();
    click();
    after = counts();
    EXPECT_EQ(after.Hover, before.Hover);
    EXPECT_EQ(after.Click, before.Click);
    EXPECT_EQ(after.Error, before.Error + 1);
    // A handler that locks its own button on the click: that click was accepted.
    Step(30);
    button->SetInteractable(true);
    // By the time the click has been handled, the button is no longer interactable. Feedback that
    // judged by the state after the handler would take the accepted click for an error, so the
    // state before it has to count.
    auto lockOnClick = button->OnClick().Add([button] { button->SetInteractable(false); });
    before = counts();
    click();
    after = counts();
    EXPECT_EQ(after.Click, before.Click + 1);
    EXPECT_EQ(after.Error, before.Error);
}

// At least 65 controls are needed because 65 is the first count above 64, which makes the expected
// size 128. If the scene already holds 65 or more, one is added, so 130 existing controls would
// give 131 and a size of 256.
TEST_F(AudioBridge, TheScanBufferGrowsToThePowerOfTwoAtOrAboveTheControlCount) {
    auto& bridge = Resolve<Runtime::Audio::GameplayAudioBridge>();
    Engine::GameObject& root = scene->CreateGameObject("Many buttons");
    const int existing = Engine::UI::Selectable::AllSelectableCount();
    const int wanted = std::max(65, existing + 1);
    // Creates exactly the missing number of buttons. The check after it makes sure that each one
    // was counted at once, as the expected size is worked out from that total.
    for (int i = existing; i < wanted; ++i) root.CreateChild("Button").AddComponent<Engine::UI::Button>();
    ASSERT_EQ(Engine::UI::Selectable::AllSelectableCount(), wanted);
    // Called directly instead of waiting for the next periodic scan, so the size belongs to the
    // count checked just before.
    bridge.RefreshUiFeedback();
    EXPECT_EQ(bridge.ScanBufferSize(), std::bit_ceil(static_cast<std::size_t>(wanted)));
}

} // namespace
