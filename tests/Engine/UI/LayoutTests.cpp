/*
 * Checks where layout groups place their children and how a container resizes to its content. Each
 * test builds a container with children that state preferred and flexible sizes, lets a canvas
 * update or a frame run the layout, then compares the resulting rectangles. Positions are measured
 * from the container's top-left corner with y pointing down, so the expected numbers read like the
 * layout itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/Transform.h"
#include "Engine/UI/Layout/ContentSizeFitter.h"
#include "Engine/UI/Layout/GridLayoutGroup.h"
#include "Engine/UI/Layout/HorizontalLayoutGroup.h"
#include "Engine/UI/Layout/LayoutElement.h"
#include "Engine/UI/Layout/VerticalLayoutGroup.h"
#include "UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::UI::ContentSizeFitter;
using Engine::UI::GridLayoutGroup;
using Engine::UI::HorizontalLayoutGroup;
using Engine::UI::LayoutElement;
using Engine::UI::RectOffset;
using Engine::UI::TextAnchor;
using Engine::UI::VerticalLayoutGroup;

constexpr float Near = 1e-3f;

class UiLayoutTest : public UiTesting::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &Canvas();
        UpdateCanvases();
    }

    // A 400 x 300 container with its top-left corner at (100, 700) on the screen.
    GameObject& Container() { return Ui(*canvas, "Container", {0, 0}, {0, 0}, {100, 700}, {400, 300}, {0, 1}); }

    // A flexible size of -1 means that the child asks for no share of the spare space.
    GameObject& Child(GameObject& parent, const std::string& name, float preferredW, float preferredH,
                      float flexibleW = -1, float flexibleH = -1) {
        auto& go = Ui(parent, name);
        auto& element = go.AddComponent<LayoutElement>();
        element.SetPreferredWidth(preferredW);
        element.SetPreferredHeight(preferredH);
        element.SetFlexibleWidth(flexibleW);
        element.SetFlexibleHeight(flexibleH);
        return go;
    }

    // Top-left corner and size, relative to the container's top-left, y downwards.
    struct Placed {
        float X, Y, W, H;
    };
    Placed PlacedIn(GameObject& container, GameObject& child) {
        // Corner 0 is the lower left, 1 the upper left and 2 the upper right. World y points up,
        // so the child's top is subtracted from the parent's to get a distance downwards.
        const auto parent = Rect(container).GetWorldCorners();
        const auto corners = Rect(child).GetWorldCorners();
        return {corners[1].x - parent[1].x, parent[1].y - corners[1].y, corners[2].x - corners[1].x,
                corners[1].y - corners[0].y};
    }
    void ExpectPlaced(GameObject& container, GameObject& child, Placed expected) {
        // Names the child in a failure message, since several children go through this same check.
        SCOPED_TRACE(child.Name());
        const Placed p = PlacedIn(container, child);
        EXPECT_NEAR(p.X, expected.X, Near);
        EXPECT_NEAR(p.Y, expected.Y, Near);
        EXPECT_NEAR(p.W, expected.W, Near);
        EXPECT_NEAR(p.H, expected.H, Near);
    }

    GameObject* canvas = nullptr;
};

TEST_F(UiLayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    auto& container = Container();
    auto& group = container.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the results show: children start at x = 10 and y =
    // 30.
    group.SetPadding(RectOffset(10, 20, 30, 40));
    group.SetSpacing(5);
    // Otherwise the 145 units left of the container's 300 would be shared out and the heights
    // would no longer be the preferred ones.
    group.SetChildForceExpandHeight(false);
    auto& a = Child(container, "A", 50, 30);
    auto& b = Child(container, "B", 80, 50);
    UpdateCanvases();
    // Widths expand to the inner width (400 - 30); heights are the preferred ones.
    ExpectPlaced(container, a, {10, 30, 370, 30});
    // B starts after the top padding, A's height and the spacing: 30 + 30 + 5 = 65.
    ExpectPlaced(container, b, {10, 65, 370, 50});
    EXPECT_NEAR(group.PreferredHeight(), 30 + 30 + 5 + 50 + 40, Near);
}

// The expected lists hold the fixed child first and the flexible one second.
struct HorizontalCase {
    const char* Name;
    bool ControlWidth, ExpandWidth;
    TextAnchor Alignment;
    std::vector<float> ExpectedX, ExpectedW;
};

TEST_F(UiLayoutTest, HorizontalGroupSharesSpaceByPreferredAndFlexibleSizes) {
    // In the first case the flexible child gets 60 + 230 = 290 units and starts at 100 + 10 = 110.
    // In the centred case the children and the gap take 210, so half of the remaining 190 lies in
    // front: 95.
    const std::vector<HorizontalCase> cases = {
        // 400 wide, spacing 10: preferred 100 + 60 leave 230, all of it to the flexible child.
        {"controlled, flexible child", true, false, TextAnchor::UpperLeft, {0, 110}, {100, 290}},
        // Force-expand gives each child one flexible share: 230 / 2 each.
        {"controlled, expanded", true, true, TextAnchor::UpperLeft, {0, 225}, {215, 175}},
        // Without size control children keep their own sizes (100) and are placed from the start.
        {"uncontrolled, left", false, false, TextAnchor::UpperLeft, {0, 110}, {100, 100}},
        {"uncontrolled, centred", false, false, TextAnchor::UpperCenter, {95, 205}, {100, 100}},
    };
    for (const HorizontalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& container = Container();
        auto& group = container.AddComponent<HorizontalLayoutGroup>();
        group.SetSpacing(10);
        group.SetChildControlWidth(c.ControlWidth);
        group.SetChildForceExpandWidth(c.ExpandWidth);
        group.SetChildAlignment(c.Alignment);
        auto& fixed = Child(container, "Fixed", 100, 40);
        // When the group forces expansion, neither child asks for a share, so the equal split
        // comes from the group alone.
        auto& flexible = Child(container, "Flexible", 60, 40, c.ExpandWidth ? -1.0f : 1.0f);
        // Without width control the group reads the children's rectangles instead of their
        // preferred sizes, so both need a known size.
        if (!c.ControlWidth) {
            // The flexible child's own size, untouched by the group.
            Rect(flexible).SetSizeDelta({100, 100});
            Rect(fixed).SetSizeDelta({100, 100});
        }
        UpdateCanvases();
        std::vector<GameObject*> children{&fixed, &flexible};
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Placed p = PlacedIn(container, *children[i]);
            EXPECT_NEAR(p.X, c.ExpectedX[i], Near) << children[i]->Name();
            EXPECT_NEAR(p.W, c.ExpectedW[i], Near) << children[i]->Name();
        }
        // Each case builds its own container on the same canvas, so the old one is removed first.
        // Its children must not be used after this.
        Engine::Destroy(container);
    }
}

TEST_F(UiLayoutTest, GridPlacesAThirtyFiveSlotInventoryInRows) {
    auto& container = Container();
    // The container's pivot is its top-left corner, so resizing leaves the origin of the
    // measurements in place.
    Rect(container).SetSizeDelta({800, 600});
    auto& grid = container.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({96, 96});
    grid.SetSpacing({8, 8});
    grid.SetPadding(RectOffset(4, 4, 6, 6));
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(7);
    std::vector<GameObject*> cells;
    for (int i = 0; i < 35; ++i) cells.push_back(&Ui(container, "Cell " + std::to_string(i)));
    UpdateCanvases();
    ExpectPlaced(container, *cells[0], {4, 6, 96, 96});
    // A cell and its gap take 96 + 8 = 104 units, so the seventh column starts at 4 + 624.
    ExpectPlaced(container, *cells[6], {4 + 6 * 104, 6, 96, 96});
    ExpectPlaced(container, *cells[7], {4, 6 + 104, 96, 96});
    // 34 is 4 * 7 + 6, which puts the last cell in the fifth row and seventh column.
    ExpectPlaced(container, *cells[34], {4 + 6 * 104, 6 + 4 * 104, 96, 96});
    // Seven steps include one gap too many, so 8 is taken off again after the padding of 4 + 4 is
    // added.
    EXPECT_NEAR(grid.PreferredWidth(), 8 + 7 * 104 - 8, Near);
    EXPECT_NEAR(grid.PreferredHeight(), 12 + 5 * 104 - 8, Near);

    // Flexible columns: as many as the width holds; filled from the lower-right corner.
    grid.SetConstraint(GridLayoutGroup::Constraint::Flexible);
    grid.SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    grid.SetPadding({});
    // The seven rows need only 7 * 104 - 8 = 720 of the 800 units. The block stays at the top, so
    // the start corner changes the filling order but not the alignment.
    Rect(container).SetSizeDelta({520, 800});
    UpdateCanvases();
    // 520 holds 5 columns (5 * 96 + 4 * 8 = 512), so 7 rows; cell 0 takes the last column
    // of the last row, cell 34 the first of the first.
    ExpectPlaced(container, *cells[0], {4 * 104, 6 * 104, 96, 96});
    ExpectPlaced(container, *cells[34], {0, 0, 96, 96});
}

TEST_F(UiLayoutTest, FitterFollowsContentAndRebuildsWhenAChildIsSwitchedOn) {
    auto& container = Container();
    auto& group = container.AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(4);
    group.SetChildForceExpandHeight(false);
    auto& fitter = container.AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Child(container, "A", 10, 20);
    auto& b = Child(container, "B", 10, 30);
    auto& ignored = Child(container, "Ignored", 10, 500);
    // Its 500 units would show up in the height at once if the group still counted it.
    ignored.GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Frame();
    EXPECT_NEAR(Rect(container).GetRect().Height, 20 + 4 + 30, Near);

    // An inactive child must take its spacing with it, leaving 20 and not 24.
    b.SetActive(false);
    Frame();
    EXPECT_NEAR(Rect(container).GetRect().Height, 20, Near);

    b.SetActive(true);
    // Two changes fall into one frame here, a child switched on and a new one added, and a single
    // layout pass must cover both.
    Child(container, "C", 10, 40);
    Frame();
    EXPECT_NEAR(Rect(container).GetRect().Height, 20 + 4 + 30 + 4 + 40, Near);
    // Moving a child to the front is a layout change too.
    b.GetTransform().SetAsFirstSibling();
    Frame();
    // B moves from second place to the top. Its width is the container's 400, since the fitter was
    // told to fit the height only.
    ExpectPlaced(container, b, {0, 0, 400, 30});
}

} // namespace
