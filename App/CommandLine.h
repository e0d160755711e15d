#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// The flags garden understands.
struct CommandLine {
    // The largest window --width and --height may ask for.
    static constexpr int MaxWidth = 7680;
    static constexpr int MaxHeight = 4320;

    bool Headless = false;
    bool ShowHelp = false;
    std::optional<int> Frames;
    std::string DataDirectory;
    std::string Screenshot;
    std::optional<int> Width;
    std::optional<int> Height;
    std::string InputMode = "pc";
    // A timeline to replay instead of the devices, and a file to keep the run's input in.
    std::string InputScript;
    std::string RecordInput;
    // The seed of every random draw; without it one is drawn at start and logged.
    std::optional<std::uint64_t> Seed;
    // "available" or "downloaded": a stand-in app store offers an update in that state;
    // empty: no store, as on the desktop.
    std::string StoreUpdate;
    // Stand-in adverts: "placeholder" or "no-fill"; empty for none.
    std::string Ads;

    // Null with a message in error for an unknown flag or a bad value.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

} // namespace App
