#include "Engine/Backends/Bullet/BulletPhysicsServer.h"

#include "Engine/Backends/Bullet/PhysicsWorld.h"
#include "Engine/Host.h"
#include "Engine/Time/Time.h"

namespace Engine::Bullet {

std::shared_ptr<IPhysicsServer> CreatePhysicsServer(Host& host) {
    auto world = std::make_shared<PhysicsWorld>();
    std::weak_ptr<PhysicsWorld> weak = world;
    host.AddFrameHook(FramePhase::Physics, [weak] {
        if (auto w = weak.lock()) w->Step(Time::DeltaTime());
    });
    return world;
}

} // namespace Engine::Bullet
