#pragma once

namespace Runtime::Interactable::Items {

// A corpse on a world item: picking it up sounds different, and a restored corpse lies
// settled at once. The corpse animator implements it.
class ICorpsePose {
public:
    virtual ~ICorpsePose() = default;
    virtual void RestoreSettledPose() = 0;
};

} // namespace Runtime::Interactable::Items
