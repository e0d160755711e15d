/*
 * Evaluates a curve through timed keys with cubic Hermite interpolation and reads such curves from
 * JSON. The constructor, the factories and FromJson all add keys through AddKey, which keeps keys_
 * sorted by time and free of non-finite numbers; the binary search in Evaluate depends on both.
 */
#include "Engine/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Resources/AssetLoadContext.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) {
    for (const Key& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}, {1.0f, value, 0.0f, 0.0f}}); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Both tangents equal to the slope make the cubic a straight line. Equal times would divide by
    // zero, so the slope is 0 and the curve steps from valueStart to valueEnd just after that
    // time.
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

void AnimationCurve::AddKey(const Key& key) {
    if (!std::isfinite(key.Time) || !std::isfinite(key.Value) || !std::isfinite(key.InTangent) ||
        !std::isfinite(key.OutTangent))
        throw ArgumentError("An animation curve key needs finite numbers.");
    // upper_bound puts a key after those with the same time, so equal times keep the order they
    // were added in.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.Time,
                                     [](float time, const Key& k) { return time < k.Time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN must stop here: it compares false with every key, so the search below would return
    // end(), which is then dereferenced.
    if (!std::isfinite(time) || time <= keys_.front().Time) return keys_.front().Value;
    if (time >= keys_.back().Time) return keys_.back().Value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& k) { return t < k.Time; });
    const Key& b = *next;
    const Key& a = *std::prev(next);
    const float span = b.Time - a.Time;
    if (span <= 0.0f) return b.Value;
    const float t = (time - a.Time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, so span scales them to t, which runs from 0 to 1. For
    // Linear(0, 0, 2, 10) at time 0.5, t is 0.25 and the terms 0 + 1.40625 + 1.5625 - 0.46875 give
    // 2.5.
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& data, const char* field, const AssetLoadContext& context) {
    // The reads after each check count on context.Fail not returning.
    const auto fail = [&](const std::string& why) { context.Fail(std::string(field) + ": " + why); };
    if (!data.is_array()) fail("a curve is an array of keys");
    AnimationCurve curve;
    for (const auto& item : data) {
        Key key;
        if (item.is_array()) {
            if (item.size() != 2 && item.size() != 4) fail("a key is [time, value] or [time, value, in, out]");
            for (const auto& number : item)
                if (!number.is_number()) fail("key values must be numbers");
            key.Time = item[0].get<float>();
            key.Value = item[1].get<float>();
            if (item.size() == 4) {
                key.InTangent = item[2].get<float>();
                key.OutTangent = item[3].get<float>();
            }
        } else if (item.is_object()) {
            const auto number = [&](const char* name, float fallback) {
                // A missing tangent takes the fallback 0, but one present as null or text fails.
                if (!item.contains(name)) return fallback;
                if (!item[name].is_number()) fail(std::string(name) + " must be a number");
                return item[name].get<float>();
            };
            if (!item.contains("time") || !item.contains("value")) fail("a key needs time and value");
            key.Time = number("time", 0.0f);
            key.Value = number("value", 0.0f);
            key.InTangent = number("inTangent", 0.0f);
            key.OutTangent = number("outTangent", 0.0f);
        } else {
            fail("a key is an array or an object");
        }
        try {
            curve.AddKey(key);
        } catch (const ArgumentError&) {
            // A JSON number can be too large for a float, so AddKey's error is reported as an
            // asset failure naming the field.
            fail("key numbers must be finite");
        }
    }
    return curve;
}

} // namespace Engine
