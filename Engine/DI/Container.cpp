/*
 * Builds and owns the objects behind bindings, injects components and drives the lifecycle hooks.
 * A request is matched by contract and id, then passes through Obtain, which returns a held single
 * or runs the provider while tracking who is asking and which transients were made on the way.
 * ResolveRoots builds the eager bindings and fills the hook lists that Initialize, Tick, LateTick
 * and Dispose walk. Initialize calls it if nobody has yet. Dispose runs hooks but frees no
 * objects; that is left to the destructor.
 */
#include "Engine/DI/Container.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"

namespace Engine::DI {

Container::Container(Scene* scene) : scene_(scene) {}

// Does not call Dispose, so an owner that wants the IDisposable hooks run must do so first.
Container::~Container() {
    // Release what the container built, newest first.
    tickables_.clear();
    lateTickables_.clear();
    // A single is held by its provider and by owned_. Dropping the provider's reference first lets
    // the pops below set the order: a dependency finished building earlier, so it sits lower and
    // outlives its user.
    for (auto& binding : bindings_) binding->Source->Instance.reset();
    while (!owned_.empty()) owned_.pop_back();
}

std::shared_ptr<Binding> Container::AddBinding(std::type_index contract, std::string contractName,
                                               std::shared_ptr<Provider> provider, std::function<void*(void*)> upcast) {
    auto binding = std::make_shared<Binding>(Binding{contract, std::move(contractName), {}, std::move(provider),
                                                     std::move(upcast)});
    bindings_.push_back(binding);
    return binding;
}

bool Container::HasBindingRaw(std::type_index key, std::string_view id) const {
    return std::any_of(bindings_.begin(), bindings_.end(),
                       [&](const auto& b) { return b->Contract == key && b->Id == id; });
}

std::string Container::CurrentAsker() const { return context_.empty() ? std::string("<root>") : context_.back(); }

// The stored pointer is to the concrete object; Upcast turns it into the contract's address, which
// can differ under multiple inheritance.
void* Container::InstanceOf(Binding& binding) { return binding.Upcast(Obtain(*binding.Source).get()); }

std::shared_ptr<void> Container::Obtain(Provider& provider) {
    if (provider.Lifetime == Scope::Single && provider.Instance) return provider.Instance;
    // If A needs B and B needs A, the second Obtain of A finds the flag set and throws instead of
    // recursing until the stack runs out.
    if (provider.Creating) {
        throw ResolveError("Circular dependency while building '" + provider.ConcreteName + "' (asked by '" +
                           CurrentAsker() + "')");
    }
    provider.Creating = true;
    PushContext(provider.ConcreteName);
    // Opens a list for the transients made during this build; nested builds stack their own on
    // top.
    building_.emplace_back();
    std::shared_ptr<void> instance;
    try {
        instance = provider.Create(*this, provider);
    } catch (...) {
        // All three marks must be undone on failure, or a later request would name the wrong
        // asker, or report a cycle that is not there.
        building_.pop_back();
        PopContext();
        provider.Creating = false;
        throw;
    }
    std::vector<std::shared_ptr<void>> parts = std::move(building_.back());
    // Popped before KeepTransient runs below, so this object lands in its asker's list and not in
    // its own.
    building_.pop_back();
    PopContext();
    provider.Creating = false;
    if (!instance) throw ResolveError("Binding of '" + provider.ConcreteName + "' produced nothing");
    instance = Detail::OwningParts(std::move(instance), std::move(parts));
    if (provider.Lifetime == Scope::Single) {
        provider.Instance = instance;
        owned_.push_back(instance);
    } else if (instance.use_count() == 1) {
        // Only a new object needs an owner: a borrowed one (use count 0) or one its binding
        // still holds does not.
        KeepTransient(instance);
    }
    return instance;
}

// Outside any build a transient is kept until the container is destroyed. During one it joins the
// parts that Obtain passes to OwningParts with the object being built.
void Container::KeepTransient(std::shared_ptr<void> made) {
    if (building_.empty()) owned_.push_back(std::move(made));
    else building_.back().push_back(std::move(made));
}

void* Container::ResolveRaw(std::type_index contract, const std::string& contractName, std::string_view id,
                            bool optional) {
    Binding* match = nullptr;
    for (auto& binding : bindings_) {
        if (binding->Contract != contract || binding->Id != id) continue;
        // The scan goes on after a first match so that duplicates are caught; they throw even when
        // the request is optional.
        if (match) {
            throw ResolveError("Found several bindings of '" + contractName + "' while building '" + CurrentAsker() +
                               "'; ask for a list");
        }
        match = binding.get();
    }
    if (!match) {
        if (optional) return nullptr;
        std::string text = "Unable to resolve '" + contractName + "'";
        if (!id.empty()) text += " with id '" + std::string(id) + "'";
        throw ResolveError(text + " while building '" + CurrentAsker() + "'");
    }
    return InstanceOf(*match);
}

// Ids must match exactly, so a request without an id leaves out bindings that have one. No match
// gives an empty list, not an error.
std::vector<void*> Container::ResolveAllRaw(std::type_index contract, std::string_view id) {
    std::vector<void*> result;
    // Copy: building one entry may add bindings.
    const auto bindings = bindings_;
    for (const auto& binding : bindings) {
        if (binding->Contract == contract && binding->Id == id) result.push_back(InstanceOf(*binding));
    }
    return result;
}

void Container::ResolveRoots() {
    if (rootsResolved_) return;
    // Set before the walk, so a call made from inside one of these builds returns at once.
    rootsResolved_ = true;
    // Built in bind order: the non-lazy ones and those the lifecycle hooks need. One object per
    // provider in this pass, so a transient under several hooks is initialised, ticked and
    // disposed as one object. By index: building one entry may add bindings.
    std::vector<std::pair<const Provider*, void*>> made;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        // Holds its own reference, since a binding added during the build may reallocate the
        // vector.
        const std::shared_ptr<Binding> binding = bindings_[i];
        const std::type_index contract = binding->Contract;
        const bool hook = contract == typeid(IInitializable*) || contract == typeid(ITickable*) ||
                          contract == typeid(ILateTickable*) || contract == typeid(IDisposable*);
        if (!binding->NonLazy && !hook) continue;
        auto found = std::find_if(made.begin(), made.end(),
                                  [&](const auto& entry) { return entry.first == binding->Source.get(); });
        void* concrete = found != made.end() ? found->second : Obtain(*binding->Source).get();
        if (found == made.end()) made.emplace_back(binding->Source.get(), concrete);
        // A hook bound with an id is still built, but it joins no list and the container never
        // calls it.
        if (!hook || !binding->Id.empty()) continue;
        // The casts below start from void*, so the pointer must already be the address of that
        // exact interface.
        void* object = binding->Upcast(concrete);
        if (contract == typeid(IInitializable*)) initializables_.push_back(static_cast<IInitializable*>(object));
        else if (contract == typeid(ITickable*)) tickables_.push_back(static_cast<ITickable*>(object));
        else if (contract == typeid(ILateTickable*)) lateTickables_.push_back(static_cast<ILateTickable*>(object));
        else disposables_.push_back(static_cast<IDisposable*>(object));
    }
}

