#pragma once

namespace Runtime::Audio {

// Registers the audio's engine load hooks: GameAudio and GameAudioMix are reset at the
// earliest stage, and GameAudio::Boot runs before the first scene.
void RegisterAudioLoadHooks();

} // namespace Runtime::Audio
