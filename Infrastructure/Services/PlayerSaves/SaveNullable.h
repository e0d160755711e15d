#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Infrastructure::Services::PlayerSaves {

// A save file may set strings, nested records, lists and list entries to null, and the
// validator needs to see that, so those members are optional. Records start with their
// nested records and lists made (`{std::in_place}`), strings start null.
template <class T>
using Nullable = std::optional<T>;
using NullableString = std::optional<std::string>;
template <class T>
using NullableList = std::optional<std::vector<std::optional<T>>>;

} // namespace Infrastructure::Services::PlayerSaves
