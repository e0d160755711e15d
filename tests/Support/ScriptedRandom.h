#pragma once
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Platform/IRandomValueSource.h"

namespace TestSupport {

// A random source that hands out scripted values in order and counts the draws. Past the
// script it hands out 0, another value set with Afterwards, or, once made Strict, fails the
// test so a draw nobody expected shows.
class ScriptedRandom final : public Engine::IRandomValueSource {
public:
    ScriptedRandom(std::initializer_list<float> values = {}) : values_(values) {}

    void Push(std::initializer_list<float> values) { values_.insert(values_.end(), values); }
    // A new script, counted from no draws.
    void Reset(const std::vector<float>& values) {
        values_.assign(values.begin(), values.end());
        draws_ = 0;
    }
    ScriptedRandom& Afterwards(float value) {
        afterwards_ = value;
        return *this;
    }
    ScriptedRandom& Strict() {
        afterwards_.reset();
        return *this;
    }

    float Value() override {
        ++draws_;
        if (values_.empty()) {
            if (!afterwards_) ADD_FAILURE() << "random draw " << draws_ << " was not scripted";
            return afterwards_.value_or(0.5f);
        }
        const float value = values_.front();
        values_.pop_front();
        return value;
    }

    int Draws() const { return draws_; }
    std::size_t Left() const { return values_.size(); }

private:
    std::deque<float> values_;
    std::optional<float> afterwards_ = 0.0f;
    int draws_ = 0;
};

} // namespace TestSupport
