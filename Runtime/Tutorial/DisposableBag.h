#pragma once
#include <cstddef>
#include <vector>

#include "Runtime/Tutorial/Disposable.h"

namespace Runtime::Tutorial {

// The subscriptions a director takes, given back together, the last taken first.
class DisposableBag {
public:
    DisposableBag() = default;
    ~DisposableBag();
    DisposableBag(const DisposableBag&) = delete;
    DisposableBag& operator=(const DisposableBag&) = delete;

    std::size_t Count() const { return items_.size(); }
    // A missing item is ignored.
    void Add(Disposable item);
    // Disposes from the last added to the first, then empties; a dispose that throws passes
    // to the caller and leaves that item and the ones before it listed.
    void Clear();
    void Dispose() { Clear(); }

private:
    std::vector<Disposable> items_;
};

} // namespace Runtime::Tutorial
