/*
 * Checks a scripted list once at construction, then hands the values out in order by a running
 * draw count.
 */
#include "Engine/Platform/SequenceRandomValueSource.h"

#include <string>

#include "Engine/Core/Errors.h"

namespace Engine {

SequenceRandomValueSource::SequenceRandomValueSource(std::vector<float> values, bool repeat)
    : values_(std::move(values)), repeat_(repeat) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        // The negated form also rejects NaN, which fails both comparisons.
        if (!(values_[i] >= 0.0f && values_[i] <= 1.0f)) {
            throw ArgumentOutOfRangeError("Random value " + std::to_string(i) + " (" + std::to_string(values_[i]) +
                                          ") is not in [0, 1].");
        }
    }
}

float SequenceRandomValueSource::Value() {
    if (values_.empty() || (!repeat_ && drawn_ >= values_.size())) {
        throw InvalidOperationError("SequenceRandomValueSource has no value left after " + std::to_string(drawn_) +
                                    " draws.");
    }
    // With three values and repeat on, the fourth draw computes 3 % 3 = 0 and starts over.
    return values_[drawn_++ % values_.size()];
}

} // namespace Engine