void Container::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    // Errors from building roots are not caught here and reach the caller, unlike those thrown by
    // the hooks.
    if (!rootsResolved_) ResolveRoots();
    for (IInitializable* hook : initializables_) {
        try {
            hook->Initialize();
        } catch (const std::exception& error) {
            Log::Exception(error, "Initialize of " + DemangledName(typeid(*hook)));
        }
    }
}

// Calls nothing until ResolveRoots has filled the list; Dispose empties it again.
void Container::Tick() {
    for (ITickable* hook : tickables_) {
        try {
            hook->Tick();
        } catch (const std::exception& error) {
            Log::Exception(error, "Tick of " + DemangledName(typeid(*hook)));
        }
    }
}

void Container::LateTick() {
    for (ILateTickable* hook : lateTickables_) {
        try {
            hook->LateTick();
        } catch (const std::exception& error) {
            Log::Exception(error, "LateTick of " + DemangledName(typeid(*hook)));
        }
    }
}

void Container::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    tickables_.clear();
    lateTickables_.clear();
    // Runs in bind order. The container still holds its objects at this point, so one hook can
    // reach another's object.
    for (IDisposable* hook : disposables_) {
        try {
            hook->Dispose();
        } catch (const std::exception& error) {
            Log::Exception(error, "Dispose of " + DemangledName(typeid(*hook)));
        }
    }
}

void Container::InjectGameObject(GameObject& object) {
    // The whole subtree is gathered before any injection, parents first, because injected code may
    // add components or children and upset the walk. Such additions are not in this list.
    std::vector<Component*> components;
    std::function<void(GameObject&)> collect = [&](GameObject& go) {
        for (const auto& c : go.Components()) components.push_back(c.get());
        for (Transform* child : go.GetTransform().Children()) collect(child->GetGameObject());
    };
    collect(object);
    for (Component* component : components) InjectComponent(*component);
}

void Container::InjectComponent(Component& component) {
    if (component.injected_) return;
    // Marked before the work, so a nested injection that reaches this component again does
    // nothing.
    component.injected_ = true;
    PushContext(component.Describe());
    try {
        // Construct runs before OnInject, so an override finds its parameters already delivered.
        if (component.construct_) component.construct_(*this, component);
        component.OnInject(*this);
    } catch (...) {
        PopContext();
        throw;
    }
    PopContext();
}

namespace Detail {

void* ResolveForConstruct(Container& container, std::type_index contract, const std::string& contractName,
                          bool optional) {
    // The empty id means Construct parameters match only bindings made without one.
    return container.ResolveRaw(contract, contractName, {}, optional);
}

std::vector<void*> ResolveAllForConstruct(Container& container, std::type_index contract) {
    return container.ResolveAllRaw(contract, {});
}

} // namespace Detail

void Container::InjectScene(Scene& scene) {
    for (GameObject* root : scene.RootGameObjects()) InjectGameObject(*root);
}

GameObject& Container::InstantiateTemplate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                                         Transform* parent) {
    Scene* target = scene_;
    // A parent decides the scene, even over the container's own.
    if (parent) target = parent->GetGameObject().GetScene();
    if (!target) throw ResolveError("Container has no scene to instantiate '" + source.Name() + "' into");
    return source.Instantiate(*target, parent, position, rotation, [this](GameObject& copy) { InjectGameObject(copy); });
}

} // namespace Engine::DI
