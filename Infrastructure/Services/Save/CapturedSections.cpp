#include "Infrastructure/Services/Save/CapturedSections.h"

#include <optional>
#include <type_traits>
#include <vector>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveFields.h"

namespace Infrastructure::Services::Save {

namespace {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
} // namespace

PlayerSaves::PlayerSaveData EmptySectionsTree() {
    PlayerSaves::PlayerSaveData tree;
    auto reset = [](const char*, auto& member, auto...) {
        if constexpr (IsOptional<std::remove_cvref_t<decltype(member)>>::value) member.reset();
    };
    PlayerSaves::Fields::Visit(tree, reset);
    return tree;
}

void MoveCapturedSections(PlayerSaves::PlayerSaveData& scratch, PlayerSaves::PlayerSaveData& tree) {
    // Both trees are walked in the same member order, so the n-th member of one is the
    // n-th of the other, of the same type.
    std::vector<void*> targets;
    auto collect = [&targets](const char*, auto& member, auto...) { targets.push_back(&member); };
    PlayerSaves::Fields::Visit(tree, collect);
    std::size_t index = 0;
    auto move = [&targets, &index](const char*, auto& member, auto...) {
        using Member = std::remove_cvref_t<decltype(member)>;
        auto& target = *static_cast<Member*>(targets[index++]);
        if constexpr (IsOptional<Member>::value) {
            if (member) target = std::move(member);
        }
    };
    PlayerSaves::Fields::Visit(scratch, move);
}

} // namespace Infrastructure::Services::Save
