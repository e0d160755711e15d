#include "Engine/Host.h"

#include <algorithm>

#include "Engine/Core/Errors.h"

// What code below the host reaches through Host.h: the running host, its services and
// its frame hooks. Host.cpp, which builds the scenes and platform services, sits above.
namespace Engine {
namespace Detail {

Host* currentHost = nullptr;

} // namespace Detail

void ThrowMissingService(const std::string& name) {
    throw InvalidOperationError("Engine service not provided: " + name);
}

void* Host::FindRaw(std::type_index type) const {
    if (const auto it = services_.find(type); it != services_.end()) return it->second.get();
    const auto factory = factories_.find(type);
    if (factory == factories_.end()) return nullptr;
    auto make = factory->second;
    factories_.erase(factory);
    auto made = make();
    void* raw = made.get();
    services_[type] = std::move(made);
    return raw;
}

Host& Host::Current() {
    if (!Detail::currentHost) throw InvalidOperationError("No engine host is running");
    return *Detail::currentHost;
}

bool Host::HasCurrent() { return Detail::currentHost != nullptr; }

Host::HookId Host::AddFrameHook(FramePhase phase, std::function<void()> hook, int order) {
    const HookId id = nextHook_++;
    if (runningHooks_ > 0) {
        addedHooks_.push_back({id, phase, order, std::move(hook)});
        return id;
    }
    hooks_.push_back({id, phase, order, std::move(hook)});
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const FrameHook& a, const FrameHook& b) {
        return a.Phase != b.Phase ? a.Phase < b.Phase : a.Order < b.Order;
    });
    return id;
}

void Host::RemoveFrameHook(HookId id) {
    if (runningHooks_ > 0) {
        // The running loop walks hooks_ by index: mark now, drop when it is over. A hook
        // removed this way does not run again, not even later in this phase.
        for (FrameHook& hook : hooks_) {
            if (hook.Id == id) hook.Removed = true;
        }
        std::erase_if(addedHooks_, [&](const FrameHook& h) { return h.Id == id; });
        return;
    }
    std::erase_if(hooks_, [&](const FrameHook& h) { return h.Id == id; });
}

} // namespace Engine
