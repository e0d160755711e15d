#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Engine/Routines/Routine.h"
#include "Engine/Scene/Component.h"

namespace Engine {

class Collider;
class CancellationToken;

// A scripted component. The engine calls, per behaviour:
//   Construct (injection) -> Awake -> OnEnable  on the first activation of its object
//   Start                                      before its first Update
//   Update -> (routines) -> LateUpdate          every frame while active and enabled
//   OnDisable                                  when switched off or its object deactivates
//   OnDestroy                                  once, after OnDisable, when destroyed or
//                                              when its scene unloads
// An exception thrown from any hook is logged with the object's name and the frame goes on.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Runs the routine's first step at once; later steps run each frame after Update.
    // The routine stops when this behaviour is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Cancelled when this behaviour is destroyed (for async tasks it starts).
    CancellationToken DestroyCancellationToken();

    bool HasStarted() const { return started_; }

private:
    friend class SceneManager;
    friend class Host;
    bool started_ = false;
    bool registered_ = false;
    std::shared_ptr<struct CancellationState> destroyToken_;
};

} // namespace Engine
