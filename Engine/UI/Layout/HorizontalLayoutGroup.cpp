/*
 * Lays out children in a row by passing isVertical as false to the shared base, and collects those
 * children first in the horizontal input pass.
 */
#include "Engine/UI/Layout/HorizontalLayoutGroup.h"

namespace Engine::UI {

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

} // namespace Engine::UI
