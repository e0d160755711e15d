/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the help
 * text. Parse matches each argument against the known flags and, where a flag needs a value, takes
 * the argument after it. The first problem ends the pass with nullopt and a message in error, so
 * later arguments are not looked at. Flags are judged one by one here; the clash of --headless
 * with --screenshot is left to main.
 */
#include "App/CommandLine.h"

#include <charconv>
#include <string>

namespace App {
namespace {

// from_chars stops at the first character that is not part of the number, so comparing ptr with
// end is what refuses "12px". Empty text, a leading space or plus sign, and a number too large for
// int come back as an error code; "0" and "-5" parse but fail the last test.
std::optional<int> ParsePositive(const std::string& text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || value <= 0) return std::nullopt;
    return value;
}

// Zero is a valid seed here. Because the target is unsigned, from_chars takes no minus sign, so
// "-1" is refused and does not wrap round to a huge number.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

} // namespace

// A repeated flag overwrites its earlier value: --width 800 --width 1024 gives 1024. Numbers that
// were not given stay nullopt, which lets main choose its own defaults.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Captures i by reference: the ++i here, together with the loop's own, steps past the
        // value so it is not read as a flag. The next argument is taken whatever it looks like, so
        // "--data-dir --headless" names a folder "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value after " + arg;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            line.Headless = true;
        } else if (arg == "--help" || arg == "-h") {
            line.ShowHelp = true;
        } else if (arg == "--frames" || arg == "--width" || arg == "--height") {
            if (!value(text)) return std::nullopt;
            const auto number = ParsePositive(text);
            if (!number) {
                error = arg + " needs a positive whole number, got '" + text + "'";
                return std::nullopt;
            }
            // Beyond an 8K screen a window only eats memory (16000 x 16000 took 4 GB).
            const int largest = arg == "--width" ? MaxWidth : arg == "--height" ? MaxHeight : *number;
            // For --frames the limit is the number itself, so this test can fail only for the
            // window sizes: --width 7680 passes and 7681 is refused.
            if (*number > largest) {
                error = arg + " can be at most " + std::to_string(largest) + ", got '" + text + "'";
                return std::nullopt;
            }
            (arg == "--frames" ? line.Frames : arg == "--width" ? line.Width : line.Height) = number;
        } else if (arg == "--data-dir") {
            if (!value(line.DataDirectory)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(line.Screenshot)) return std::nullopt;
        } else if (arg == "--input-script") {
            if (!value(line.InputScript)) return std::nullopt;
        } else if (arg == "--record-input") {
            if (!value(line.RecordInput)) return std::nullopt;
        } else if (arg == "--seed") {
            if (!value(text)) return std::nullopt;
            line.Seed = ParseSeed(text);
            // An empty optional here means the text was refused, for example 18446744073709551616,
            // one more than 64 bits hold.
            if (!line.Seed) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, got '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--store-update") {
            if (!value(line.StoreUpdate)) return std::nullopt;
            // An explicitly empty value is refused too, so an empty StoreUpdate keeps its one
            // meaning, that the flag was not given.
            if (line.StoreUpdate != "available" && line.StoreUpdate != "downloaded") {
                error = "--store-update must be available or downloaded, got '" + line.StoreUpdate + "'";
                return std::nullopt;
            }
        } else if (arg == "--ads") {
            if (!value(line.Ads)) return std::nullopt;
            if (line.Ads != "placeholder" && line.Ads != "no-fill") {
                error = "--ads must be placeholder or no-fill, got '" + line.Ads + "'";
                return std::nullopt;
            }
        } else if (arg == "--input-mode") {
            if (!value(line.InputMode)) return std::nullopt;
            if (line.InputMode != "pc" && line.InputMode != "mobile") {
                error = "--input-mode must be pc or mobile, got '" + line.InputMode + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return line;
}

std::string CommandLine::Usage() {
    // The defaults and limits are typed into this text by hand; keep them in step with MaxWidth,
    // MaxHeight and the fallbacks in main.
    return "usage: garden [options]\n"
           "  --headless          run without a window (null backends)\n"
           "  --frames N          run N frames, then exit (headless: 600 unless given)\n"
           "  --data-dir DIR      keep saves and settings in DIR\n"
           "  --screenshot FILE   write a PNG after the last frame, then exit\n"
           "  --width W --height H  window size (1280x720 unless given; at most 7680x4320)\n"
           "  --input-mode pc|mobile  mobile turns mouse presses into touches\n"
           "  --input-script FILE replay the input timeline in FILE instead of the devices\n"
           "  --record-input FILE write this run's input to FILE as such a timeline\n"
           "  --seed N            seed every random draw with N, to replay a run (else drawn and logged)\n"
           "  --store-update available|downloaded  a stand-in app store offers an update to download,\n"
           "                      or one already downloaded to install (installing quits the game)\n"
           "  --ads placeholder|no-fill  stand-in test adverts, or a stand-in that never has one\n"
           "  --help              this text\n";
}

} // namespace App
