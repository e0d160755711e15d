/*
 * Builds one canvas holding a HUD, two other windows and the prompts, and wires them to fake
 * saves, recorded links and a fake clipboard. A test sets the public switches first and then calls
 * Load, which makes the scene manager run Build. After that it opens windows through the
 * controller and moves time on with Step or Wait. The windows and presenters share the service
 * members, so a test prepares a state there and reads back what a prompt did. The window pointers
 * are null until Build has run, so Open, Current and direct use of a window have to come after
 * Load.
 */
#pragma once
// The four prompts over a HUD window in a small scene with the services they use, for the
// prompt and presenter tests. Header only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestFakes.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/Tutorial/CommunityChannelPresenter.h"
#include "Runtime/Tutorial/GardenGoalPresenter.h"
#include "Runtime/Tutorial/GardenRatingPresenter.h"
#include "Runtime/UI/Windows/CommunityChannelWindow.h"
#include "Runtime/UI/Windows/GardenGoalWindow.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"
#include "Runtime/UI/Windows/GardenRatingWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/ShovelIntroWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace PromptTests {

namespace Windows = Runtime::UI::Windows;

// A work window, as the inventory is: not the HUD.
class WorkWindow final : public Windows::WindowBase {};
// A window built on the HUD window that is not the HUD window itself.
class HudOverlay final : public Windows::MainWindow {};

// The URL handler, the clipboard handlers and the scene builder all capture this, so the object
// has to stay where it was constructed.
class PromptScene {
public:
    // Default length of a step in seconds: Step(3) moves the host on by 3/60 = 0.05 s.
    static constexpr float Frame = 1.0f / 60.0f;
    // The tests compare the clipboard and the opened links with these same constants, so
    // expectations follow a change made here.
    static constexpr const char* Email = "support@garden.example";
    static constexpr const char* StoreLink = "https://store.garden.example/app";
    static constexpr const char* CommunityLink = "https://community.garden.example/";

    // Runs on the built scene before it wakes: a test takes out a field or a canvas group here.
    std::function<void(PromptScene&)> BeforeWaking;
    // Read in Build, so it has an effect only when set before Load. With false, quests and the
    // presenter pointers stay null and CompleteFinalTutorial must not be called.
    bool WithPresenters = true;

    PromptScene() {
        // The pause and the time scale are static state that outlives a scene, so whatever an
        // earlier test left behind is cleared before this scene is built.
        Runtime::Environment::SimulationPause::Reset();
        Engine::Time::SetTimeScale(1.0f);
        links->SupportEmail = Email;
        links->StoreUrl = StoreLink;
        links->CommunityUrl = CommunityLink;
        // Records the link and answers true without starting a browser. Repeated links are kept,
        // in the order of the calls.
        application.SetUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        application.SetClipboardHandler({[this](const std::string& text) {
                                             // The throw comes before the assignment, so a refused
                                             // copy leaves the earlier clipboard text as it was.
                                             if (refuseClipboard) throw std::runtime_error("clipboard busy");
                                             clipboard = text;
                                         },
                                         [this] { return clipboard; }});
        quest->SetName("Quests/Day2ShopTutorial");
        quest->Id = "Day2ShopTutorial";
        // CompleteFinalTutorial starts the quest by hand, so a test decides when that happens.
        quest->StartAutomatically = false;
        finish->Id = "Finish";
        finish->SetName("Quests/Steps/Finish");
        quest->Steps.push_back(finish);
        // This registers the builder and builds nothing yet, which leaves the test room to set
        // WithPresenters and BeforeWaking before Load.
        host.Scenes().Register("Prompts", [this](Engine::Scene& built) { Build(built); });
    }
    ~PromptScene() {
        // A test may end, or fail, with a prompt still open; without this reset the next test in
        // the process would start with the time standing still.
        Runtime::Environment::SimulationPause::Reset();
        Engine::Time::SetTimeScale(1.0f);
    }

