#pragma once
#include <memory>

namespace Engine {
class Host;
class IPhysicsServer;
} // namespace Engine

namespace Engine::Bullet {

// The Bullet physics world for a host: it steps in the host's Physics frame phase.
std::shared_ptr<IPhysicsServer> CreatePhysicsServer(Host& host);

} // namespace Engine::Bullet
