#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Core/TypeName.h"

namespace Engine::DI {

// A read-only view of the references a scene's builder set on its installer. Each entry is
// one field, found by its type (and an id where one type serves several fields); the view
// keeps the field's address, so the installer must outlive it. Bindings read only what they
// bind: Get<T> for a T* field, List<T> for a std::vector<T*>, Asset<T> for a
// std::shared_ptr<const T>, Setting<T> for a plain value. Asking for a field the installer
// never added is a fault of the installer and throws; a field left unset reads as empty.
class SceneReferences {
public:
    template <class F> SceneReferences& Add(const F& field, std::string_view id = {}) {
        if (Lookup(typeid(const F*), id)) {
            throw InvalidOperationError("The scene references already hold a '" + TypeNameOf<F>() + "'" + IdText(id) +
                                        "; give the second one an id.");
        }
        entries_.push_back(Entry{typeid(const F*), std::string(id), &field});
        return *this;
    }

    template <class T> T* Get(std::string_view id = {}) const { return Field<T*>(id); }
    template <class T> const std::vector<T*>& List(std::string_view id = {}) const { return Field<std::vector<T*>>(id); }
    template <class T> const std::shared_ptr<const T>& Asset(std::string_view id = {}) const {
        return Field<std::shared_ptr<const T>>(id);
    }
    template <class T> T Setting(std::string_view id = {}) const { return Field<T>(id); }

private:
    struct Entry {
        std::type_index Key;
        std::string Id;
        const void* Field;
    };

    static std::string IdText(std::string_view id) {
        return id.empty() ? std::string() : " with id '" + std::string(id) + "'";
    }

    const void* Lookup(std::type_index key, std::string_view id) const {
        for (const Entry& entry : entries_) {
            if (entry.Key == key && entry.Id == id) return entry.Field;
        }
        return nullptr;
    }

    template <class F> const F& Field(std::string_view id) const {
        const void* field = Lookup(typeid(const F*), id);
        if (!field) {
            throw InvalidOperationError("The installer has no scene reference of type '" + TypeNameOf<F>() + "'" +
                                        IdText(id) + ".");
        }
        return *static_cast<const F*>(field);
    }

    std::vector<Entry> entries_;
};

} // namespace Engine::DI
