#pragma once
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Engine {

// Readable class name without namespaces' mangling, e.g. "Runtime::Audio::GameAudio".
std::string DemangledName(const std::type_info& type);
// The last segment of DemangledName, e.g. "GameAudio".
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() { return DemangledName(typeid(T)); }

} // namespace Engine
