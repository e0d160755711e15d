// Every themed element on one screen, under a private Xvfb with the game's content: the
// theme's buttons in their states, panels, slots with icons, bars, slider, toggle, the
// six text styles in three languages and the icons, at 1280 x 720 and at 2400 x 1080
// with a notch-sized safe area. Checked by pixels with the shared screenshot checks.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Support/GameScreenRig.h"
#include "Support/ScreenRig.h"
#include "Support/UiScreenshotChecks.h"

#include "Content/GameContent.h"
#include "Content/Scenes/GameplayScene.h"
#include "Content/Templates/UiControlTemplates.h"
#include "Content/UiArt/UiArt.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Controls/Toggle.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/RawImage.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiPanelThemeComponent.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"
#include "Runtime/UI/Theme/UiSlotThemeComponent.h"
#include "Runtime/UI/Theme/UiSliderThemeComponent.h"
#include "Runtime/UI/Theme/UiTextThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"
#include "Runtime/UI/Theme/UiToggleThemeComponent.h"

// The driver leak suppressions of this test executable live in GameplayScreenshotTests.cpp.

namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;
using namespace Runtime::UI::Theme;
using TestSupport::PixelBox;

// Needs an object that already has a RectTransform, such as one made by UiFactory; there is no
// check for null.
RectTransform& Rect(GameObject& go) { return *go.GetComponent<RectTransform>(); }

// Places an object by its top-left corner in the 1600 x 900 design.
GameObject& Place(GameObject& go, float x, float y, float w, float h) {
    // Anchors and pivot all sit at the top-left, so the size delta is the plain size. UI y grows
    // upwards, hence the minus: Place(go, 24, 28, 178, 56) puts the top edge 28 below the parent's
    // top and the bottom edge 84 below it.
    RectTransform& rect = Rect(go);
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({w, h});
    rect.SetAnchoredPosition({x, -y});
    return go;
}

GameObject& Child(GameObject& parent, const std::string& name) { return Engine::UI::UiFactory::CreateUiObject(name, parent); }

// The returned label has the box given by w and h, not the extent of its letters, and the contrast
// checks later look at that whole box. Wrapping is off so that a long string stays on one line.
Engine::UI::TextLabel& Text(GameObject& parent, const std::string& text, UiTextVariant variant, float x, float y,
                            float w, float h) {
    GameObject& go = Place(Child(parent, "Text"), x, y, w, h);
    auto& label = go.AddComponent<Engine::UI::TextLabel>();
    label.SetText(text);
    label.SetAlignment(Engine::UI::TextAlignment::Left);
    label.SetEnableWordWrapping(false);
    go.AddComponent<UiTextThemeComponent>().Bind(&label, variant);
    return label;
}

// Build fills this and Shoot and CheckGallery read it. The pointers belong to objects of the
// loaded scene, so they are good only while that scene lives.
struct Gallery {
    std::vector<RectTransform*> Panels;
    std::vector<RectTransform*> Buttons;
    // These three also appear in Buttons; they are kept apart because Shoot points at two of them
    // and CheckGallery compares their brightness.
    RectTransform* Normal = nullptr;
    RectTransform* Hovered = nullptr;
    RectTransform* Pressed = nullptr;
    std::vector<std::pair<RectTransform*, float>> Texts; // box and the ratio it needs
    std::vector<RectTransform*> Icons;
};