    void Load() { host.Scenes().LoadScene("Prompts"); }
    void Step(int frames = 1, float dt = Frame) {
        for (int i = 0; i < frames; ++i) host.Step(dt);
    }
    // Real seconds in frames of the given length.
    void Wait(float seconds, float dt = 0.01f) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
        // lose one: 0.34 s at 0.01 s gives 34 frames. A wait shorter than half a frame gives none.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }
    // Goes through the controller as the game does, so the window open until now is closed on the
    // way.
    void Open(Windows::IWindow* window) { controller->Open(window); }
    Windows::IWindow* Current() const { return controller->CurrentWindow(); }
    // Creates the run state when the save has none, so calling this already changes the save. The
    // reference points into the optional and must not be used after RunState is reset or emplaced
    // again.
    Infrastructure::Services::PlayerSaves::RunStateSaveData& State() {
        if (!saves.Tree.RunState) saves.Tree.RunState.emplace();
        return *saves.Tree.RunState;
    }
    // Starts the quest and then sets its single step to 1, in that order. Needs a loaded scene
    // built with presenters, since quests is null otherwise.
    void CompleteFinalTutorial() {
        quests->StartQuest(quest.get());
        quests->SetStep(quest.get(), finish.get(), 1);
    }

    Engine::Host host;
    Engine::LocalFileSystem files;
    // Constructed from files, which therefore has to be declared before it.
    Engine::Application application{files, Engine::ApplicationOptions{"/tmp", "1.0"}};
    std::vector<std::string> opened;
    std::string clipboard;
    // Looked up on every copy, so a test can switch it between two presses of the same button.
    bool refuseClipboard = false;
    std::shared_ptr<Windows::GardenLinksConfig> links = std::make_shared<Windows::GardenLinksConfig>();
    std::shared_ptr<Infrastructure::Services::Quests::QuestConfig> quest =
        std::make_shared<Infrastructure::Services::Quests::QuestConfig>();
    std::shared_ptr<Infrastructure::Services::Quests::QuestStepConfig> finish =
        std::make_shared<Infrastructure::Services::Quests::QuestStepConfig>();
    FakePlayerSaveService saves;
    FakeSaveRequestService requests;
    // The quest controller's own, so the prompts' checkpoints are counted alone.
    FakeSaveRequestService questRequests;
    Infrastructure::Services::GameSignals::GameSignalBus signals;
    Infrastructure::Services::Inputs::PCInput input;
    // Takes input in its constructor, so input has to stay declared above it.
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    // The callback ignores its argument, so locking the cursor in a test touches no real one.
    Infrastructure::Services::Inputs::PCCursorLockService cursor{[](bool) {}};
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};

    // These pointers own nothing. Build fills them, and the last four stay null when the scene is
    // built without presenters.
    Engine::Scene* scene = nullptr;
    Windows::MainWindow* hud = nullptr;
    WorkWindow* work = nullptr;
    HudOverlay* overlay = nullptr;
    Windows::GardenGoalWindow* goal = nullptr;
    Windows::ShovelIntroWindow* shovel = nullptr;
    Windows::GardenRatingWindow* rating = nullptr;
    Windows::CommunityChannelWindow* community = nullptr;
    Windows::WindowsController* controller = nullptr;
    Infrastructure::Services::Quests::QuestController* quests = nullptr;
    Runtime::Tutorial::GardenGoalPresenter* goalPresenter = nullptr;
    Runtime::Tutorial::GardenRatingPresenter* ratingPresenter = nullptr;
    Runtime::Tutorial::CommunityChannelPresenter* communityPresenter = nullptr;

