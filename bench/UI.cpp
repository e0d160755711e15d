// What the UI toolkit costs: rebuilding an inventory grid and setting many labels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Engine/Host.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/Layout/GridLayoutGroup.h"
#include "Engine/UI/Layout/LayoutRebuilder.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/Font.h"
#include "Engine/UI/Text/GlyphAtlas.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/Text/TextLayout.h"
#include "Engine/UI/UiFactory.h"
#include "Engine/UI/UiRuntime.h"

namespace {

using namespace Engine::UI;

// The last argument gives a border of 12 on each side of the 64 x 64 texture, which leaves a 40 x
// 40 middle to stretch. The cells' sliced backgrounds rely on it.
std::shared_ptr<Sprite> SlotSprite() {
    auto texture = Texture::Create(64, 64, "Slot");
    texture->Fill({40, 60, 90, 255});
    return Sprite::Create("slot", texture, {}, {12, 12, 12, 12});
}

// The player's 35-slot inventory: a 7-column grid of cells, each with a sliced
// background, an icon with an outline, an amount label and a quality label.
struct InventoryGrid {
    Engine::Host host;
    RectTransform* grid = nullptr;
    // Entry i is the amount label of cell i. These pointers and those in graphics belong to the
    // scene's objects, so they are good only while the host keeps the scene.
    std::vector<TextLabel*> amounts;
    // Four entries for each cell (background, icon, amount, quality), 140 in all. A graphic left
    // out of this list would not be marked dirty in the full rebuild.
    std::vector<Graphic*> graphics;

