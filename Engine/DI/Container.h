#pragma once
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/TypeName.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/Inject.h"
#include "Engine/Scene/SceneContainer.h"

namespace Engine {
class Component;
class GameObject;
class Scene;
class Template;
class Transform;
} // namespace Engine

namespace Engine::DI {

// Names the contract that could not be resolved and who asked for it.
class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Scope { Single, Transient };

class Container;

// How one bound object is made; shared by every contract bound to it together.
struct Provider {
    std::string ConcreteName;
    std::function<std::shared_ptr<void>(Container&, Provider&)> Create;
    Scope Lifetime = Scope::Single;
    std::shared_ptr<void> Instance;
    bool Creating = false;
    std::vector<std::any> Arguments;

    // An extra argument usable as a T& (stored as T, T*, shared_ptr<T> or reference_wrapper<T>).
    template <class T> T* FindArgument() {
        using U = std::remove_const_t<T>;
        for (auto& a : Arguments) {
            if (auto* p = std::any_cast<U*>(&a)) return *p;
            if (auto* p = std::any_cast<const U*>(&a)) return const_cast<T*>(static_cast<const T*>(*p));
            if (auto* p = std::any_cast<std::shared_ptr<U>>(&a)) return p->get();
            if (auto* p = std::any_cast<std::shared_ptr<const U>>(&a)) return const_cast<T*>(static_cast<const T*>(p->get()));
            if (auto* p = std::any_cast<std::reference_wrapper<U>>(&a)) return &p->get();
            if (auto* p = std::any_cast<U>(&a)) return p;
        }
        return nullptr;
    }
};

struct Binding {
    std::type_index Contract;
    std::string ContractName;
    std::string Id;
    std::shared_ptr<DI::Provider> Source;
    std::function<void*(void*)> Upcast;
    bool NonLazy = false;
};

namespace Detail {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T*>> : std::true_type { using Element = T; };
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Element = T; };

template <class P> struct Param;
template <class P> struct ParamsOf;
template <class... Ps> struct ParamsOf<Inject<Ps...>> {
    template <class T> static std::shared_ptr<T> Construct(Container& c, Provider* p);
};

template <class T>
concept HasInject = requires { typename T::Inject; };

} // namespace Detail

template <class T> class ConcreteBinder;

// The scene's dependency-injection container. Installers bind contracts; consumers
// resolve them. Bindings keep their bind order: lists come back in it and the
// lifecycle hooks run in it.
class Container : public ISceneContainer {
public:
    explicit Container(Scene* scene = nullptr);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Scene* GetScene() const { return scene_; }

    // Bind<IA, IB>().To<Impl>()...; with one contract the From.../As... calls may follow
    // directly (Bind<Foo>().AsSingle()).
    template <class... Contracts> class ContractBinder;
    template <class... Contracts> ContractBinder<Contracts...> Bind() { return ContractBinder<Contracts...>(*this); }

    template <class T> T& Resolve(std::string_view id = {});
    template <class T> T* TryResolve(std::string_view id = {});
    template <class T> std::vector<T*> ResolveAll(std::string_view id = {});
    template <class T> bool HasBinding(std::string_view id = {}) const { return HasBindingRaw(typeid(T*), id); }

    // Calls a method with resolved arguments, for an object the container does not inject
    // itself (scene components get their Construct called by InjectGameObject).
    template <class T, class... Ps> void Call(T& target, void (T::*method)(Ps...));
    // Builds an object the container does not keep as a binding, with extra arguments; the
    // caller owns it (and the transients made for it).
    template <class T, class... Args> std::shared_ptr<T> Instantiate(Args&&... extraArguments);

