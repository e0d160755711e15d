/*
 * Runs quest lifecycle objects and step triggers against a real QuestController in a loaded scene,
 * with in-memory fakes for saving. The fixture builds the controller first and then lets each test
 * add its own objects, which are constructed with that controller. Loading only builds the scene;
 * a test then steps a frame before it expects an object to react to the quest's state. Progress
 * goes in through the controller or a trigger, and the results are read back from the controller
 * and from the objects' active state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Host.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/TestBackends.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestFakes.h"
#include "Infrastructure/Services/Quests/QuestLifecycleObject.h"
#include "Infrastructure/Services/Quests/QuestStepTrigger.h"

namespace {

using namespace Infrastructure::Services::Quests;

std::shared_ptr<QuestStepConfig> Step(const std::string& id, int required) {
    auto step = std::make_shared<QuestStepConfig>();
    step->SetName("Quests/" + id);
    step->Id = id;
    step->RequiredProgress = required;
    return step;
}

// The quest has a single step, so finishing that step finishes the quest.
std::shared_ptr<QuestConfig> Quest(const std::string& id, std::shared_ptr<QuestStepConfig> step) {
    auto quest = std::make_shared<QuestConfig>();
    quest->SetName("Quests/" + id);
    quest->Id = id;
    quest->Steps.push_back(std::move(step));
    return quest;
}

class QuestSceneObjectTest : public ::testing::Test {
protected:
    TestSupport::PhysicsHost host;
    FakePlayerSaveService saves;
    FakeSaveRequestService requests;
    // Two units are needed so that one contact leaves the quest open at 1 of 2 and a second,
    // unwanted count would show. It is declared before quest, whose initializer reads it.
    std::shared_ptr<QuestStepConfig> walk = Step("Walk", 2);
    std::shared_ptr<QuestConfig> quest = Quest("Garden", walk);
    QuestController* controller = nullptr;

    // The controller is created and constructed before build runs, because the callbacks pass it
    // on to their own components. LoadScene runs the registered function before it returns, so the
    // locals that a test's callback captures by reference are still alive and are filled in
    // afterwards.
    void Load(const std::function<void(Engine::Scene&)>& build) {
        host.Scenes().Register("Scene", [this, build](Engine::Scene& scene) {
            controller = &scene.CreateGameObject("Quests").AddComponent<QuestController>();
            controller->Quests.push_back(quest);
            controller->Construct(&saves, &requests);
            build(scene);
        });
        host.Scenes().LoadScene("Scene");
    }
    void Frame() { host.Step(1.0f / 60.0f); }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on.
    void CompleteQuest() {
        controller->AddStepProgress(quest.get(), walk.get(), 2);
        ASSERT_TRUE(controller->IsQuestCompleted(quest.get()));
    }
};

TEST_F(QuestSceneObjectTest, LifecycleObjectHidesOrDestroysWhenItsQuestCompletes) {
    QuestLifecycleObject* hidden = nullptr;
    QuestLifecycleObject* destroyed = nullptr;
    QuestLifecycleObject* kept = nullptr;
    // A weak reference can still be asked about the object after it is gone, which the raw
    // component pointer could not.
    Engine::WeakRef<Engine::GameObject> destroyedObject;
    Load([&](Engine::Scene& scene) {
        hidden = &scene.CreateGameObject("Sign").AddComponent<QuestLifecycleObject>();
        auto& marker = scene.CreateGameObject("Marker");
        destroyedObject = &marker;
        destroyed = &marker.AddComponent<QuestLifecycleObject>();
        destroyed->DestroyInsteadOfDisable = true;
        kept = &scene.CreateGameObject("Keep").AddComponent<QuestLifecycleObject>();
        kept->HideWhenQuestCompleted = false;
        // All three follow the same quest, so one completion shows the three settings side by
        // side: hide, destroy and keep.
        for (auto* object : {hidden, destroyed, kept}) {
            object->Quest = quest;
            object->Construct(controller);
        }
    });
    Frame();
    EXPECT_TRUE(hidden->GetGameObject().ActiveSelf());

    CompleteQuest();
    // Hiding takes effect within the call that completes the quest, with no frame in between.
    EXPECT_FALSE(hidden->GetGameObject().ActiveSelf());
    EXPECT_TRUE(kept->GetGameObject().ActiveSelf());
    // The destroyed object is checked only after another frame has passed.
    Frame();
    EXPECT_FALSE(destroyedObject) << "destroyed, not only hidden";
}

TEST_F(QuestSceneObjectTest, LifecycleObjectOfAQuestCompletedInTheSaveDisappearsAtStart) {
    // The record must be in the tree before Load, since the controller is given the saves while
    // the scene is being built.
    Infrastructure::Services::PlayerSaves::QuestProgressSaveData record;
    record.QuestId = "Garden";
    record.IsStarted = true;
    record.IsCompleted = true;
    saves.Tree.QuestProgress->push_back(record);
    QuestLifecycleObject* prop = nullptr;
    Load([&](Engine::Scene& scene) {
        prop = &scene.CreateGameObject("Prop").AddComponent<QuestLifecycleObject>();
        prop->Quest = quest;
        prop->Construct(controller);
    });
    // Constructing the object does not hide it yet; the first frame does, although no completion
    // happens during this test.
    EXPECT_TRUE(prop->GetGameObject().ActiveSelf());
    Frame();
    EXPECT_FALSE(prop->GetGameObject().ActiveSelf());
}

TEST_F(QuestSceneObjectTest, TriggerCountsContactOnceAndOnlyForTheTaggedPlayer) {
    QuestStepTrigger* trigger = nullptr;
    QuestStepTrigger* passive = nullptr;
    Engine::BoxCollider* playerChild = nullptr;
    Engine::BoxCollider* stranger = nullptr;
    Load([&](Engine::Scene& scene) {
        trigger = &scene.CreateGameObject("Gate").AddComponent<QuestStepTrigger>();
        passive = &scene.CreateGameObject("Sign").AddComponent<QuestStepTrigger>();
        for (auto* t : {trigger, passive}) {
            t->Quest = quest;
            t->Step = walk;
            t->Construct(controller);
        }
        // Only this trigger reacts to contact; passive keeps the default and serves as the
        // counterexample.
        trigger->CompleteOnTriggerEnter = true;
        auto& player = scene.CreateGameObject("Player");
        player.SetTag("Player");
        // The collider sits on an untagged child, so the trigger has to look further up than the
        // collider's own object to find the tag.
        playerChild = &player.CreateChild("Feet").AddComponent<Engine::BoxCollider>();
        stranger = &scene.CreateGameObject("Zombie").AddComponent<Engine::BoxCollider>();
    });
    Frame();

    trigger->OnTriggerEnter(*stranger);
    EXPECT_EQ(controller->GetCurrentStepProgress(), 0) << "wrong tag";
    passive->OnTriggerEnter(*playerChild);
    EXPECT_EQ(controller->GetCurrentStepProgress(), 0) << "contact is off";

    trigger->OnTriggerEnter(*playerChild);
    EXPECT_EQ(controller->GetCurrentStepProgress(), 1) << "the tag on the player's root counts";
    // If the second contact counted, progress would reach 2 and complete the quest, and the last
    // check would no longer prove anything about AddProgress.
    trigger->OnTriggerEnter(*playerChild);
    EXPECT_EQ(controller->GetCurrentStepProgress(), 1) << "contact counts once per scene load";

    // The contact setting does not hold back a direct call: 1 from the gate plus 1 here makes the
    // required 2.
    passive->AddProgress();
    EXPECT_TRUE(controller->IsQuestCompleted(quest.get())) << "public operations always add";
}

TEST_F(QuestSceneObjectTest, TriggerWithoutATagAcceptsAnyCollider) {
    QuestStepTrigger* trigger = nullptr;
    Engine::BoxCollider* box = nullptr;
    Load([&](Engine::Scene& scene) {
        trigger = &scene.CreateGameObject("Gate").AddComponent<QuestStepTrigger>();
        trigger->Quest = quest;
        trigger->Step = walk;
        trigger->RequiredTag = "";
        trigger->ProgressAmount = 0; // kept at least 1
        trigger->CompleteOnTriggerEnter = true;
        trigger->Construct(controller);
        box = &scene.CreateGameObject("Crate").AddComponent<Engine::BoxCollider>();
    });
    Frame();
    // Accepting any collider still excludes a null one.
    EXPECT_FALSE(trigger->IsAllowed(nullptr));
    trigger->OnTriggerEnter(*box);
    // An amount of 0 was configured, yet the contact adds 1.
    EXPECT_EQ(controller->GetCurrentStepProgress(), 1);
    // Progress of 2 meets the step's requirement, which completes the quest's only step and so the
    // quest.
    trigger->SetProgress(2);
    EXPECT_TRUE(controller->IsQuestCompleted(quest.get()));
}

} // namespace
