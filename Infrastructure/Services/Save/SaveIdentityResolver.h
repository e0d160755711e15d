#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Save/ISaveIdentityResolver.h"

namespace Infrastructure::Services::Save {

// Reads the SaveIdentity on the component's object.
class SaveIdentityResolver final : public ISaveIdentityResolver {
public:
    using Inject = Engine::DI::Inject<>;

    bool TryGetIdentity(const Engine::Component* component, std::string& id) const override;
};

} // namespace Infrastructure::Services::Save
