#pragma once
#include <glm/gtc/quaternion.hpp>

namespace Engine { class Transform; }

namespace Runtime::Doors {

// A door leaf turning to a target rotation over a duration of scaled time. Starting a
// turn replaces a running one and starts from wherever the leaf stands.
class DoorLeafTurn {
public:
    void Start(Engine::Transform& leaf, const glm::quat& target, float duration);
    // Advances by the frame time; true while still turning.
    bool Advance(float deltaTime);
    void Stop() { leaf_ = nullptr; }
    bool IsRunning() const { return leaf_ != nullptr; }

private:
    Engine::Transform* leaf_ = nullptr;
    glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat target_{1.0f, 0.0f, 0.0f, 0.0f};
    float duration_ = 0.0f;
    float time_ = 0.0f;
};

} // namespace Runtime::Doors
