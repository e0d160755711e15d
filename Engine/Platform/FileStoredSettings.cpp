/*
 * Keeps settings in memory and moves them to and from a versioned JSON file with separate sections
 * for ints, floats and strings. The constructor loads the file once; from then on getters and
 * setters touch only the in-memory values, and changes reach the disk only through Save. Loading
 * checks the file's whole structure before taking any value, so a rejected file leaves the
 * settings empty. Load problems are logged rather than thrown, while file errors during Save reach
 * the caller.
 */
#include "Engine/Platform/FileStoredSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

using nlohmann::json;

// Load accepts only this number, so changing it makes existing files be set aside and their
// settings start from defaults.
constexpr int FormatVersion = 1;

// JSON has no NaN or infinity; they are stored as these strings.
constexpr const char* NaNText = "NaN";
constexpr const char* InfinityText = "Infinity";
constexpr const char* NegativeInfinityText = "-Infinity";

json FloatToJson(float value) {
    if (std::isnan(value)) return NaNText;
    if (std::isinf(value)) return value > 0 ? InfinityText : NegativeInfinityText;
    // The shortest text that reads back as this float keeps the file readable ("0.1",
    // not "0.10000000149011612"); the exact double is the fall-back.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range it filled.
    const double shortest = std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
    // For 0.1f the text "0.1" parses to the double 0.1, which narrows back to 0.1f and is stored.
    // The comparison guards against strtod reading the text differently, for example stopping at
    // "0" in a locale with a decimal comma.
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

// Accepts whole numbers too, so 2 reads as 2.0. On false, value is left untouched.
bool FloatFromJson(const json& token, float& value) {
    if (token.is_number()) {
        const double number = token.get<double>();
        // A number such as 1e39 must be refused before the cast, since narrowing a double outside
        // float's range is undefined.
        if (std::fabs(number) > std::numeric_limits<float>::max()) return false;
        value = static_cast<float>(number);
        return true;
    }
    if (token.is_string()) {
        const auto& text = token.get_ref<const std::string&>();
        if (text == NaNText) value = std::numeric_limits<float>::quiet_NaN();
        else if (text == InfinityText) value = std::numeric_limits<float>::infinity();
        else if (text == NegativeInfinityText) value = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

bool IntFromJson(const json& token, int& value) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so this branch comes first. 3000000000 exceeds the int maximum of 2147483647 and is
    // refused; 2.0 is a floating-point token and fails both branches.
    if (token.is_number_unsigned()) {
        const auto number = token.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        value = static_cast<int>(number);
        return true;
    }
    if (token.is_number_integer()) {
        const auto number = token.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
        value = static_cast<int>(number);
        return true;
    }
    return false;
}

} // namespace

// Only a reference to the file system is kept, so it must outlive this object.
FileStoredSettings::FileStoredSettings(IFileSystem& fileSystem, std::string filePath)
    : fileSystem_(fileSystem), filePath_(std::move(filePath)) {
    if (filePath_.empty()) throw ArgumentError("Stored settings path cannot be empty.");
    Load();
}

void FileStoredSettings::Load() {
    if (!fileSystem_.FileExists(filePath_)) return;

    std::string text;
    // An unreadable file is only logged, with no copy made, and the settings start empty.
    try {
        text = fileSystem_.ReadAllText(filePath_);
    } catch (const std::exception& error) {
        Log::Warning("Stored settings file '" + filePath_ + "' could not be read; using defaults. " + error.what());
        return;
    }

    // With exceptions turned off, bad syntax, including empty text, yields a discarded value that
    // is tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        SetAside("it is not valid JSON");
        return;
    }
    if (!root.is_object()) {
        SetAside("it is not a JSON object");
        return;
    }
    // A missing version is rejected before the iterator is dereferenced.
    if (const auto version = root.find("version"); version == root.end() || *version != FormatVersion) {
        SetAside("its format version is not " + std::to_string(FormatVersion));
        return;
    }
    // A section may be absent, but one of the wrong type rejects the whole file. Checking all
    // three before loading prevents a half-filled result.
    for (const char* section : {"ints", "floats", "strings"}) {
        if (const auto it = root.find(section); it != root.end() && !it->is_object()) {
            SetAside(std::string("its \"") + section + "\" member is not an object");
            return;
        }
    }

    // Set by skip so that the file is copied once after all sections, however many values were
    // dropped.
    bool dropped = false;
    auto skip = [&](const std::string& key, const char* type) {
        dropped = true;
        Log::Warning("Stored settings file '" + filePath_ + "': the value of '" + key + "' is not " + type +
                     "; it was dropped.");
    };
    if (const auto ints = root.find("ints"); ints != root.end()) {
        for (const auto& [key, token] : ints->items()) {
            int value = 0;
            if (IntFromJson(token, value)) values_.SetInt(key, value);
            else skip(key, "an int");
        }
    }
    if (const auto floats = root.find("floats"); floats != root.end()) {
        for (const auto& [key, token] : floats->items()) {
            float value = 0;
            if (FloatFromJson(token, value)) values_.SetFloat(key, value);
            else skip(key, "a float");
        }
    }
    if (const auto strings = root.find("strings"); strings != root.end()) {
        for (const auto& [key, token] : strings->items()) {
            if (token.is_string()) values_.SetString(key, token.get<std::string>());
            else skip(key, "a string");
        }
    }
    if (dropped) Log::Warning("Stored settings file '" + filePath_ + "' had bad values." + CopyAside());
}

