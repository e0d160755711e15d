#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class AssetLoadContext;

// A curve of keys with tangents, evaluated as cubic Hermite segments. Before the first
// key and after the last the curve holds the end value.
class AnimationCurve {
public:
    struct Key {
        float Time = 0.0f;
        float Value = 0.0f;
        float InTangent = 0.0f;
        float OutTangent = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);

    // A flat curve at the value from 0 to 1.
    static AnimationCurve Constant(float value);
    // From (0, from) to (1, to) with the slope of the line at both ends.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys.
    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys_; }
    // Keys are kept sorted by time; non-finite numbers are refused.
    void AddKey(const Key& key);

    // JSON: an array of keys, each [time, value] or [time, value, in, out] or an object
    // {"time", "value", "inTangent", "outTangent"}. Fails through the context naming the field.
    static AnimationCurve FromJson(const nlohmann::json& data, const char* field, const AssetLoadContext& context);

private:
    std::vector<Key> keys_;
};

} // namespace Engine
