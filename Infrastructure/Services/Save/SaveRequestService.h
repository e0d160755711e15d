/*
 * Turns the three save calls into one event that carries the kind of request. It writes and stores
 * nothing itself; SaveGameController listens and decides what each kind leads to.
 */
#pragma once
#include "Infrastructure/Services/Save/ISaveRequestService.h"

namespace Infrastructure::Services::Save {

class SaveRequestService final : public ISaveRequestService {
public:
    Engine::Event<SaveRequestKind>& Requested() override { return requested_; }
    void RequestSave() override { requested_.Raise(SaveRequestKind::Regular); }
    void RequestCheckpoint() override { requested_.Raise(SaveRequestKind::Checkpoint); }
    void RequestImmediate() override { requested_.Raise(SaveRequestKind::Immediate); }

private:
    Engine::Event<SaveRequestKind> requested_;
};

} // namespace Infrastructure::Services::Save
