#pragma once
#include <type_traits>

namespace Infrastructure::Services::GameSignals {

// A signal record: one game-wide fact published on the signal bus, as a plain aggregate of
// the objects and numbers listeners need. Records are keyed by their exact type, so they
// need no common base and no virtual members.
template <class T>
concept GameSignalRecord = std::is_class_v<T> && std::is_aggregate_v<T> && !std::is_polymorphic_v<T> &&
                           std::is_copy_constructible_v<T> && !std::is_const_v<T>;

} // namespace Infrastructure::Services::GameSignals