    // Injects every component of the object and its descendants (inactive included)
    // that has not been injected yet.
    void InjectGameObject(GameObject& object);
    // Injects one component unless it has been already; a bound component is injected this
    // way before the container hands it to anyone.
    void InjectComponent(Component& component);
    void InjectScene(Scene& scene);
    // A template copy with injection before it wakes.
    GameObject& InstantiateTemplate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                                  Transform* parent);
    template <class T>
    T* InstantiateTemplateForComponent(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                                     Transform* parent);

    // After installation: creates the non-lazy services and those with lifecycle hooks.
    void ResolveRoots();
    void Initialize() override;
    void Tick() override;
    void LateTick() override;
    void Dispose() override;

    const std::vector<std::shared_ptr<Binding>>& Bindings() const { return bindings_; }

    // --- used by binders and parameter resolution ---
    // Contracts are keyed by their pointer type, which an incomplete type has too.
    bool HasBindingRaw(std::type_index contract, std::string_view id) const;
    std::shared_ptr<Binding> AddBinding(std::type_index contract, std::string contractName,
                                        std::shared_ptr<Provider> provider, std::function<void*(void*)> upcast);
    void* ResolveRaw(std::type_index contract, const std::string& contractName, std::string_view id, bool optional);
    std::vector<void*> ResolveAllRaw(std::type_index contract, std::string_view id);
    void PushContext(std::string name) { context_.push_back(std::move(name)); }
    void PopContext() { context_.pop_back(); }
    std::string CurrentAsker() const;

private:
    void* InstanceOf(Binding& binding);
    // The provider's object: its single instance, or a new transient given an owner.
    std::shared_ptr<void> Obtain(Provider& provider);
    // A new transient's owner: the object being built that asked for it, or, for anyone
    // else (a scene object's Construct, a direct Resolve, a hook list), the container.
    void KeepTransient(std::shared_ptr<void> made);

    Scene* scene_;
    std::vector<std::shared_ptr<Binding>> bindings_;
    // The single instances in the order they were made, and the transients nobody else
    // can own; released newest first.
    std::vector<std::shared_ptr<void>> owned_;
    // Per object being built, the transients made for it.
    std::vector<std::vector<std::shared_ptr<void>>> building_;
    std::vector<std::string> context_;
    std::vector<IInitializable*> initializables_;
    std::vector<ITickable*> tickables_;
    std::vector<ILateTickable*> lateTickables_;
    std::vector<IDisposable*> disposables_;
    bool rootsResolved_ = false;
    bool initialized_ = false;
    bool disposed_ = false;
};

// --- parameter resolution --------------------------------------------------------------

namespace Detail {

template <class T> struct Param<T&> {
    static T& Get(Container& c, Provider* p) {
        if (p) {
            if (T* argument = p->template FindArgument<T>()) return *argument;
        }
        return c.Resolve<std::remove_const_t<T>>();
    }
};

template <class T> struct Param<T*> {
    static T* Get(Container& c, Provider* p) {
        if (p) {
            if (T* argument = p->template FindArgument<T>()) return argument;
        }
        return c.TryResolve<std::remove_const_t<T>>();
    }
};

template <class P> struct Param {
    static P Get(Container& c, Provider* p) {
        if constexpr (IsVector<P>::value) {
            return c.ResolveAll<typename IsVector<P>::Element>();
        } else if constexpr (IsSharedPtr<P>::value) {
            using E = typename IsSharedPtr<P>::Element;
            if (p) {
                for (auto& a : p->Arguments) {
                    if (auto* sp = std::any_cast<P>(&a)) return *sp;
                    if (auto* sp = std::any_cast<std::shared_ptr<std::remove_const_t<E>>>(&a)) return *sp;
                }
            }
            throw ResolveError("Missing argument of type '" + TypeNameOf<P>() + "' while building '" +
                               c.CurrentAsker() + "'");
        } else {
            if (p) {
                if (auto* argument = p->template FindArgument<P>()) return *argument;
            }
            return c.Resolve<P>();
        }
    }
};

template <class... Ps>
template <class T>
std::shared_ptr<T> ParamsOf<Inject<Ps...>>::Construct([[maybe_unused]] Container& c, [[maybe_unused]] Provider* p) {
    // Braced initialisation resolves the parameters left to right.
    std::tuple<Ps...> arguments{Param<Ps>::Get(c, p)...};
    return std::apply([](auto&&... a) { return std::make_shared<T>(std::forward<decltype(a)>(a)...); },
                      std::move(arguments));
}

template <class T> std::shared_ptr<T> Construct(Container& c, Provider* p) {
    if constexpr (HasInject<T>) {
        return ParamsOf<typename T::Inject>::template Construct<T>(c, p);
    } else if constexpr (std::is_default_constructible_v<T>) {
        (void)c;
        (void)p;
        return std::make_shared<T>();
    } else {
        static_assert(HasInject<T>, "Declare `using Inject = Engine::DI::Inject<...>;` to let the container build T");
        return nullptr;
    }
}

template <class T> constexpr bool CanConstruct() {
    if constexpr (std::is_abstract_v<T>) return false;
    else if constexpr (HasInject<T>) return true;
    else return std::is_default_constructible_v<T>;
}

// A component bound from an instance gets its own injection before anyone receives it
// (defined with the scene members below).
template <class T> void InjectIfComponent(Container& c, T* object);

// Non-owning pointer in the shape the container stores.
template <class T> std::shared_ptr<void> Borrow(T* object) {
    return std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void*>(object));
}

