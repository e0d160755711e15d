#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Engine/DI/Hooks.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/GameSignals/IGameSignalHistory.h"

namespace Infrastructure::Services::GameSignals {

// The scene's signal bus. Keeps the last MaxHistoryEntries publishes. After Dispose,
// publishing is ignored and subscribing fails.
class GameSignalBus final : public IGameSignalBus, public IGameSignalHistory, public Engine::DI::IDisposable {
public:
    static constexpr std::size_t MaxHistoryEntries = 64;

    GameSignalBus();
    ~GameSignalBus() override;
    GameSignalBus(const GameSignalBus&) = delete;
    GameSignalBus& operator=(const GameSignalBus&) = delete;

    std::vector<GameSignalHistoryEntry> Entries() const override;
    void Dispose() override;
    bool IsDisposed() const;

protected:
    Engine::Subscription SubscribeRaw(std::type_index type, std::string typeName, RawHandler handler) override;
    void PublishRaw(std::type_index type, const std::string& typeName,
                    std::shared_ptr<const void> signal) override;

private:
    using SignalEvent = Engine::Event<const void*>;
    // Shared with a publish under way, so a handler that ends the bus does not pull it away.
    struct State {
        std::map<std::type_index, std::unique_ptr<SignalEvent>> Subscriptions;
        std::deque<GameSignalHistoryEntry> History;
        bool Disposed = false;
    };

    std::shared_ptr<State> state_;
};

} // namespace Infrastructure::Services::GameSignals