    InventoryGrid() {
        Engine::Screen::SetSize(1920, 1080);
        auto slot = SlotSprite();
        auto icon = Sprite::Create("seed", Texture::Create(32, 32, "Seed"));
        // The builder captures the locals slot and icon by reference, so the scene may be loaded
        // only while this constructor is running.
        host.Scenes().Register("Inventory", [&](Engine::Scene& scene) {
            auto& canvas = UiFactory::CreateCanvas(scene, "Canvas");
            auto& gridObject = UiFactory::CreateUiObject("Grid", canvas);
            grid = gridObject.GetComponent<RectTransform>();
            // A cell of 96 and a gap of 8 make a pitch of 104, so the grid is 728 x 520. Seven
            // columns with six gaps need 720 and five rows with four gaps need 512, so all cells
            // fit.
            grid->SetSizeDelta({7 * 104, 5 * 104});
            auto& layout = gridObject.AddComponent<GridLayoutGroup>();
            layout.SetCellSize({96, 96});
            layout.SetSpacing({8, 8});
            layout.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
            layout.SetConstraintCount(7);
            for (int i = 0; i < 35; ++i) {
                auto& cell = UiFactory::CreateUiObject("Cell " + std::to_string(i), gridObject);
                auto& background = cell.AddComponent<Image>();
                background.SetSprite(slot);
                background.SetType(Image::Type::Sliced);
                auto& iconObject = UiFactory::CreateUiObject("Icon", cell);
                iconObject.GetComponent<RectTransform>()->SetAnchors({0.1f, 0.3f}, {0.9f, 0.96f});
                // With a zero size delta the rectangle is exactly the area between its anchors:
                // 0.8 x 96 = 76.8 wide and 0.66 x 96 = 63.36 high. The square icon keeps its
                // aspect, so the height limits it.
                iconObject.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
                auto& iconImage = iconObject.AddComponent<Image>();
                iconImage.SetSprite(icon);
                iconImage.SetPreserveAspect(true);
                iconObject.AddComponent<Outline>();
                auto& amountObject = UiFactory::CreateUiObject("Amount", cell);
                amountObject.GetComponent<RectTransform>()->SetAnchors({0.42f, 0.04f}, {0.93f, 0.34f});
                amountObject.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
                auto& amount = amountObject.AddComponent<TextLabel>();
                amount.SetText(std::to_string(i + 2));
                amount.SetAlignment(TextAlignment::BottomRight);
                // The size is searched between 10 and 18 to fit the label's small corner, and with
                // wrapping off the number stays on one line.
                amount.SetEnableAutoSizing(true);
                amount.SetFontSizeMin(10);
                amount.SetFontSizeMax(18);
                amount.SetEnableWordWrapping(false);
                auto& qualityObject = UiFactory::CreateUiObject("Quality", cell);
                qualityObject.GetComponent<RectTransform>()->SetAnchors({0.05f, 0.04f}, {0.5f, 0.3f});
                qualityObject.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
                auto& quality = qualityObject.AddComponent<TextLabel>();
                // Every third cell, from cell 0, gets the second word: 12 cells against 23 with
                // the first.
                quality.SetText(i % 3 ? "Редкий" : "Обычный");
                quality.SetFontSize(12);
                amounts.push_back(&amount);
                graphics.push_back(&background);
                graphics.push_back(&iconImage);
                graphics.push_back(&amount);
                graphics.push_back(&quality);
            }
        });
        host.Scenes().LoadScene("Inventory");
        // The first layout and meshes are built in this frame, before a benchmark starts its loop.
        host.Step(1.0f / 60.0f);
    }
    // The screen size is static, so it is put back for whichever benchmark runs next.
    ~InventoryGrid() { Engine::Screen::Reset(); }
};

// Everything redone: the grid's layout and every cell's meshes and draw data.
void InventoryGridFullRebuild(benchmark::State& state) {
    InventoryGrid inventory;
    for (auto _ : state) {
        // This call and the loop below only mark work as needed; ForceUpdateCanvases then carries
        // it out. Without the marks it would find nothing changed after the first pass.
        LayoutRebuilder::MarkLayoutForRebuild(*inventory.grid);
        for (Graphic* g : inventory.graphics) g->SetVerticesDirty();
        Canvas::ForceUpdateCanvases();
    }
    // Counts cells, so the reported rate is cells per second and not whole grids.
    state.SetItemsProcessed(state.iterations() * 35);
}
BENCHMARK(InventoryGridFullRebuild)->Unit(benchmark::kMicrosecond);

// The common case: a few amounts change (an item moved), the rest is reused.
void InventoryGridAmountChange(benchmark::State& state) {
    InventoryGrid inventory;
    std::vector<std::string> amounts;
    // The 99 texts "2" to "100" are made beforehand, which keeps number formatting out of the
    // timing.
    for (int i = 2; i < 101; ++i) amounts.push_back(std::to_string(i));
    std::size_t counter = 0;
    for (auto _ : state) {
        // Three neighbouring labels get the same text, and the group moves on by one cell each
        // iteration: labels 0, 1, 2 get "2", then 1, 2, 3 get "3". At counter 34 it wraps to
        // labels 34, 0 and 1. A label's next visit always brings a different text from its last.
        for (std::size_t i = 0; i < 3; ++i) inventory.amounts[(counter + i) % 35]->SetText(amounts[counter % amounts.size()]);
        ++counter;
        Canvas::ForceUpdateCanvases();
    }
}
BENCHMARK(InventoryGridAmountChange)->Unit(benchmark::kMicrosecond);

std::vector<std::string> Texts() {
    const std::vector<std::string> stems = {
        "Соберите урожай до заката", "Защитите дом от зомби этой ночью", "Wave {0} incoming",
        "每天给植物浇水", "Торговец приедет завтра утром", "Seed breeding finished",
        "<b>Новая</b> <color=#FFD764>редкая</color> семена", "保护花园免受僵尸的侵害",
    };
    std::vector<std::string> texts;
    // The eight stems mix scripts and include one with markup. The added number makes all 1,000
    // texts distinct: text 9, for example, is the second stem followed by 9.
    for (int i = 0; i < 1000; ++i) texts.push_back(stems[static_cast<std::size_t>(i) % stems.size()] + " " + std::to_string(i));
    return texts;
}

// Setting 1,000 different labels: parsing, line breaking and glyph quads (glyphs already
// in the atlas, as after the first screens).
void ShapeThousandLabels(benchmark::State& state) {
    const auto texts = Texts();
    TextSettings settings;
    settings.FontAsset = Font::Default(FontRole::Regular);
    settings.FontSize = 20;
    const Engine::Rect area(0, 0, 260, 120);
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // This untimed pass uses the same settings and area as the loop, so the glyphs it needs are
    // put in the atlas before timing starts.
    for (const auto& text : texts) TextLayout(text, settings).Generate(area, &atlas);
    for (auto _ : state) {
        std::size_t quads = 0;
        // A new TextLayout is built for each text, so parsing is paid for every time. Summing the
        // quads gives the loop a result that the compiler must keep.
        for (const auto& text : texts) quads += TextLayout(text, settings).Generate(area, &atlas).Quads.size();
        benchmark::DoNotOptimize(quads);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(ShapeThousandLabels)->Unit(benchmark::kMillisecond);

// The same with auto-size, which lays each text out several times to find its size.
void ShapeThousandAutoSizedLabels(benchmark::State& state) {
    const auto texts = Texts();
    TextSettings settings;
    settings.FontAsset = Font::Default(FontRole::Medium);
    settings.AutoSize = true;
    settings.MinSize = 12;
    settings.MaxSize = 32;
    // Two lines at the largest size would need at least 64, more than the height of 60, so a text
    // that breaks at size 32 has to shrink.
    const Engine::Rect area(0, 0, 260, 60);
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // This benchmark uses the Medium font, so it warms the atlas itself and does not count on the
    // pass made for Regular.
    for (const auto& text : texts) TextLayout(text, settings).Generate(area, &atlas);
    for (auto _ : state) {
        float sizes = 0;
        // The summed value is the size the search settled on, so the search itself cannot be
        // optimized away.
        for (const auto& text : texts) sizes += TextLayout(text, settings).Generate(area, &atlas).FontSize;
        benchmark::DoNotOptimize(sizes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(ShapeThousandAutoSizedLabels)->Unit(benchmark::kMillisecond);

} // namespace