// The object, also owning the transients made for it: they go after it, since it holds them.
template <class T>
std::shared_ptr<T> OwningParts(std::shared_ptr<T> object, std::vector<std::shared_ptr<void>> parts) {
    if (parts.empty()) return object;
    struct Holder {
        std::vector<std::shared_ptr<void>> Parts;
        std::shared_ptr<T> Object;
    };
    T* raw = object.get();
    return std::shared_ptr<T>(std::make_shared<Holder>(Holder{std::move(parts), std::move(object)}), raw);
}


} // namespace Detail

// --- binders ----------------------------------------------------------------------------

template <class T>
class ConcreteBinder {
public:
    ConcreteBinder(Container& container, std::vector<std::shared_ptr<Binding>> bindings, std::shared_ptr<Provider> provider)
        : container_(container), bindings_(std::move(bindings)), provider_(std::move(provider)) {}

    ConcreteBinder& FromNew() {
        if constexpr (Detail::CanConstruct<T>()) {
            provider_->Create = [](Container& c, Provider& p) {
                return std::static_pointer_cast<void>(Detail::Construct<T>(c, &p));
            };
        } else {
            const std::string name = provider_->ConcreteName;
            provider_->Create = [name](Container&, Provider&) -> std::shared_ptr<void> {
                throw ResolveError("'" + name + "' cannot be built by the container; bind it from an instance");
            };
        }
        return *this;
    }
    ConcreteBinder& FromInstance(T& instance) {
        T* pointer = &instance;
        provider_->Create = [pointer](Container& c, Provider&) {
            Detail::InjectIfComponent(c, pointer);
            return Detail::Borrow(pointer);
        };
        return *this;
    }
    ConcreteBinder& FromInstance(std::shared_ptr<T> instance) {
        provider_->Create = [instance](Container& c, Provider&) {
            Detail::InjectIfComponent(c, instance.get());
            return std::static_pointer_cast<void>(instance);
        };
        return *this;
    }
    ConcreteBinder& FromMethod(std::function<std::shared_ptr<T>(Container&)> method) {
        provider_->Create = [method = std::move(method)](Container& c, Provider&) {
            return std::static_pointer_cast<void>(method(c));
        };
        return *this;
    }
    // The first T in the container's scene, inactive objects included.
    ConcreteBinder& FromComponentInHierarchy(bool includeInactive = true);
    // A component on a new copy of the template, made (and injected) when first needed.
    ConcreteBinder& FromComponentInNewTemplate(const Template& source);

    ConcreteBinder& AsSingle() { provider_->Lifetime = Scope::Single; return *this; }
    ConcreteBinder& AsCached() { provider_->Lifetime = Scope::Single; return *this; }
    ConcreteBinder& AsTransient() { provider_->Lifetime = Scope::Transient; return *this; }
    ConcreteBinder& WithId(std::string id) {
        for (auto& b : bindings_) b->Id = id;
        return *this;
    }
    template <class... Args> ConcreteBinder& WithArguments(Args&&... arguments) {
        (provider_->Arguments.emplace_back(std::decay_t<Args>(std::forward<Args>(arguments))), ...);
        return *this;
    }
    ConcreteBinder& NonLazy() {
        for (auto& b : bindings_) b->NonLazy = true;
        return *this;
    }

private:
    Container& container_;
    std::vector<std::shared_ptr<Binding>> bindings_;
    std::shared_ptr<Provider> provider_;
};

