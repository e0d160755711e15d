#pragma once
#include <vector>

#include "Engine/Scene/Object.h"

namespace Runtime::Doors {

class SimpleDoor;

// The scene's simple doors; a destroyed door reads as null.
class SimpleDoorsService {
public:
    SimpleDoorsService() = default;
    explicit SimpleDoorsService(const std::vector<SimpleDoor*>& sceneDoors);

    const std::vector<Engine::WeakRef<SimpleDoor>>& SceneDoors() const { return sceneDoors_; }
    // The live doors, in scene order.
    std::vector<SimpleDoor*> Doors() const;

private:
    std::vector<Engine::WeakRef<SimpleDoor>> sceneDoors_;
};

} // namespace Runtime::Doors
