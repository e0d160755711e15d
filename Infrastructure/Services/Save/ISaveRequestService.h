#pragma once
#include "Engine/Core/Event.h"
#include "Infrastructure/Services/Save/SaveRequestKind.h"

namespace Infrastructure::Services::Save {

// Systems that change persistent state ask for a save here; they never write the file.
class ISaveRequestService {
public:
    virtual ~ISaveRequestService() = default;

    // Raised synchronously with the kind of every request.
    virtual Engine::Event<SaveRequestKind>& Requested() = 0;
    virtual void RequestSave() = 0;
    virtual void RequestCheckpoint() = 0;
    virtual void RequestImmediate() = 0;
};

} // namespace Infrastructure::Services::Save
