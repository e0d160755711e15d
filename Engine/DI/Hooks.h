#pragma once

namespace Engine::DI {

// Lifecycle hooks the container runs for services bound under these interfaces, in
// bind order: Initialize once after installation, Tick and LateTick every frame,
// Dispose when the scene ends.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Engine::DI
