/*
 * Joins segments in push order, telling members from indexes by the null Member pointer; for
 * example Slots, 2, Amount gives Slots[2].Amount, with no dot before the bracket.
 */
#include "Infrastructure/Services/PlayerSaves/SavePath.h"

namespace Infrastructure::Services::PlayerSaves {

std::string SavePath::ToString() const {
    std::string text;
    for (const auto& segment : segments_) {
        if (segment.Member != nullptr) {
            if (!text.empty()) text += '.';
            text += segment.Member;
        } else {
            text += '[';
            text += std::to_string(segment.Index);
            text += ']';
        }
    }
    return text;
}

} // namespace Infrastructure::Services::PlayerSaves
