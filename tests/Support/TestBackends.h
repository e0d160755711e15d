#pragma once
#include "Engine/Host.h"

namespace TestSupport {

// Gives a host the Bullet physics world, as the app does. Sound stays on the engine's
// null backend unless a test installs another.
void InstallBulletPhysics(Engine::Host& host);

// A host with Bullet physics, for tests whose scenes have colliders or bodies.
class PhysicsHost : public Engine::Host {
public:
    explicit PhysicsHost(Engine::HostOptions options = {}) : Engine::Host(std::move(options)) {
        InstallBulletPhysics(*this);
    }
};

} // namespace TestSupport