// A test opens a screen, sets a safe area if it wants one, and calls Shoot, which builds the
// scene, puts the pointers in place and reads the picture back; CheckGallery then measures the
// picture at the rectangles collected in gallery_.
class UiThemeGallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One display serves the whole suite, so it has to be at least as large as the largest
        // window opened here, 2400 x 1080.
        display_ = Engine::XvfbDisplay::Start(displayError_, 2560, 1440);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void Open(int width, int height) {
        std::string error;
        rig_ = TestSupport::OpenGameScreen(width, height, data_, error);
        ASSERT_TRUE(rig_) << "Xvfb runs on " << display_->Name() << " but no window opens: " << error;
    }

    void SetUp() override {
        // The skip is decided per test, as the suite set-up only records the error. TearDown still
        // runs after a skip, with rig_ null, which reset accepts.
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
    }
    void TearDown() override {
        // Closes the window and its host before the hooks are reset and the data folder they used
        // is deleted.
        rig_.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(data_);
    }

    // Instantiates into the active scene, so it relies on the gallery already being the active
    // scene while Build runs.
    GameObject& FromTemplate(const char* name, GameObject& parent) {
        const Engine::Template* found = rig_->Host().Templates().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return found->Instantiate(*rig_->Host().Scenes().ActiveScene(), &parent.GetTransform());
    }

    // An empty text keeps whatever label the template has. Each button made here lands in
    // gallery_.Buttons and so gets the corner and shading checks.
    GameObject& ButtonAt(GameObject& parent, const char* templateName, const std::string& text, float x, float y,
                         float w, float h) {
        GameObject& go = Place(FromTemplate(templateName, parent), x, y, w, h);
        if (!text.empty()) go.GetComponentInChildren<Engine::UI::TextLabel>(true)->SetText(text);
        // Applies the look at once, after the size and text are set, so the button does not wait
        // for a later update to be themed.
        go.GetComponent<UiButtonThemeComponent>()->ApplyThemeNow();
        gallery_.Buttons.push_back(&Rect(go));
        return go;
    }

    // Things are created back to front, since later siblings draw over earlier ones: backdrop,
    // vignette, then controls. The theme provider comes before any themed component, so those find
    // the theme when they are created.
    void Build(Engine::Scene& scene) {
        auto& camera = scene.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera.SetBackgroundColor({0.30f, 0.46f, 0.24f, 1}); // the garden's green behind the windows
        // Shoot feeds its pointers through the current event system, so the scene has to bring
        // one.
        Engine::UI::UiFactory::CreateEventSystem(scene);
        auto& provider = scene.CreateGameObject("UiTheme").AddComponent<UiThemeProvider>();
        provider.SetTheme(rig_->Host().Get<Engine::IResources>().Load<UiThemeConfig>(Content::GameUiThemeName));
        GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(scene, "Canvas");
        GameObject& window = Child(canvas, "Gallery");
        auto& fit = window.AddComponent<Runtime::UI::Common::GardenWindowFit>();
        const auto& sprites = rig_->Host().Get<Engine::UI::SpriteRegistry>();
        auto& backdrop = Child(window, "Backdrop").AddComponent<Engine::UI::RawImage>();
        backdrop.SetTexture(sprites.Find("UiArt/BackdropGradient")->GetTexture());
        // A full-screen image that caught rays could take the pointers meant for the buttons; the
        // vignette is switched off for the same reason.
        backdrop.SetRaycastTarget(false);
        fit.FullscreenBackground = &backdrop;
        // Runs from -400 to 2000 across and from -300 to 1200 down, so it reaches 400 past the
        // 1600 wide design at each side and 300 past it above and below, covering screens of
        // another shape.
        auto& vignette = Place(Child(window, "Vignette"), -400, -300, 2400, 1500).AddComponent<Engine::UI::RawImage>();
        vignette.SetTexture(sprites.Find("UiArt/BackdropVignette")->GetTexture());
        vignette.SetRaycastTarget(false);

        using namespace Content;
        // Buttons: the primary one normal, hovered, pressed, disabled and emphasised; the others.
        const char* row[] = {PrimaryButtonTemplateName, PrimaryButtonTemplateName, PrimaryButtonTemplateName,
                             PrimaryButtonTemplateName, PrimaryButtonTemplateName, SecondaryButtonTemplateName,
                             PurchaseButtonTemplateName, DangerButtonTemplateName};
        const char* labels[] = {"Начать", "Навести", "Нажать", "Недоступно", "Золото", "Назад", "Купить", "Удалить"};
        // Each step of 194 is a 178 wide button and a gap of 16. The last one starts at 24 + 7 *
        // 194 = 1382 and ends at 1560, inside the 1600 design.
        for (int i = 0; i < 8; ++i) {
            GameObject& b = ButtonAt(window, row[i], labels[i], 24 + 194.0f * i, 28, 178, 56);
            if (i == 0) gallery_.Normal = &Rect(b);
            // Nothing is done to the second and third button here; they get their state from real
            // pointers in Shoot, while disabled and emphasised are set directly.
            if (i == 1) gallery_.Hovered = &Rect(b);
            if (i == 2) gallery_.Pressed = &Rect(b);
            if (i == 3) b.GetComponent<UiButtonThemeComponent>()->SetInteractable(false);
            if (i == 4) b.GetComponent<UiButtonThemeComponent>()->SetEmphasized(true);
        }
        const std::pair<const char*, const char*> glyphs[] = {
            {CloseButtonTemplateName, "×"}, {NavigationButtonTemplateName, "‹"}, {NavigationButtonTemplateName, "›"},
            {SecondaryButtonTemplateName, "+"}, {SecondaryButtonTemplateName, "−"}, {SecondaryButtonTemplateName, "…"}};
        // Steps of 72 leave 16 between buttons, and the last ends at 24 + 360 + 56 = 440, clear of
        // the slider at 500.
        for (int i = 0; i < 6; ++i) ButtonAt(window, glyphs[i].first, glyphs[i].second, 24 + 72.0f * i, 104, 56, 56);

        // Slider and toggle.
        GameObject& sliderObject = Place(Child(window, "Volume"), 500, 110, 360, 44);
        auto& slider = sliderObject.AddComponent<Engine::UI::Slider>();
        // Stretches a child over its whole parent: anchors at opposite corners and no offsets, so
        // it follows the parent's size.
        const auto across = [](GameObject& go) -> GameObject& {
            Rect(go).SetAnchors({0, 0}, {1, 1});
            Rect(go).SetOffsetMin({0, 0});
            Rect(go).SetOffsetMax({0, 0});
            return go;
        };
        auto& track = across(Child(sliderObject, "Track")).AddComponent<Engine::UI::Image>();
        // Fill and handle each sit in an area of their own, so the slider can move their
        // rectangles without touching the track.
        GameObject& fillArea = across(Child(sliderObject, "Fill Area"));
        auto& fill = across(Child(fillArea, "Fill")).AddComponent<Engine::UI::Image>();
        GameObject& handleArea = across(Child(sliderObject, "Handle Area"));
        auto& handle = Child(handleArea, "Handle").AddComponent<Engine::UI::Image>();
        slider.SetFillRect(&Rect(fill.GetGameObject()));
        slider.SetHandleRect(&Rect(handle.GetGameObject()));
        slider.SetValue(0.6f);
        sliderObject.AddComponent<UiSliderThemeComponent>().Bind(&slider, &track, &fill, &handle);
        GameObject& toggleObject = Place(Child(window, "Music"), 900, 108, 48, 48);
        auto& toggle = toggleObject.AddComponent<Engine::UI::Toggle>();
        auto& box = Place(Child(toggleObject, "Box"), 0, 0, 48, 48).AddComponent<Engine::UI::Image>();
        // 6 + 36 + 6 = 48, so the mark is centred in its box.
        auto& check = Place(Child(box.GetGameObject(), "Check"), 6, 6, 36, 36).AddComponent<Engine::UI::Image>();
        toggleObject.AddComponent<UiToggleThemeComponent>().Bind(&toggle, &box, &check);
        // Switched on so that the check mark is in the picture too.
        toggle.SetIsOn(true);
        Text(window, "Музыка", UiTextVariant::Label, 960, 116, 200, 32);

        // Four panels.
        const std::pair<UiPanelVariant, const char*> panels[] = {{UiPanelVariant::Backdrop, "Фон"},
                                                                 {UiPanelVariant::Primary, "Основная"},
                                                                 {UiPanelVariant::Secondary, "Вторая"},
                                                                 {UiPanelVariant::Surface, "Поверхность"}};
        // Panels of 368 with gaps of 24; the fourth starts at 24 + 3 * 392 = 1200 and ends at
        // 1568.
        for (int i = 0; i < 4; ++i) {
            GameObject& panel = Place(FromTemplate(PrimaryPanelTemplateName, window), 24 + 392.0f * i, 184, 368, 176);
            panel.GetComponent<UiPanelThemeComponent>()->SetVariant(panels[i].first);
            gallery_.Panels.push_back(&Rect(panel));
            // The texts sit in a sibling laid exactly over the panel, created after it so that
            // they draw on top. Moving or resizing the panel means changing this rectangle as
            // well.
            GameObject& inner = Place(Child(window, "PanelText"), 24 + 392.0f * i, 184, 368, 176);
            // The second value is the contrast that CheckGallery will demand of this text against
            // the panel behind it: 4.5 for heading and body, 3 for the caption.
            gallery_.Texts.push_back({&Rect(Text(inner, panels[i].second, UiTextVariant::Heading, 28, 24, 300, 36).GetGameObject()), 4.5f});
            gallery_.Texts.push_back({&Rect(Text(inner, "Грядки, горшки и семена", UiTextVariant::Body, 28, 72, 320, 28).GetGameObject()), 4.5f});
            gallery_.Texts.push_back({&Rect(Text(inner, "Подпись: 3 из 5", UiTextVariant::Caption, 28, 112, 300, 24).GetGameObject()), 3.0f});
        }

        // Five slots in their states, each with an icon and a count.
        const auto& iconNames = Content::UiArt::IconNames();
        const UiSlotState states[] = {UiSlotState::Normal, UiSlotState::Selected, UiSlotState::Disabled,
                                      UiSlotState::ValidDrop, UiSlotState::InvalidDrop};
        // Takes the first five icon names, one per state, so the art needs at least five icons.
        for (int i = 0; i < 5; ++i) {
            GameObject& slot = Place(FromTemplate(InventorySlotTemplateName, window), 24 + 112.0f * i, 388, 96, 96);
            Engine::UI::Image* icon = nullptr;
            // The slot template has to contain an image named "Icon", as the result is used
            // without a check. The object is also activated below, so the icon shows even if the
            // template keeps it hidden.
            for (Engine::UI::Image* image : slot.GetComponentsInChildren<Engine::UI::Image>(true))
                if (image->GetGameObject().Name() == "Icon") icon = image;
            icon->SetSprite(sprites.Find(iconNames[static_cast<std::size_t>(i)]));
            icon->GetGameObject().SetActive(true);
            for (Engine::UI::TextLabel* label : slot.GetComponentsInChildren<Engine::UI::TextLabel>(true))
                label->SetText(std::to_string(i + 2));
            slot.GetComponent<UiSlotThemeComponent>()->SetState(states[i]);
        }

        // Four bars.
        const UiProgressBarVariant bars[] = {UiProgressBarVariant::Default, UiProgressBarVariant::Success,
                                             UiProgressBarVariant::Warning, UiProgressBarVariant::Danger};
        const float values[] = {0.375f, 0.8f, 0.55f, 0.125f};
        // Two columns by two rows: i % 2 picks the column and the whole-number i / 2 the row. Bar
        // 3 lands at x = 620 + 480 = 1100 and y = 396 + 52 = 448.
        for (int i = 0; i < 4; ++i) {
            GameObject& bar = Place(FromTemplate(ProgressBarTemplateName, window), 620 + 480.0f * (i % 2),
                                    396 + 52.0f * static_cast<float>(i / 2), 456, 28);
            auto* component = bar.GetComponent<UiProgressBarThemeComponent>();
            component->SetVariant(bars[i]);
            component->SetNormalizedValue(values[i]);
        }

        // Every item icon and UI glyph on a surface strip.
        GameObject& strip = Place(FromTemplate(PrimaryPanelTemplateName, window), 24, 512, 1552, 88);
        strip.GetComponent<UiPanelThemeComponent>()->SetVariant(UiPanelVariant::Surface);
        // A copy, because the glyph names are appended to it and the shared icon list must stay as
        // it is.
        std::vector<std::string> all = Content::UiArt::IconNames();
        for (const auto& glyph : Content::UiArt::GlyphNames()) all.push_back(glyph);
        GameObject& icons = Place(Child(window, "Icons"), 24, 512, 1552, 88);
        // Icons are 64 wide at steps of 98. The fifteenth ends at 40 + 14 * 98 + 64 = 1476 within
        // the 1552 strip; a sixteenth would end at 1574 and stick out, so more art needs a smaller
        // step or a second row.
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto& image = Place(Child(icons, all[i]), 40 + 98.0f * static_cast<float>(i), 12, 64, 64)
                              .AddComponent<Engine::UI::Image>();
            image.SetSprite(sprites.Find(all[i]));
            image.SetPreserveAspect(true);
            // The checks use the square 64 x 64 box, even where a sprite of another shape fills
            // only part of it.
            gallery_.Icons.push_back(&Rect(image.GetGameObject()));
        }

        // The six text styles in Russian, English and Chinese.
        GameObject& texts = Place(FromTemplate(PrimaryPanelTemplateName, window), 24, 620, 1552, 260);
        texts.GetComponent<UiPanelThemeComponent>()->SetVariant(UiPanelVariant::Primary);
        GameObject& lines = Place(Child(window, "Lines"), 24, 620, 1552, 260);
        const struct {
            UiTextVariant Variant;
            const char* Texts[3];
            float Height;
            float Ratio;
        } styles[] = {{UiTextVariant::Title, {"Сад", "Garden", "花园"}, 50, 4.5f},
                      {UiTextVariant::Heading, {"Заголовок", "Heading", "标题"}, 36, 4.5f},
                      {UiTextVariant::Label, {"Метка", "Label", "标签"}, 30, 4.5f},
                      {UiTextVariant::Body, {"Привет, садовник!", "Hello, gardener!", "你好，园丁！"}, 30, 4.5f},
                      {UiTextVariant::Number, {"1 250", "1,250", "1250"}, 30, 4.5f},
                      {UiTextVariant::Caption, {"Подпись", "Caption", "说明文字"}, 26, 3.0f}};
        // The lines start 18 down and each takes its height plus a gap of 4. With the heights
        // above the last one ends at 18 + 202 + 5 * 4 = 240, inside the 260 high panel; a taller
        // or extra style has to fit in the remaining 20.
        float y = 18;
        for (const auto& style : styles) {
            // One column per language, 500 apart and 460 wide, so the third ends at 1500 and
            // neighbouring boxes do not overlap.
            for (int column = 0; column < 3; ++column) {
                auto& label = Text(lines, style.Texts[column], style.Variant, 40 + 500.0f * column, y, 460, style.Height);
                gallery_.Texts.push_back({&Rect(label.GetGameObject()), style.Ratio});
            }
            y += style.Height + 4;
        }
        // Comes last, when the background is assigned and everything is placed. The screen size
        // and safe area have to be set before the scene is built for this fit to see them.
        fit.Fit(true);
    }

    // Loads the gallery, steps it, adds the pointers, steps again and then renders. gallery_ is
    // empty before LoadScene runs Build, so no rectangle can be asked for earlier.
    TestSupport::Screenshot Shoot(const std::string& name) {
        auto& host = rig_->Host();
        host.Scenes().Register("Gallery", [this](Engine::Scene& scene) { Build(scene); });
        host.Scenes().LoadScene("Gallery");
        rig_->Window().PumpEvents();
        // One frame before the pointers go in, so the button corners read below come from a scene
        // that has been updated.
        host.Step(1.0f / 60.0f);
        // A mouse over the second button and a finger held on the third.
        auto* events = Engine::UI::EventSystem::Current();
        // With no input source the injected pointers are the only ones, and the real mouse of the
        // display cannot disturb the hover state.
        events->SetInputSource(nullptr);
        // Corners 0 and 2 are diagonally opposite, so their average is the middle of the
        // rectangle.
        const auto centre = [&](const RectTransform* rect) {
            const auto corners = rect->GetWorldCorners();
            return glm::vec2((corners[0] + corners[2]) * 0.5f);
        };
        // The mouse is over its button but not pressed; the finger, pointer 0, is down. Neither is
        // released, so both states last until the picture is taken.
        events->InjectPointer({Engine::UI::PointerEventData::MouseLeftId, centre(gallery_.Hovered), false, false});
        events->InjectPointer({0, centre(gallery_.Pressed), true, false});
        // The first step lets the event system see the pointers and start the colour changes; the
        // longer one then carries those changes past their end.
        host.Step(1.0f / 60.0f);
        host.Step(0.2f); // the 0.08 s fades settle
        rig_->Renderer().Render();
        // The size comes from the screen, so one function serves both resolutions. Pixels are read
        // before the swap, because the back buffer's content is undefined after it.
        TestSupport::Screenshot shot{Engine::Screen::Width(), Engine::Screen::Height(),
                                     rig_->Renderer().ReadPixels(Engine::Screen::Width(), Engine::Screen::Height())};
        rig_->Window().SwapBuffers();
        // Outside data_, so TearDown leaves the pictures in place to be looked at after a run.
        const auto folder = std::filesystem::temp_directory_path() / ("garden-ui-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        shot.Save((folder / (name + ".png")).string());
        return shot;
    }

    // Rectangles are turned into pixel boxes with the height of the shot, as the UI counts y from
    // the bottom and the picture from the top. Expectations are non-fatal, so one run reports each
    // element that fails.
    void CheckGallery(const TestSupport::Screenshot& shot) {
        const int h = shot.Height;
        for (RectTransform* panel : gallery_.Panels)
            EXPECT_TRUE(TestSupport::CornersShowBackdrop(shot, TestSupport::ScreenBox(*panel, h)));
        // Takes in all the buttons, also the disabled, hovered and pressed ones, so the shading
        // from light to dark has to survive each state's tint.
        for (RectTransform* button : gallery_.Buttons) {
            const PixelBox box = TestSupport::ScreenBox(*button, h);
            EXPECT_TRUE(TestSupport::CornersShowBackdrop(shot, box));
            EXPECT_TRUE(TestSupport::TopLighterThanBottom(shot, box));
        }
        const PixelBox normal = TestSupport::ScreenBox(*gallery_.Normal, h);
        // Together the two checks demand an order: hovered brighter than normal, and normal
        // brighter than pressed.
        EXPECT_TRUE(TestSupport::BrighterThan(shot, TestSupport::ScreenBox(*gallery_.Hovered, h), normal));
        EXPECT_TRUE(TestSupport::BrighterThan(shot, normal, TestSupport::ScreenBox(*gallery_.Pressed, h)));
        // Each text brings its own limit from Build, so a caption passes at 3 where body text
        // needs 4.5.
        for (const auto& [text, ratio] : gallery_.Texts)
            EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, TestSupport::ScreenBox(*text, h), ratio));
        for (RectTransform* icon : gallery_.Icons)
            EXPECT_TRUE(TestSupport::IconReads(shot, TestSupport::ScreenBox(*icon, h))) << icon->GetGameObject().Name();
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path data_ = std::filesystem::temp_directory_path() / ("garden-gallery-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    // The framework makes a new fixture object for each test, so the lists start empty and hold no
    // pointers from an earlier scene.
    Gallery gallery_;
};