private:
    Engine::GameObject& Ui(Engine::GameObject& parent, const std::string& name) {
        return Engine::UI::UiFactory::CreateUiObject(name, parent);
    }
    Engine::UI::Button* Button(Engine::GameObject& parent, const std::string& name) {
        return &Ui(parent, name).AddComponent<Engine::UI::Button>();
    }
    // Gives every prompt the two parts its opening animates: a canvas group on the root for the
    // fade and a Content child for the growth.
    template <class Window> Window& Prompt(Engine::GameObject& canvas, const std::string& name) {
        Engine::GameObject& root = Ui(canvas, name);
        auto& window = root.AddComponent<Window>();
        window.CanvasGroup = &root.AddComponent<Engine::UI::CanvasGroup>();
        window.Content = Ui(root, "Content").GetComponent<Engine::UI::RectTransform>();
        return window;
    }
    // Buttons and pages are put under this object rather than the root, so they scale together
    // with the content. Relies on Prompt having set Content.
    Engine::GameObject& Content(Windows::GardenPromptWindow& window) { return window.Content->GetGameObject(); }

    // Goes from windows to controller to services to presenters, because each part is handed
    // pointers to the ones made before it.
    void Build(Engine::Scene& built) {
        scene = &built;
        Engine::GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(built, "Canvas");
        hud = &Ui(canvas, "HUD").AddComponent<Windows::MainWindow>();
        work = &Ui(canvas, "Work").AddComponent<WorkWindow>();
        overlay = &Ui(canvas, "Overlay").AddComponent<HudOverlay>();

        goal = &Prompt<Windows::GardenGoalWindow>(canvas, "Goal");
        goal->ContinueButton = Button(Content(*goal), "Continue");
        shovel = &Prompt<Windows::ShovelIntroWindow>(canvas, "Shovel");
        shovel->ContinueButton = Button(Content(*shovel), "Continue");

        rating = &Prompt<Windows::GardenRatingWindow>(canvas, "Rating");
        rating->Links = links;
        Engine::GameObject& panel = Content(*rating);
        rating->RatingPage = &Ui(panel, "Rating Page");
        rating->EmailPage = &Ui(panel, "Email Page");
        rating->StorePage = &Ui(panel, "Store Page");
        // The array counts from 0 and the names from 1, so Stars[2] is "Star 3" and stands for a
        // rating of three.
        for (int i = 0; i < Windows::GardenRatingWindow::StarCount; ++i)
            rating->Stars[static_cast<std::size_t>(i)] = Button(*rating->RatingPage, "Star " + std::to_string(i + 1));
        // Each of the three pages carries its own button for leaving: Skip here, and a Close on
        // the mail page and on the store page.
        rating->SkipButton = Button(*rating->RatingPage, "Skip");
        rating->CopyButton = Button(*rating->EmailPage, "Copy");
        rating->CopyLabel = &Ui(rating->CopyButton->GetGameObject(), "Label").AddComponent<Engine::UI::TextLabel>();
        rating->EmailCloseButton = Button(*rating->EmailPage, "Close");
        rating->StoreButton = Button(*rating->StorePage, "Store");
        rating->StoreCloseButton = Button(*rating->StorePage, "Close");

        community = &Prompt<Windows::CommunityChannelWindow>(canvas, "Community");
        community->Links = links;
        community->JoinButton = Button(Content(*community), "Join");
        community->LaterButton = Button(Content(*community), "Later");
        community->CloseButton = Button(Content(*community), "Close");

        controller = &built.CreateGameObject("Windows").AddComponent<Windows::WindowsController>();
        // A window added to the scene has to be listed here too for the controller to know it. The
        // HUD is the initial window, so it is current after Load.
        controller->windows = {hud, work, overlay, goal, shovel, rating, community};
        controller->initialWindow = hud;
        goal->Construct(controller, &saves, &requests, &clock, &controls, &cursor);
        shovel->Construct(controller, &saves, &requests, &clock, &controls, &cursor);
        // The rating and community prompts also take the application, through which their copy and
        // link buttons reach the handlers set in the constructor.
        rating->Construct(controller, &saves, &requests, &clock, &controls, &cursor, &application);
        community->Construct(controller, &saves, &requests, &clock, &controls, &cursor, &application);

        if (WithPresenters) {
            Engine::GameObject& tutorial = built.CreateGameObject("Tutorial");
            quests = &tutorial.AddComponent<Infrastructure::Services::Quests::QuestController>();
            quests->Quests = {quest};
            quests->Construct(&saves, &questRequests);
            Engine::GameObject& presenters = built.CreateGameObject("Prompt Presenters");
            // The goal presenter is tied to the quest and its controller, while the other two work
            // from the window controller and the save, the community one with the signals as well.
            goalPresenter = &presenters.AddComponent<Runtime::Tutorial::GardenGoalPresenter>();
            goalPresenter->Window = goal;
            goalPresenter->FinalTutorial = quest;
            goalPresenter->Construct(quests, controller, &saves);
            ratingPresenter = &presenters.AddComponent<Runtime::Tutorial::GardenRatingPresenter>();
            ratingPresenter->Window = rating;
            ratingPresenter->Construct(controller, &saves);
            communityPresenter = &presenters.AddComponent<Runtime::Tutorial::CommunityChannelPresenter>();
            communityPresenter->Window = community;
            communityPresenter->Construct(controller, &saves, &signals);
        }
        // Comes last so that the hook finds every field filled in and nothing here overwrites what
        // it takes out.
        if (BeforeWaking) BeforeWaking(*this);
    }
};

} // namespace PromptTests
