// The windowed game without a usable sound card: one clear line from the game, none of the
// sound libraries' own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "Engine/Backends/GL/XvfbDisplay.h"

namespace {

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

TEST(SoundDevice, AMissingSoundCardIsOneLineFromTheGame) {
    std::string error;
    const auto display = Engine::XvfbDisplay::Start(error, 640, 360);
    if (!display) GTEST_SKIP() << "Xvfb could not start: " << error;
    const auto data = std::filesystem::temp_directory_path() / ("garden-sound-" + std::to_string(getpid()));
    // ALSA asked for a card that is not there, the same with or without a sound card.
    const std::string output =
        Output("env -u ALSOFT_LOGLEVEL DISPLAY=" + display->Name() +
               " ALSOFT_DRIVERS=alsa ALSA_CARD=garden-no-such-card ASAN_OPTIONS=detect_leaks=0 '" GARDEN_EXECUTABLE
               "' --frames 2 --width 640 --height 360 --data-dir '" +
               data.string() + "' 2>&1");
    std::filesystem::remove_all(data);
    EXPECT_EQ(Count(output, "sound is off"), 1u) << output;
    EXPECT_EQ(Count(output, "ALSA lib"), 0u) << output;
    EXPECT_EQ(Count(output, "AL lib"), 0u) << output;
}

} // namespace
