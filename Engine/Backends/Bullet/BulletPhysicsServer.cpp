/*
 * Makes a new PhysicsWorld on each call, seen by callers as IPhysicsServer.
 */
#include "Engine/Backends/Bullet/BulletPhysicsServer.h"

#include "Engine/Backends/Bullet/PhysicsWorld.h"

namespace Engine::Bullet {

std::shared_ptr<IPhysicsServer> CreatePhysicsServer() { return std::make_shared<PhysicsWorld>(); }

} // namespace Engine::Bullet
