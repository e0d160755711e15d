// The tutorial guidance in the real garden: the controller's registry, when it may show,
// the director's visibility rules, the entrance switch, and the content checks.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Content/Scenes/GameplayTutorial.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Tutorial/Day1TutorialQuestDirector.h"
#include "Runtime/UI/Guidance/EntranceTutorialGuidance.h"
#include "Runtime/UI/Guidance/GuidancePoint.h"
#include "Runtime/UI/Guidance/QuestGuidanceGroup.h"
#include "Runtime/UI/Guidance/TutorialGuidanceController.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/SettingsWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/HeadlessGameplay.h"
#include "Support/WaitForSaveRestore.h"

namespace {

using Runtime::Tutorial::Day1TutorialQuestDirector;
using Runtime::UI::Guidance::GuidancePoint;
using Runtime::UI::Guidance::QuestGuidanceGroup;
using Runtime::UI::Guidance::TutorialGuidanceController;

// A HUD of another class: not the HUD window, so no marker shows over it.
class PhotoModeHud final : public Runtime::UI::Windows::MainWindow {};

// Start brings up the garden and finds the components; a test then asks the controller for a
// step's points and compares object names. The expected counts and names come from the scene's
// content, so adding a group or renaming a point there changes what these tests must expect.
class TutorialGuidanceTest : public TestSupport::HeadlessGameplayTest {
protected:
    // Waits for the save restore and runs three more frames before looking anything up, so the
    // tests read the registry after start-up. It returns void because ASSERT_NE works only in a
    // function that does.
    void Start() {
        Load();
        TestSupport::WaitForSaveRestore(*host);
        Step(3);
        controller = Find<TutorialGuidanceController>();
        director = Find<Day1TutorialQuestDirector>();
        quests = Find<Infrastructure::Services::Quests::QuestController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(director, nullptr);
    }
    // GetPoints fills the caller's list, so a new one is passed each time and nothing carries over
    // from an earlier query. Hidden points are included; Visible filters them out.
    std::vector<GuidancePoint*> Points(const Day1TutorialQuestDirector::StepPtr& step) {
        std::vector<GuidancePoint*> points;
        controller->GetPoints(step.get(), points);
        return points;
    }
    // Keeps the order of the list, which the registration order checks rely on, and ignores
    // visibility.
    static std::vector<std::string> Names(const std::vector<GuidancePoint*>& points) {
        std::vector<std::string> names;
        for (const GuidancePoint* point : points) names.push_back(point->GetGameObject().Name());
        return names;
    }
    static std::vector<std::string> Visible(const std::vector<GuidancePoint*>& points) {
        std::vector<std::string> names;
        for (const GuidancePoint* point : points) {
            // Reads the flag as it stands, so after changing a door or the player, call Check or
            // run a frame before asking.
            if (point->IsVisible) names.push_back(point->GetGameObject().Name());
        }
        return names;
    }
    // A group made in play, injected as the scene's own are.
    QuestGuidanceGroup& AddGroup(const std::string& name, const Day1TutorialQuestDirector::StepPtr& step,
                                 Engine::Transform* target) {
        // Step, child and target are set before the injection at the end, so the group is complete
        // when injection reaches it. It is registered by the time this returns: a query right
        // after it finds the new point with no frame in between.
        Engine::GameObject& object = scene->CreateGameObject(name);
        auto& group = object.AddComponent<QuestGuidanceGroup>();
        group.Step = step;
        object.CreateChild(name + " Point").AddComponent<GuidancePoint>().Target = target;
        Container().InjectGameObject(object);
        return group;
    }
    void Complete(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Read afresh on each pass, because raising one step to its RequiredProgress moves the
            // quest on to the next: Complete(2) finishes the current step and its successor
            // without the player doing either. The pointer is used unchecked, so do not ask for
            // more steps than remain.
            const auto* step = quests->CurrentStep();
            quests->SetStep(director->Quest.get(), step, step->RequiredProgress);
        }
    }

    TutorialGuidanceController* controller = nullptr;
    Day1TutorialQuestDirector* director = nullptr;
    Infrastructure::Services::Quests::QuestController* quests = nullptr;
};

