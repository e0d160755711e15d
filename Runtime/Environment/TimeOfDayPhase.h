/*
 * Names the four phases; their numeric values are not consecutive indices.
 */
#pragma once

namespace Runtime::Environment {

enum class TimeOfDayPhase { Night = 0, Morning = 10, Day = 20, Evening = 30 };

} // namespace Runtime::Environment
