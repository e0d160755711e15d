/*
 * Holds one process-wide frame rate target, stored as given without a range check.
 */
#include "Engine/Render/FrameRate.h"

namespace Engine {
namespace {
int target = -1;
} // namespace

int FrameRate::TargetFrameRate() { return target; }
void FrameRate::SetTargetFrameRate(int framesPerSecond) { target = framesPerSecond; }

} // namespace Engine
