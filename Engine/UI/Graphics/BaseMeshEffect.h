#pragma once
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Engine::UI {

// Base of mesh effects: rebuilds the graphic on its object when switched on or off.
class BaseMeshEffect : public Component, public IMeshModifier {
public:
    Graphic* GetGraphic() const;
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

protected:
    void Refresh() const;
};

} // namespace Engine::UI
