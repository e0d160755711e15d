/*
 * Gives each object its id, counted from 1, and liveness token.
 */
#include "Engine/Scene/Object.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : id_(nextId++), alive_(std::make_shared<int>(0)) {}
Object::~Object() = default;

} // namespace Engine
