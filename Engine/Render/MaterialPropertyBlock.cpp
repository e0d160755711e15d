/*
 * Keeps material overrides in two lists sorted by name, one for colours and one for floats. Every
 * lookup goes through the same binary search, so writes must insert in order or later searches
 * would miss entries. The Get methods build on the Find methods and turn a missing name into zero.
 */
#include "Engine/Render/MaterialPropertyBlock.h"

#include <algorithm>

namespace Engine {
namespace {

// The first entry whose name is not less than the one asked for.
template <class List> auto Lower(List& list, std::string_view name) {
    return std::lower_bound(list.begin(), list.end(), name,
                            [](const auto& entry, std::string_view wanted) { return std::string_view(entry.first) < wanted; });
}

template <class List, class Value> void Set(List& list, std::string_view name, const Value& value) {
    const auto it = Lower(list, name);
    // The search gives the first name not less than the wanted one, which may be a different name
    // or the end, so both are checked. On a miss that same position is where inserting keeps the
    // order: "_Color" goes between "_BaseColor" and "_EmissionColor".
    if (it != list.end() && it->first == name) it->second = value;
    else list.emplace(it, std::string(name), value);
}

template <class List> auto Find(const List& list, std::string_view name) -> std::optional<typename List::value_type::second_type> {
    const auto it = Lower(list, name);
    if (it == list.end() || it->first != name) return std::nullopt;
    return it->second;
}

template <class List> void Erase(List& list, std::string_view name) {
    const auto it = Lower(list, name);
    if (it != list.end() && it->first == name) list.erase(it);
}

} // namespace

void MaterialPropertyBlock::SetColor(std::string_view name, const glm::vec4& value) { Set(colors_, name, value); }
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { Set(floats_, name, value); }

glm::vec4 MaterialPropertyBlock::GetColor(std::string_view name) const { return FindColor(name).value_or(glm::vec4(0.0f)); }
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return FindFloat(name).value_or(0.0f); }

std::optional<glm::vec4> MaterialPropertyBlock::FindColor(std::string_view name) const { return Find(colors_, name); }
std::optional<float> MaterialPropertyBlock::FindFloat(std::string_view name) const { return Find(floats_, name); }

// One name can sit in both lists, and both entries go; an absent name changes nothing.
void MaterialPropertyBlock::Remove(std::string_view name) {
    Erase(colors_, name);
    Erase(floats_, name);
}

void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
}

} // namespace Engine
