#pragma once
#include <string>

namespace Engine { class Component; }

namespace Infrastructure::Services::Save {

// A scene object's save id, for the save participants.
class ISaveIdentityResolver {
public:
    virtual ~ISaveIdentityResolver() = default;

    // False, with the id emptied, for no component, an object without a SaveIdentity, or
    // an identity whose runtime id is blank.
    virtual bool TryGetIdentity(const Engine::Component* component, std::string& id) const = 0;
};

} // namespace Infrastructure::Services::Save
