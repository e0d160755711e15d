#pragma once

namespace Runtime::UI::Windows {

// Where the offered update stands, as the last store routine left it.
enum class GardenUpdateState { None = 0, Available = 1, Downloading = 2, Ready = 3, Failed = 4 };

} // namespace Runtime::UI::Windows
