#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/TypeName.h"
#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Infrastructure::Services::GameSignals {

// Typed publish/subscribe of signal records, keyed by the exact type named at the call.
// Delivery is synchronous; a handler that throws is logged and the others still run.
class IGameSignalBus {
public:
    virtual ~IGameSignalBus() = default;

    // The handler receives every signal published as exactly T until the returned
    // subscription is reset or destroyed.
    template <class T>
    [[nodiscard]] Engine::Subscription Subscribe(std::function<void(const T&)> handler) {
        static_assert(std::is_base_of_v<IGameSignal, T>, "signals implement IGameSignal");
        if (!handler) throw Engine::ArgumentNullError("handler");
        return SubscribeRaw(typeid(T), Engine::TypeNameOf<T>(),
                            [handler = std::move(handler)](const IGameSignal& signal) {
                                if (const auto* typed = dynamic_cast<const T*>(&signal)) handler(*typed);
                            });
    }

    // A record published by value; the bus keeps its own copy.
    template <class T>
        requires std::is_base_of_v<IGameSignal, T>
    void Publish(const T& signal) {
        PublishRaw(typeid(T), Engine::TypeNameOf<T>(), std::make_shared<const T>(signal));
    }

    // A shared record; every listener and the history see this one object.
    template <class T>
        requires std::is_base_of_v<IGameSignal, T>
    void Publish(std::shared_ptr<T> signal) {
        if (!signal) throw Engine::ArgumentNullError("signal");
        PublishRaw(typeid(std::remove_const_t<T>), Engine::TypeNameOf<std::remove_const_t<T>>(),
                   std::shared_ptr<const IGameSignal>(std::move(signal)));
    }

protected:
    using RawHandler = std::function<void(const IGameSignal&)>;
    virtual Engine::Subscription SubscribeRaw(std::type_index type, std::string typeName, RawHandler handler) = 0;
    virtual void PublishRaw(std::type_index type, const std::string& typeName,
                            std::shared_ptr<const IGameSignal> signal) = 0;
};

} // namespace Infrastructure::Services::GameSignals
