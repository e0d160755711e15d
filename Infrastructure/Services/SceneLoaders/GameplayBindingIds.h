#pragma once

namespace Infrastructure::Services::SceneLoaders {

// The ids the Gameplay scene binds its shared transforms and cameras under; whoever asks
// for one of them needs only this header.
inline constexpr const char* DoorTargetId = "EnemyDoorTarget";
inline constexpr const char* PlayerCameraId = "PlayerCamera";
inline constexpr const char* UICameraId = "UICamera";
inline constexpr const char* CameraAnchorId = "CameraAnchor";

} // namespace Infrastructure::Services::SceneLoaders
