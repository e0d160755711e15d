/*
 * Creates a new Bullet physics server on each call and installs it in the given host.
 */
#include "Support/TestBackends.h"

#include "Engine/Backends/Bullet/BulletPhysicsServer.h"
#include "Engine/Physics/Physics.h"

namespace TestSupport {

void InstallBulletPhysics(Engine::Host& host) { Engine::Physics::Install(host, Engine::Bullet::CreatePhysicsServer()); }

} // namespace TestSupport
