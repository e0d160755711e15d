/*
 * Arranges children in equally sized cells, filling along one axis and wrapping onto the other.
 * The layout inputs report how much space the grid needs; the two SetLayout calls then place the
 * children through SetCellsAlongAxis. The horizontal pass gives children their anchors and size,
 * and the vertical pass sets both x and y, so both passes are needed, in that order. Setters mark
 * the group dirty only when a value really changes.
 */
#include "Engine/UI/Layout/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine::UI {

void GridLayoutGroup::SetStartCorner(Corner corner) {
    if (startCorner_ == corner) return;
    startCorner_ = corner;
    SetDirty();
}

void GridLayoutGroup::SetStartAxis(StartAxis axis) {
    if (startAxis_ == axis) return;
    startAxis_ = axis;
    SetDirty();
}

void GridLayoutGroup::SetCellSize(const glm::vec2& size) {
    if (cellSize_ == size) return;
    cellSize_ = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(const glm::vec2& spacing) {
    if (spacing_ == spacing) return;
    spacing_ = spacing;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint constraint) {
    if (constraint_ == constraint) return;
    constraint_ = constraint;
    SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int count) {
    // The count is used as a divisor below, so zero and negative values become 1.
    count = std::max(1, count);
    if (constraintCount_ == count) return;
    constraintCount_ = count;
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren_.size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Subtracting 0.001 keeps a rounding error from adding a column: 6 children in 3 rows give
        // 2, while 7 give 3.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        minColumns = 1;
        // Aims for a roughly square grid: 7 children prefer 3 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pad = static_cast<float>(padding_.Horizontal());
    // Each column brings one gap, so the last gap is taken off: padding 20, cells of 100, spacing
    // 10 and 3 columns give 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren_.size());
    int minRows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // Uses the current width, so the horizontal layout has to be settled first. At width 340
        // with padding 20, cells of 100 and spacing 10, 330.001 / 110 gives 3 columns; the 0.001
        // keeps an exact fit from losing one.
        const float width = OwnRect().GetRect().Width;
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - static_cast<float>(padding_.Horizontal()) + spacing_.x + 0.001f) /
                                           (cellSize_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    const float space =
        static_cast<float>(padding_.Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes first; positions need both axes and are set in the vertical pass.
        for (RectTransform* child : rectChildren_) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    const Rect area = OwnRect().GetRect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Rounds up for a partly filled row: 7 children in 3 columns need 3 rows.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        auto fit = [](float space, float cell, float gap) {
            if (cell + gap <= 0) return INT_MAX;
            // A space smaller than one cell still gets one.
            return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = fit(area.Width - static_cast<float>(padding_.Horizontal()), cellSize_.x, spacing_.x);
        cellCountY = fit(area.Height - static_cast<float>(padding_.Vertical()), cellSize_.y, spacing_.y);
    }
    // The corner's number holds two flags: odd values mirror the columns, values of 2 or more
    // mirror the rows.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    auto ceilDiv = [](int a, int b) { return b <= 0 ? a : (a + b - 1) / b; };
    if (startAxis_ == StartAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Limits the measured size to occupied cells, so 2 children in a 5-column grid count as a
        // block 2 wide; wrapping still uses the full column count.
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(cellCountY, 1, std::max(1, ceilDiv(count, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(cellCountX, 1, std::max(1, ceilDiv(count, cellsPerMainAxis)));
    }
    const glm::vec2 required(static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                             static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis_ == StartAxis::Horizontal) {
            // With 3 cells per row, child 4 goes to column 1 of row 1, both counted from 0.
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirroring within the occupied columns puts a lone child of the last row at the far side:
        // with 3 columns, x 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*rectChildren_[static_cast<std::size_t>(i)], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                          cellSize_.x);
        SetChildAlongAxis(*rectChildren_[static_cast<std::size_t>(i)], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                          cellSize_.y);
    }
}

} // namespace Engine::UI
