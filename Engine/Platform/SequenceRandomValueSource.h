#pragma once
#include <cstddef>
#include <vector>

#include "Engine/Platform/IRandomValueSource.h"

namespace Engine {

// Returns a scripted list of values, for tests. Running out is an error unless the
// list repeats, so a test notices a draw it did not expect.
class SequenceRandomValueSource final : public IRandomValueSource {
public:
    // Every value must be in [0, 1] (ArgumentOutOfRangeError otherwise).
    explicit SequenceRandomValueSource(std::vector<float> values, bool repeat = false);

    float Value() override;

    // How many values were drawn so far.
    std::size_t Drawn() const { return drawn_; }

private:
    std::vector<float> values_;
    bool repeat_;
    std::size_t drawn_ = 0;
};

} // namespace Engine
