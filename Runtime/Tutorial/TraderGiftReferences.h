#pragma once
#include <string>

namespace Runtime::Tutorial {

// A gift director's check of its scene references at start: each missing one is logged
// as an error naming the director, its object and the field.
class TraderGiftReferences {
public:
    TraderGiftReferences(std::string director, std::string objectName);

    void Require(const char* field, bool present);
    bool Passed() const { return passed_; }

private:
    std::string director_;
    std::string objectName_;
    bool passed_ = true;
};

} // namespace Runtime::Tutorial
