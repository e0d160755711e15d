#include "Infrastructure/Services/GameSignals/GameSignalBus.h"

#include <algorithm>
#include <exception>

#include "Engine/Core/Log.h"
#include "Engine/Time/Time.h"

namespace Infrastructure::Services::GameSignals {

class GameSignalBus::Subscription final : public Engine::IDisposableToken {
public:
    Subscription(std::weak_ptr<State> bus, RawHandler handler, std::type_index type, std::string typeName)
        : bus_(std::move(bus)), handler_(std::move(handler)), type_(type), typeName_(std::move(typeName)) {}

    std::type_index SignalType() const { return type_; }
    const std::string& TypeName() const { return typeName_; }
    bool IsDisposed() const { return disposed_; }

    void Deliver(const IGameSignal& signal) const {
        if (disposed_) return;
        handler_(signal);
    }

    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        const auto bus = bus_.lock();
        if (!bus) return;
        const auto entry = bus->Subscriptions.find(type_);
        if (entry == bus->Subscriptions.end()) return;
        auto& list = entry->second;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& s) { return s.get() == this; }),
                   list.end());
        if (list.empty()) bus->Subscriptions.erase(entry);
    }

private:
    std::weak_ptr<State> bus_;
    RawHandler handler_;
    std::type_index type_;
    std::string typeName_;
    bool disposed_ = false;
};

GameSignalBus::GameSignalBus() : state_(std::make_shared<State>()) {}

GameSignalBus::~GameSignalBus() = default;

bool GameSignalBus::IsDisposed() const { return state_->Disposed; }

std::vector<GameSignalHistoryEntry> GameSignalBus::Entries() const {
    return {state_->History.begin(), state_->History.end()};
}

Engine::Lease GameSignalBus::SubscribeRaw(std::type_index type, std::string typeName, RawHandler handler) {
    if (!handler) throw Engine::ArgumentNullError("handler");
    if (state_->Disposed) {
        throw Engine::InvalidOperationError("Cannot access a disposed object. Object name: 'GameSignalBus'.");
    }
    auto subscription = std::make_shared<Subscription>(state_, std::move(handler), type, std::move(typeName));
    state_->Subscriptions[type].push_back(subscription);
    return subscription;
}

void GameSignalBus::PublishRaw(std::type_index type, const std::string& typeName,
                               std::shared_ptr<const IGameSignal> signal) {
    if (!signal) throw Engine::ArgumentNullError("signal");
    if (state_->Disposed) return;

    // Keep the state alive in case a handler ends the scene's container.
    const std::shared_ptr<State> state = state_;
    state->History.push_back({type, signal, Engine::Time::UtcNow()});
    while (state->History.size() > MaxHistoryEntries) state->History.pop_front();

    const auto entry = state->Subscriptions.find(type);
    if (entry == state->Subscriptions.end() || entry->second.empty()) return;

    // Subscriptions added during delivery wait for the next publish.
    const auto snapshot = entry->second;
    for (const auto& subscription : snapshot) {
        if (subscription->IsDisposed()) continue;
        try {
            subscription->Deliver(*signal);
        } catch (const std::exception& error) {
            Engine::Log::Exception(error, "Signal handler for " + typeName);
        } catch (...) {
            Engine::Log::ExceptionMessage("unknown exception", "Signal handler for " + typeName);
        }
    }
}

void GameSignalBus::Dispose() {
    if (state_->Disposed) return;
    state_->Disposed = true;
    state_->Subscriptions.clear();
    state_->History.clear();
}

} // namespace Infrastructure::Services::GameSignals
