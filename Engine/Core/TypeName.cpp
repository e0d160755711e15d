/*
 * Makes type names readable with the C++ ABI demangler, keeping the raw name when that fails.
 */
#include "Engine/Core/TypeName.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace Engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Drop template arguments before looking for the last scope.
    const auto angle = full.find('<');
    const std::string head = angle == std::string::npos ? full : full.substr(0, angle);
    const auto colon = head.rfind("::");
    // Template arguments stay in the result: "A::Box<B::C>" becomes "Box<B::C>", not "C>".
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

} // namespace Engine
