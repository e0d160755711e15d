/*
 * Delivers signals by their type: subscribing adds a guarded handler to that type's event, and
 * publishing records the signal in the history before raising the event. Both work on one shared
 * state, which Dispose marks as closed and empties.
 */
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"

#include <algorithm>
#include <exception>

#include "Engine/Core/Log.h"
#include "Engine/Time/Time.h"

namespace Infrastructure::Services::GameSignals {

GameSignalBus::GameSignalBus() : state_(std::make_shared<State>()) {}

GameSignalBus::~GameSignalBus() = default;

bool GameSignalBus::IsDisposed() const { return state_->Disposed; }

std::vector<GameSignalHistoryEntry> GameSignalBus::Entries() const {
    return {state_->History.begin(), state_->History.end()};
}

Engine::Subscription GameSignalBus::SubscribeRaw(std::type_index type, std::string typeName, RawHandler handler) {
    if (!handler) throw Engine::ArgumentNullError("handler");
    if (state_->Disposed) throw Engine::InvalidOperationError("GameSignalBus is disposed");
    // The first subscription for a type creates its event, and later ones join it.
    auto& event = state_->Subscriptions[type];
    if (!event) event = std::make_unique<SignalEvent>();
    return event->Add([handler = std::move(handler), typeName = std::move(typeName)](const void* signal) {
        // Exceptions are logged here, so a failing handler does not throw into the event or the
        // publisher.
        try {
            handler(signal);
        } catch (const std::exception& error) {
            Engine::Log::Exception(error, "Signal handler for " + typeName);
        } catch (...) {
            Engine::Log::ExceptionMessage("unknown exception", "Signal handler for " + typeName);
        }
    });
}

void GameSignalBus::PublishRaw(std::type_index type, const std::string& /*typeName*/,
                               std::shared_ptr<const void> signal) {
    if (!signal) throw Engine::ArgumentNullError("signal");
    if (state_->Disposed) return;

    // Keep the state alive in case a handler ends the scene's container.
    const std::shared_ptr<State> state = state_;
    // Recorded even when nobody subscribes. The entry shares ownership of the signal, and the 65th
    // publish pushes out the oldest entry.
    state->History.push_back({type, signal, Engine::Time::UtcNow()});
    while (state->History.size() > MaxHistoryEntries) state->History.pop_front();

    const auto entry = state->Subscriptions.find(type);
    if (entry == state->Subscriptions.end()) return;
    // Subscriptions added during delivery wait for the next publish.
    entry->second->Raise(signal.get());
}

void GameSignalBus::Dispose() {
    if (state_->Disposed) return;
    // Set before clearing, so publishing or subscribing from a destructor run by the clearing
    // already finds the bus closed.
    state_->Disposed = true;
    state_->Subscriptions.clear();
    state_->History.clear();
}

} // namespace Infrastructure::Services::GameSignals
