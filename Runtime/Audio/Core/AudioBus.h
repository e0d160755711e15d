#pragma once
#include <optional>
#include <string_view>

namespace Runtime::Audio {

// The mix a sound belongs to; the settings set each bus's level.
enum class AudioBus { Effects = 0, Ambience = 1, Music = 2 };

std::string_view ToString(AudioBus bus);
// "Effects", "Ambience" or "Music"; nullopt for anything else.
std::optional<AudioBus> ParseAudioBus(std::string_view text);

} // namespace Runtime::Audio
