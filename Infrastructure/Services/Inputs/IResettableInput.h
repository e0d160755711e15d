#pragma once

namespace Infrastructure::Services::Inputs {

// Input that can drop everything pending, so a press made before a lock does not fire
// behind it.
class IResettableInput {
public:
    virtual ~IResettableInput() = default;
    virtual void ResetInput() = 0;
};

} // namespace Infrastructure::Services::Inputs
