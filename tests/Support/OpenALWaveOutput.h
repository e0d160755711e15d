#pragma once
#include <string>

namespace TestSupport {

// Points OpenAL Soft at its wave-file writer as the sound card, mixing in real time into
// "<folder>/out.wav". OpenAL reads its configuration once per process, on its first call,
// so call this before anything opens a device. Returns the path of the wave file.
std::string UseOpenALWaveOutput(const std::string& folder);

} // namespace TestSupport
