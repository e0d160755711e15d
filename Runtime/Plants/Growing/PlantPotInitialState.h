/*
 * Names the two states a pot can start in.
 */
#pragma once

namespace Runtime::Plants::Growing {

enum class PlantPotInitialState { Empty = 0, ReadyToHarvest = 1 };

} // namespace Runtime::Plants::Growing