void FileStoredSettings::SetAside(const std::string& reason) {
    Log::Warning("Stored settings file '" + filePath_ + "' is corrupt (" + reason + "); using defaults." +
                 CopyAside());
}

// Returns a sentence with a leading space for the caller to append to its log line. A failed copy
// becomes part of that text instead of an exception, so it cannot stop construction. The name is
// fixed, so a newer corrupt file overwrites the earlier copy.
std::string FileStoredSettings::CopyAside() {
    // The next Save overwrites the file; keep what was there for whoever wants to look.
    const std::string copy = filePath_ + ".corrupt";
    try {
        fileSystem_.CopyFile(filePath_, copy, true);
        return " It was copied to '" + copy + "'.";
    } catch (const std::exception& error) {
        return std::string(" It could not be copied aside: ") + error.what();
    }
}

void FileStoredSettings::Save() {
    // Created as objects because a default json is null, which Load would reject as a section when
    // there are no values of that type.
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (const auto& [key, value] : values_.Values()) {
        if (const int* i = std::get_if<int>(&value)) ints[key] = *i;
        else if (const float* f = std::get_if<float>(&value)) floats[key] = FloatToJson(*f);
        else strings[key] = std::get<std::string>(value);
    }
    json root = json::object();
    root["version"] = FormatVersion;
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    root["strings"] = std::move(strings);
    // Invalid UTF-8 in a string is replaced rather than making the whole save fail.
    const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    const std::string directory = GetDirectoryName(filePath_);
    // A bare file name has no directory part, so there is nothing to create.
    if (!directory.empty() && !fileSystem_.DirectoryExists(directory)) fileSystem_.CreateDirectory(directory);

    // Written beside and then swapped in, so a crash never leaves half a file.
    const std::string temporary = filePath_ + ".tmp";
    fileSystem_.WriteAllText(temporary, text);
    // ReplaceFile requires an existing destination, so the first save is a plain move.
    if (!fileSystem_.FileExists(filePath_)) {
        fileSystem_.MoveFile(temporary, filePath_);
        return;
    }
    // Only the not-supported signal, which promises that nothing was changed, leads to the
    // fallback; other errors propagate.
    try {
        fileSystem_.ReplaceFile(temporary, filePath_, {});
    } catch (const ReplaceNotSupportedError&) {
        // MoveFile fails when its destination exists, so the old file has to go first.
        fileSystem_.DeleteFile(filePath_);
        fileSystem_.MoveFile(temporary, filePath_);
    }
}

int FileStoredSettings::GetInt(const std::string& key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}
float FileStoredSettings::GetFloat(const std::string& key, float defaultValue) const {
    return values_.GetFloat(key, defaultValue);
}
std::string FileStoredSettings::GetString(const std::string& key, const std::string& defaultValue) const {
    return values_.GetString(key, defaultValue);
}
void FileStoredSettings::SetInt(const std::string& key, int value) { values_.SetInt(key, value); }
void FileStoredSettings::SetFloat(const std::string& key, float value) { values_.SetFloat(key, value); }
void FileStoredSettings::SetString(const std::string& key, const std::string& value) {
    values_.SetString(key, value);
}
bool FileStoredSettings::HasKey(const std::string& key) const { return values_.HasKey(key); }
void FileStoredSettings::DeleteKey(const std::string& key) { values_.DeleteKey(key); }
// Clears only the values in memory; the file keeps its contents until the next Save.
void FileStoredSettings::DeleteAll() { values_.DeleteAll(); }

} // namespace Engine
