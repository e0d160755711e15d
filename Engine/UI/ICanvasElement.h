#pragma once

namespace Engine::UI {

// What a canvas walking its tree needs to tell apart with a single cast per component.
class ICanvasElement {
public:
    enum class Kind { Graphic, Group, Mask };
    virtual ~ICanvasElement() = default;
    virtual Kind CanvasElementKind() const = 0;
};

} // namespace Engine::UI
