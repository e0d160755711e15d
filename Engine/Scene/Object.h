#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Base of scene objects and components: a name, an id, and a liveness token that
// weak references watch. An object is "destroyed" as soon as Destroy is called and
// freed at the end of the frame; weak references go null when it is freed.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return id_; }
    // True from the moment Destroy was called on it (or on an owner).
    bool IsDestroyed() const { return destroyed_; }

    std::weak_ptr<void> AliveToken() const { return alive_; }

protected:
    void MarkDestroyed() { destroyed_ = true; }

private:
    friend class GameObject;
    friend class SceneManager;
    std::uint64_t id_;
    bool destroyed_ = false;
    std::shared_ptr<int> alive_;
};

// A reference that becomes null once its object is freed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) : object_(object) {
        if (object_) token_ = object_->AliveToken();
    }
    WeakRef(T& object) : WeakRef(&object) {}

    T* Get() const { return token_.expired() ? nullptr : object_; }
    // Null also while the object is waiting to be freed after Destroy.
    T* GetLive() const {
        T* object = Get();
        return object && !object->IsDestroyed() ? object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return Get() == other.Get(); }
    void Reset() { object_ = nullptr; token_.reset(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<void> token_;
};

} // namespace Engine
