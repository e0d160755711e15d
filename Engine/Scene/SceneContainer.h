#pragma once

namespace Engine {

// The life cycle a scene drives in the container its installers fill. The container lives
// above the scene (Engine/DI) and implements this, so the scene owns it without knowing it.
class ISceneContainer {
public:
    virtual ~ISceneContainer() = default;
    virtual void Initialize() = 0;
    virtual void Tick() = 0;
    virtual void LateTick() = 0;
    virtual void Dispose() = 0;
};

} // namespace Engine
