#pragma once
#include "Engine/UI/Layout/LayoutGroup.h"

namespace Engine::UI {

// Children in cells of one size, filled row by row (or column by column) from a corner.
// The number of columns or rows may be fixed; otherwise as many fit as the width allows.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner);
    StartAxis GetStartAxis() const { return startAxis_; }
    void SetStartAxis(StartAxis axis);
    glm::vec2 CellSize() const { return cellSize_; }
    void SetCellSize(const glm::vec2& size);
    glm::vec2 Spacing() const { return spacing_; }
    void SetSpacing(const glm::vec2& spacing);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint constraint);
    int ConstraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);

    Corner startCorner_ = Corner::UpperLeft;
    StartAxis startAxis_ = StartAxis::Horizontal;
    glm::vec2 cellSize_{100.0f, 100.0f};
    glm::vec2 spacing_{0.0f, 0.0f};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace Engine::UI
