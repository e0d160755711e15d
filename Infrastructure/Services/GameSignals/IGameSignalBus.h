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
#include "Infrastructure/Services/GameSignals/GameSignalRecord.h"

namespace Infrastructure::Services::GameSignals {

// Typed publish/subscribe of signal records, keyed by the exact type named at the call.
// Delivery is synchronous; a handler that throws is logged and the others still run.
class IGameSignalBus {
public:
    virtual ~IGameSignalBus() = default;

    // The handler receives every signal published as exactly T until the returned
    // subscription is reset or destroyed.
    template <GameSignalRecord T>
    [[nodiscard]] Engine::Subscription Subscribe(std::function<void(const T&)> handler) {
        if (!handler) throw Engine::ArgumentNullError("handler");
        // The bus keys records by exact type, so the record behind the pointer is a T.
        return SubscribeRaw(typeid(T), Engine::TypeNameOf<T>(),
                            [handler = std::move(handler)](const void* signal) { handler(*static_cast<const T*>(signal)); });
    }

    // A record published by value; the bus keeps its own copy.
    template <GameSignalRecord T>
    void Publish(const T& signal) {
        PublishRaw(typeid(T), Engine::TypeNameOf<T>(), std::make_shared<const T>(signal));
    }

    // A shared record; every listener and the history see this one object. It is published
    // under T, the type named at the call (or deduced), whatever the object's own type.
    template <class T>
        requires GameSignalRecord<std::remove_const_t<T>>
    void Publish(std::shared_ptr<T> signal) {
        using Record = std::remove_const_t<T>;
        if (!signal) throw Engine::ArgumentNullError("signal");
        PublishRaw(typeid(Record), Engine::TypeNameOf<Record>(), std::shared_ptr<const void>(std::move(signal)));
    }

protected:
    using RawHandler = std::function<void(const void*)>;
    virtual Engine::Subscription SubscribeRaw(std::type_index type, std::string typeName, RawHandler handler) = 0;
    virtual void PublishRaw(std::type_index type, const std::string& typeName,
                            std::shared_ptr<const void> signal) = 0;
};

} // namespace Infrastructure::Services::GameSignals
