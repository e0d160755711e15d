#pragma once
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Engine {

// Readable class name without namespaces' mangling, e.g. "Runtime::Audio::GameAudio".
std::string DemangledName(const std::type_info& type);
// The last segment of DemangledName, e.g. "GameAudio".
std::string ShortTypeName(const std::type_info& type);

// Through the pointer type, so a type only declared has a name too.
template <class T>
std::string TypeNameOf() {
    std::string name = DemangledName(typeid(T*));
    if (!name.empty() && name.back() == '*') name.pop_back();
    return name;
}

} // namespace Engine