TEST_F(UiThemeGallery, EveryThemedElementAt1280x720) {
    Open(1280, 720);
    const TestSupport::Screenshot shot = Shoot("theme-gallery-1280x720");
    ASSERT_EQ(shot.Width, 1280);
    // Fatal on purpose: without a complete theme the pixel checks would fail one after another and
    // hide the cause.
    ASSERT_TRUE(UiThemeResolver::Current() && UiThemeResolver::Current()->IsComplete());
    CheckGallery(shot);
}

TEST_F(UiThemeGallery, EveryThemedElementAt2400x1080WithANotch) {
    Open(2400, 1080);
    // A notch and a rounded corner take 96 pixels at each side.
    Engine::Screen::SetSafeArea({96, 0, 2208, 1080});
    // The 96 at each side leaves 2400 - 2 * 96 = 2208. The area is set after the window opens and
    // before this call, because the window is fitted while the scene is built in here.
    const TestSupport::Screenshot shot = Shoot("theme-gallery-2400x1080");
    ASSERT_EQ(shot.Width, 2400);
    // The window keeps inside the safe area.
    const PixelBox first = TestSupport::ScreenBox(*gallery_.Normal, shot.Height);
    // The normal button is the leftmost in its row, 24 design units in from the window's edge, so
    // a window pushed under the notch shows up here.
    EXPECT_GE(first.Left, 96);
    CheckGallery(shot);
}

} // namespace
