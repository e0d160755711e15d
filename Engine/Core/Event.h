#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Whatever a Subscription can take its handler back from.
class ISubscriptionSource {
public:
    virtual void Unsubscribe(std::uint64_t id) noexcept = 0;

protected:
    ~ISubscriptionSource() = default;
};

// Owns one registered handler: destroying it, or Reset(), removes the handler. Harmless when
// the source has gone first. Keep it as a member of the listener, so the handler cannot
// outlive what it captures.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ISubscriptionSource> source, std::uint64_t id) : source_(std::move(source)), id_(id) {}
    ~Subscription() { Reset(); }

    Subscription(Subscription&& other) noexcept : source_(std::move(other.source_)), id_(other.id_) {
        other.source_.reset();
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            source_ = std::move(other.source_);
            id_ = other.id_;
            other.source_.reset();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset() noexcept {
        if (const auto source = source_.lock()) source->Unsubscribe(id_);
        source_.reset();
    }
    // True until Reset or until the source went away.
    bool IsActive() const { return !source_.expired(); }

private:
    std::weak_ptr<ISubscriptionSource> source_;
    std::uint64_t id_ = 0;
};

// A multicast delegate raised synchronously. A handler added while it is being raised runs
// from the next raise; a removed handler is not called, and a handler may remove itself or
// others while it runs. Raising walks the live list in place (no copy per raise).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Add(Handler handler) {
        const std::uint64_t id = ++state_->NextId;
        state_->Entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), false}));
        ++state_->Live;
        return Subscription(std::weak_ptr<ISubscriptionSource>(state_), id);
    }

    void Clear() {
        for (auto& entry : state_->Entries) entry->Removed = true;
        state_->Live = 0;
        state_->Compact();
    }
    bool Empty() const { return state_->Live == 0; }
    std::size_t Count() const { return state_->Live; }

    template <class... CallArgs>
    void Raise(CallArgs&&... args) const {
        RaiseEach(nullptr, args...);
    }

    // Like Raise, but a handler that throws is reported to onError(const std::exception&)
    // and the remaining handlers still run.
    template <class OnError, class... CallArgs>
    void RaiseEach(OnError&& onError, CallArgs&&... args) const {
        // Held so a handler that destroys the event's owner does not pull the list away.
        const std::shared_ptr<State> state = state_;
        const std::size_t count = state->Entries.size();
        ++state->Raising;
        struct Leave {
            State& S;
            ~Leave() {
                if (--S.Raising == 0) S.Compact();
            }
        } leave{*state};
        for (std::size_t i = 0; i < count; ++i) {
            // Entries are boxed, so one added by a handler cannot move the one running.
            Entry& entry = *state->Entries[i];
            if (entry.Removed) continue;
            if constexpr (std::is_null_pointer_v<std::decay_t<OnError>>) {
                entry.Fn(args...);
            } else {
                try {
                    entry.Fn(args...);
                } catch (const std::exception& error) {
                    onError(error);
                }
            }
        }
    }

    template <class... CallArgs>
    void operator()(CallArgs&&... args) const { Raise(std::forward<CallArgs>(args)...); }

private:
    struct Entry {
        std::uint64_t Id;
        Handler Fn;
        bool Removed;
    };

    struct State final : ISubscriptionSource {
        std::vector<std::unique_ptr<Entry>> Entries;
        std::uint64_t NextId = 0;
        std::size_t Live = 0;
        int Raising = 0;

        void Unsubscribe(std::uint64_t id) noexcept override {
            for (auto& entry : Entries) {
                if (entry->Id != id || entry->Removed) continue;
                entry->Removed = true;
                --Live;
                break;
            }
            Compact();
        }

        // Removed entries stay until no raise is walking the list: the running handler
        // may be one of them.
        void Compact() noexcept {
            if (Raising > 0) return;
            std::erase_if(Entries, [](const std::unique_ptr<Entry>& e) { return e->Removed; });
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// What a Lease runs when it is released.
class LeaseToken final {
public:
    explicit LeaseToken(std::function<void()> release) : release_(std::move(release)) {}
    ~LeaseToken() { Dispose(); }
    LeaseToken(const LeaseToken&) = delete;
    LeaseToken& operator=(const LeaseToken&) = delete;

    // Runs the release once; disposing again does nothing.
    void Dispose() noexcept {
        if (!release_) return;
        auto release = std::move(release_);
        release_ = nullptr;
        release();
    }
    bool IsDisposed() const { return !release_; }

private:
    std::function<void()> release_;
};

// Something held: a pause, a lock, a scope. Released on Dispose() or when its last copy is
// destroyed, whichever comes first. The release must not throw.
using Lease = std::shared_ptr<LeaseToken>;

inline Lease MakeLease(std::function<void()> release) {
    return std::make_shared<LeaseToken>(std::move(release));
}

} // namespace Engine
