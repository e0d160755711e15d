#pragma once
#include "Engine/UI/Layout/HorizontalOrVerticalLayoutGroup.h"

namespace Engine::UI {

// Children stacked from top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace Engine::UI
