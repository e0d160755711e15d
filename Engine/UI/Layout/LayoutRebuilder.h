#pragma once

namespace Engine::UI {

class RectTransform;

// Runs layout over a tree: layout inputs bottom-up, then controllers top-down, first
// for widths and then for heights (heights may depend on widths, as wrapped text does).
class LayoutRebuilder {
public:
    // Queues the outermost layout root above the rectangle for the next canvas update.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Lays out the tree of the rectangle's layout root now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Lays out one root's subtree now.
    static void Rebuild(RectTransform& root);
};

} // namespace Engine::UI
