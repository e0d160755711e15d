#pragma once
#ifndef GARDEN_BACKEND_BULLET
#error "Engine/Backends/Bullet is for the app and the tests that link garden_backend_bullet"
#endif
#include <memory>

namespace Engine {
class IPhysicsServer;
} // namespace Engine

namespace Engine::Bullet {

// A Bullet physics world, for Physics::Install.
std::shared_ptr<IPhysicsServer> CreatePhysicsServer();

} // namespace Engine::Bullet
