#pragma once
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "Engine/Core/TypeName.h"

namespace Engine { class Component; }

namespace Engine::DI {

class Container;

// A behaviour takes its dependencies in one public method the container calls before
// Awake, with the parameters deduced from it:
//
//   class QuestView : public Engine::Behaviour {
//   public:
//       void Construct(QuestController* controller, IGameSignalBus& signals);
//
// Kinds as for constructors (see Inject.h): `T&` must be bound, `T*` is optional,
// `std::vector<T*>` is every binding of T in bind order. Nothing else is needed: do not
// override OnInject to call it.
template <class T>
concept HasConstruct = requires { &T::Construct; };

namespace Detail {

// Defined with the container, so this header stays light enough for GameObject.h.
void* ResolveForConstruct(Container& container, std::type_index contract, const std::string& contractName,
                          bool optional);
std::vector<void*> ResolveAllForConstruct(Container& container, std::type_index contract);

template <class P> struct ConstructParam {
    static_assert(sizeof(P) == 0, "Construct takes T&, T* or std::vector<T*>");
};
template <class T> struct ConstructParam<T&> {
    static T& Get(Container& c) {
        using U = std::remove_const_t<T>;
        return *static_cast<U*>(ResolveForConstruct(c, typeid(U*), TypeNameOf<U>(), false));
    }
};
template <class T> struct ConstructParam<T*> {
    static T* Get(Container& c) {
        using U = std::remove_const_t<T>;
        return static_cast<U*>(ResolveForConstruct(c, typeid(U*), TypeNameOf<U>(), true));
    }
};
template <class T> struct ConstructParam<std::vector<T*>> {
    static std::vector<T*> Get(Container& c) {
        using U = std::remove_const_t<T>;
        std::vector<T*> all;
        for (void* p : ResolveAllForConstruct(c, typeid(U*))) all.push_back(static_cast<U*>(p));
        return all;
    }
};

template <class M> struct ConstructSignature;
template <class C, class... Ps> struct ConstructSignature<void (C::*)(Ps...)> {
    template <class T> static void Call(Container& c, T& target, void (C::*method)(Ps...)) {
        // Braced initialisation resolves the parameters left to right.
        std::tuple<Ps...> arguments{ConstructParam<Ps>::Get(c)...};
        std::apply([&](auto&&... a) { (target.*method)(std::forward<decltype(a)>(a)...); }, std::move(arguments));
    }
};

template <class T> void CallConstruct(Container& c, Component& component) {
    ConstructSignature<decltype(&T::Construct)>::Call(c, static_cast<T&>(component), &T::Construct);
}

using ConstructFn = void (*)(Container&, Component&);

// The injector the container runs for a component of type T, or null when T has no Construct.
template <class T> constexpr ConstructFn ConstructorOf() {
    if constexpr (HasConstruct<T>) return &CallConstruct<T>;
    else return nullptr;
}

} // namespace Detail
} // namespace Engine::DI
