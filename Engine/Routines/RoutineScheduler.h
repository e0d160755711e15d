#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Routines/Routine.h"

namespace Engine {

class Behaviour;

// Steps every running routine once per frame, after the behaviours' Update.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Names a routine's owner in the log when the routine throws; the scheduler sits below
    // the scene and knows its behaviours only by address.
    using OwnerDescriber = std::string (*)(const Behaviour& owner);

    // Runs the first step now. The owner may be null (an async task).
    RoutineHandle Start(Routine routine, Behaviour* owner, OwnerDescriber describeOwner = nullptr);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Behaviour* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    void Step(float scaledDelta, float unscaledDelta);

private:
    struct Entry {
        std::uint64_t Id;
        Routine::Handle Handle;
        const Behaviour* Owner;
        OwnerDescriber DescribeOwner = nullptr;
        bool Stopped = false;
        bool Running = false;
    };
    // Resumes one entry as far as it can go this frame; false when finished.
    bool Advance(Entry& entry, float scaledDelta, float unscaledDelta, bool firstStep);
    void Finish(Entry& entry);
    void Compact();

    std::vector<Entry*> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

} // namespace Engine