template <class... Contracts>
class Container::ContractBinder {
    using First = std::tuple_element_t<0, std::tuple<Contracts...>>;

public:
    explicit ContractBinder(Container& container) : container_(container) {}
    ContractBinder(const ContractBinder&) = delete;
    ~ContractBinder() {
        if (!bound_) {
            if constexpr (Detail::CanConstruct<First>()) To<First>();
        }
    }

    template <class T> ConcreteBinder<T> To() {
        static_assert((std::is_base_of_v<Contracts, T> && ...), "T must implement every bound contract");
        bound_ = true;
        auto provider = std::make_shared<Provider>();
        provider->ConcreteName = TypeNameOf<T>();
        std::vector<std::shared_ptr<Binding>> made;
        (made.push_back(container_.AddBinding(typeid(Contracts*), TypeNameOf<Contracts>(), provider,
                                              [](void* p) -> void* {
                                                  return static_cast<Contracts*>(static_cast<T*>(p));
                                              })),
         ...);
        ConcreteBinder<T> binder(container_, std::move(made), std::move(provider));
        binder.FromNew();
        return binder;
    }

    ConcreteBinder<First> FromInstance(First& instance) { return To<First>().FromInstance(instance); }
    ConcreteBinder<First> FromInstance(std::shared_ptr<First> instance) { return To<First>().FromInstance(std::move(instance)); }
    ConcreteBinder<First> FromMethod(std::function<std::shared_ptr<First>(Container&)> method) {
        return To<First>().FromMethod(std::move(method));
    }
    ConcreteBinder<First> FromComponentInHierarchy(bool includeInactive = true) {
        return To<First>().FromComponentInHierarchy(includeInactive);
    }
    ConcreteBinder<First> FromComponentInNewTemplate(const Template& source) {
        return To<First>().FromComponentInNewTemplate(source);
    }
    ConcreteBinder<First> AsSingle() { return To<First>().AsSingle(); }
    ConcreteBinder<First> AsTransient() { return To<First>().AsTransient(); }

private:
    Container& container_;
    bool bound_ = false;
};

// --- template members -------------------------------------------------------------------

template <class T> T& Container::Resolve(std::string_view id) {
    return *static_cast<T*>(ResolveRaw(typeid(T*), TypeNameOf<T>(), id, false));
}

template <class T> T* Container::TryResolve(std::string_view id) {
    return static_cast<T*>(ResolveRaw(typeid(T*), TypeNameOf<T>(), id, true));
}

template <class T> std::vector<T*> Container::ResolveAll(std::string_view id) {
    std::vector<T*> result;
    for (void* p : ResolveAllRaw(typeid(T*), id)) result.push_back(static_cast<T*>(p));
    return result;
}

template <class T, class... Ps> void Container::Call(T& target, void (T::*method)(Ps...)) {
    std::tuple<Ps...> arguments{Detail::Param<Ps>::Get(*this, nullptr)...};
    std::apply([&](auto&&... a) { (target.*method)(std::forward<decltype(a)>(a)...); }, std::move(arguments));
}

template <class T, class... Args> std::shared_ptr<T> Container::Instantiate(Args&&... extraArguments) {
    Provider provider;
    provider.ConcreteName = TypeNameOf<T>();
    (provider.Arguments.emplace_back(std::decay_t<Args>(std::forward<Args>(extraArguments))), ...);
    PushContext(provider.ConcreteName);
    building_.emplace_back();
    struct Pop {
        Container& c;
        ~Pop() {
            c.building_.pop_back();
            c.PopContext();
        }
    } pop{*this};
    auto instance = Detail::Construct<T>(*this, &provider);
    return Detail::OwningParts(std::move(instance), std::move(building_.back()));
}

} // namespace Engine::DI

#include "Engine/DI/ContainerScene.inl"