// The registry goes from 16 groups to 17 with the extra one and back to 16 once that is destroyed.
// The points of TakePlantsStep go 3, 4, then 1 while the first group is off, 4 again, and 3 at the
// end.
TEST_F(TutorialGuidanceTest, GroupsAnswerInRegistrationOrderAndOnlyWhileEnabled) {
    Start();
    EXPECT_EQ(controller->Groups().size(), 16u) << "a group per step: thirteen of day one, three of day two";
    EXPECT_EQ(Names(Points(director->TakePlantsStep)),
              (std::vector<std::string>{"Point Pot 1", "Point Pot 2", "Point Pot 3"}));
    EXPECT_EQ(Names(Points(director->PlantDefendersStep)),
              (std::vector<std::string>{"Point Place 1", "Point Place 2", "Point Place 3"}));
    // A step with nothing to mark answers with an empty list.
    EXPECT_TRUE(Points(director->SurviveWaveStep).empty());

    QuestGuidanceGroup& extra = AddGroup("Extra", director->TakePlantsStep, nullptr);
    EXPECT_EQ(Names(Points(director->TakePlantsStep)).back(), "Extra Point");
    // Disabled, the first group gives nothing; enabled again it registers after the extra one.
    QuestGuidanceGroup* first = controller->Groups()[2];
    // The pointer was taken at index 2 before the switch. Once enabled again the group sits at the
    // end, behind the extra one, so the same index would then give another group.
    first->GetGameObject().SetActive(false);
    EXPECT_EQ(Names(Points(director->TakePlantsStep)), (std::vector<std::string>{"Extra Point"}));
    first->GetGameObject().SetActive(true);
    EXPECT_EQ(Names(Points(director->TakePlantsStep)).front(), "Extra Point");
    // A disabled point still counts for the query.
    extra.GetComponentInChildren<GuidancePoint>(true)->GetGameObject().SetActive(false);
    // Three pot points and the disabled extra one. Turning off a group's object withdraws its
    // points; turning off a point's object does not.
    EXPECT_EQ(Points(director->TakePlantsStep).size(), 4u);
    // A destroyed group drops out of the registry.
    Engine::Destroy(extra.GetGameObject());
    // A frame runs after Destroy so that the removal is done before the counts are read.
    Step(1);
    EXPECT_EQ(Points(director->TakePlantsStep).size(), 3u);
    EXPECT_EQ(controller->Groups().size(), 16u);
}

TEST_F(TutorialGuidanceTest, GuidanceShowsOnlyOverTheHudWindowItself) {
    Start();
    auto& windows = Resolve<Runtime::UI::Windows::WindowsController>();
    EXPECT_TRUE(controller->CanShowGuidance());
    windows.Open<Runtime::UI::Windows::SettingsWindow>();
    EXPECT_FALSE(controller->CanShowGuidance());
    // Going back to the HUD brings guidance back at once, so the answer follows the current window
    // and is not latched.
    windows.Open<Runtime::UI::Windows::MainWindow>();
    EXPECT_TRUE(controller->CanShowGuidance());

    Engine::GameObject& object = scene->CreateGameObject("Photo Mode HUD");
    auto& photo = object.AddComponent<PhotoModeHud>();
    Container().InjectGameObject(object);
    windows.Open(&photo);
    // Confirms that the subclass really is current, so the false below comes from its class and
    // not from a window that failed to open. A dynamic_cast to MainWindow would accept it; the
    // rule asks for the exact class.
    ASSERT_EQ(windows.CurrentWindow(), &photo);
    EXPECT_FALSE(controller->CanShowGuidance()) << "a subclass of the HUD window is another window";
}

// The scene's own switch has already latched and cannot show the earlier state, so a second one is
// made over the same points and taken through door closed, open and closed again.
TEST_F(TutorialGuidanceTest, TheEntranceMarkerGivesWayToTheLetterOnceTheDoorWasOpened) {
    Start();
    auto* scenes = Find<Runtime::UI::Guidance::EntranceTutorialGuidance>();
    ASSERT_NE(scenes, nullptr);
    // The game starts indoors, by the letter: its switch has passed the entrance already.
    EXPECT_TRUE(scenes->EntrancePassed());
    EXPECT_EQ(Visible(Points(director->ReadNoteStep)), (std::vector<std::string>{"Point Letter"}));

    // A player outside before the door was ever opened sees the entrance only.
    auto* door = Find<Runtime::Doors::Door>();
    // The door is shut and the player moved out before the second switch exists, so it has seen
    // nothing that counts as passing the entrance.
    door->SetOpen(false);
    Find<Runtime::Player::PlayerInteract>()->GetTransform().SetPosition({0, 0.1f, 3.0f});
    Engine::GameObject& object = scene->CreateGameObject("Second Entrance Switch");
    auto& entrance = object.AddComponent<Runtime::UI::Guidance::EntranceTutorialGuidance>();
    entrance.Door = door;
    entrance.EntrancePoint = scenes->EntrancePoint;
    entrance.ReadNoteStep = scenes->ReadNoteStep;
    Container().InjectGameObject(object);
    // Both switches work on the same points; with the scene's own turned off, the new one alone
    // decides which of them shows.
    scenes->GetGameObject().SetActive(false);
    // Called by hand instead of running a frame, so door and player stay exactly where the test
    // put them.
    entrance.Check();
    ASSERT_FALSE(entrance.EntrancePassed());
    EXPECT_EQ(Visible(Points(director->ReadNoteStep)), (std::vector<std::string>{"Point Entrance"}));
    door->SetOpen(true);
    entrance.Check();
    EXPECT_TRUE(entrance.EntrancePassed());
    EXPECT_EQ(Visible(Points(director->ReadNoteStep)), (std::vector<std::string>{"Point Letter"}));
    // The door is shut and the player still outside, the very state that showed the entrance
    // above. The letter stays this time because EntrancePassed does not go back to false.
    door->SetOpen(false);
    entrance.Check();
    EXPECT_EQ(Visible(Points(director->ReadNoteStep)), (std::vector<std::string>{"Point Letter"})) << "latched";
}

