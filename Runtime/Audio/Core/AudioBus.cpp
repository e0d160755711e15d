/*
 * Converts buses to names and back; parsing compares against ToString, so both directions share
 * one spelling and the match is exact, including case.
 */
#include "Runtime/Audio/Core/AudioBus.h"

namespace Runtime::Audio {

std::string_view ToString(AudioBus bus) {
    switch (bus) {
    case AudioBus::Effects: return "Effects";
    case AudioBus::Ambience: return "Ambience";
    case AudioBus::Music: return "Music";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Effects";
}

std::optional<AudioBus> ParseAudioBus(std::string_view text) {
    for (AudioBus bus : {AudioBus::Effects, AudioBus::Ambience, AudioBus::Music}) {
        if (ToString(bus) == text) return bus;
    }
    return std::nullopt;
}

} // namespace Runtime::Audio
