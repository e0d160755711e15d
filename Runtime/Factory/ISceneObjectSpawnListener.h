#pragma once

namespace Runtime::Factory {

// A component that wants to know when the scene object factory has just made its copy:
// after injection, before the caller sees the copy.
class ISceneObjectSpawnListener {
public:
    virtual ~ISceneObjectSpawnListener() = default;
    virtual void OnSpawnedByFactory() = 0;
};

} // namespace Runtime::Factory