TEST_F(TutorialGuidanceTest, TheGreenhouseDoorMarkerGivesWayToTheRipePotsWhenItOpens) {
    Start();
    // Finishes the step the game starts on, so the quest has moved on before the greenhouse
    // markers are read.
    Complete(1);
    Runtime::Doors::SimpleDoor* door = nullptr;
    // The scene may hold several doors of this class, so the right one is picked by its object's
    // name.
    for (auto* d : scene->FindAll<Runtime::Doors::SimpleDoor>(true)) {
        if (d->GetGameObject().Name() == "Greenhouse Door") door = d;
    }
    ASSERT_NE(door, nullptr);
    // Shut explicitly, so the test does not depend on how the scene leaves the door. The frame
    // after each SetOpen lets the markers follow it.
    door->SetOpen(false);
    Step(1);
    EXPECT_EQ(Visible(Points(director->GoToGreenhouseStep)), (std::vector<std::string>{"Point Greenhouse Door"}));
    door->SetOpen(true);
    Step(1);
    EXPECT_EQ(Visible(Points(director->GoToGreenhouseStep)),
              (std::vector<std::string>{"Point Pot 1", "Point Pot 2", "Point Pot 3"}));
}

TEST_F(TutorialGuidanceTest, APointWhoseTargetIsDestroyedMarksItselfAndNamesNoComponent) {
    Start();
    Engine::GameObject& doomed = scene->CreateGameObject("Doomed");
    // SurviveWaveStep has no points in the scene, so the new point is the only one under it.
    QuestGuidanceGroup& group = AddGroup("Lonely", director->SurviveWaveStep, &doomed.GetTransform());
    GuidancePoint* point = group.GetComponentInChildren<GuidancePoint>(true);
    EXPECT_EQ(&point->ResolvedTarget(), &doomed.GetTransform());
    Engine::Destroy(doomed);
    Step(1);
    // ResolvedTarget returns a reference and so must name some transform: with the target gone it
    // is the point's own, and CreateTarget passes on the same one.
    EXPECT_EQ(&point->ResolvedTarget(), &point->GetTransform());
    EXPECT_EQ(point->CreateTarget().Target, &point->GetTransform());
    // The fallback gives a position only; a lookup by component answers null instead of a pot.
    EXPECT_EQ(Day1TutorialQuestDirector::TryGetTargetComponent<Runtime::Plants::Growing::PlantPot>(point), nullptr);
}

TEST_F(TutorialGuidanceTest, BadTutorialContentIsNamed) {
    Start();
    const auto* catalog = Resolve<Runtime::Shop::MerchantShopService>().Catalog();
    // Shows first that the scene's own content raises no problem, so those below come from what
    // the test adds.
    EXPECT_TRUE(Content::CheckTutorialContent(director, catalog, controller->Groups()).empty());

    // A plant-defenders group whose only point marks a pot, and a group without a step.
    Runtime::Plants::Growing::PlantPot* pot = Find<Runtime::Plants::Growing::PlantPot>();
    QuestGuidanceGroup& potsOnly = AddGroup("Defenders On Pots", director->PlantDefendersStep, &pot->GetTransform());
    QuestGuidanceGroup& stepless = AddGroup("Nowhere", nullptr, nullptr);
    // Only the two new groups are passed, because the scene's own defenders group marks real
    // places and would satisfy the check. The group without a step is reported first although it
    // is passed second, and steps with no group in this list add no problem.
    const std::vector<std::string> problems = Content::CheckTutorialContent(director, catalog, {&potsOnly, &stepless});
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Tutorial guidance group 'Nowhere' has no step.",
                            "Day1TutorialQuestDirector 'Day1TutorialQuestDirector': the guidance of step "
                            "'Day1_04_PlantDefenders' marks no PlantPlace, so no place would accept a plant."}));

    // An accelerator the merchant does not sell refuses the director, naming both.
    auto stranger = std::make_shared<Config::Inventory::Item::ProcessAcceleratorItemConfig>();
    stranger->Id = "stranger_catalyst";
    director->RequiredProcessAccelerator = stranger;
    // Asks the director directly, with the whole registry. "Defenders On Pots" is still enabled,
    // but the scene's group marks places for the same step, so the accelerator is the one problem
    // left.
    EXPECT_EQ(director->CheckContent(catalog, controller->Groups()),
              (std::vector<std::string>{"Day1TutorialQuestDirector 'Day1TutorialQuestDirector': Merchant product for "
                                        "tutorial accelerator 'stranger_catalyst' is missing or cannot be bought."}));
}

} // namespace
