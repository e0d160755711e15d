/*
 * Holds weak references to the doors handed in, keeping their order, and filters out the destroyed
 * ones on each Doors call.
 */
#include "Runtime/Door/SimpleDoorsService.h"

#include "Runtime/Door/SimpleDoor.h"

namespace Runtime::Doors {

SimpleDoorsService::SimpleDoorsService(const std::vector<SimpleDoor*>& sceneDoors) {
    sceneDoors_.reserve(sceneDoors.size());
    // Adds one entry per pointer, so SceneDoors keeps the input's indexes.
    for (SimpleDoor* door : sceneDoors) sceneDoors_.emplace_back(door);
}

std::vector<SimpleDoor*> SimpleDoorsService::Doors() const {
    std::vector<SimpleDoor*> doors;
    doors.reserve(sceneDoors_.size());
    for (const auto& door : sceneDoors_) {
        if (SimpleDoor* live = door.GetLive()) doors.push_back(live);
    }
    return doors;
}

} // namespace Runtime::Doors
