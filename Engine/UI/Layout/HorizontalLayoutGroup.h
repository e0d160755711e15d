#pragma once
#include "Engine/UI/Layout/HorizontalOrVerticalLayoutGroup.h"

namespace Engine::UI {

// Children side by side from left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace Engine::UI
