#pragma once
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// A multicast delegate raised synchronously. Handlers added or removed while it is
// being raised take effect from the next raise; a removed handler is not called.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = ++next_;
        handlers_->push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    void Remove(Token token) {
        auto& list = *handlers_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.Id == token; }),
                   list.end());
    }

    void Clear() { handlers_->clear(); }
    bool Empty() const { return handlers_->empty(); }
    std::size_t Count() const { return handlers_->size(); }

    template <class... CallArgs>
    void Raise(CallArgs&&... args) const {
        const auto snapshot = *handlers_;
        for (const auto& entry : snapshot) {
            if (!Contains(entry.Id)) continue;
            (*entry.Fn)(args...);
        }
    }

    // Like Raise, but a handler that throws is reported to onError(const std::exception&)
    // and the remaining handlers still run.
    template <class OnError, class... CallArgs>
    void RaiseEach(OnError&& onError, CallArgs&&... args) const {
        const auto snapshot = *handlers_;
        for (const auto& entry : snapshot) {
            if (!Contains(entry.Id)) continue;
            try {
                (*entry.Fn)(args...);
            } catch (const std::exception& error) {
                onError(error);
            }
        }
    }

    template <class... CallArgs>
    void operator()(CallArgs&&... args) const { Raise(std::forward<CallArgs>(args)...); }

private:
    struct Entry {
        Token Id;
        std::shared_ptr<Handler> Fn;
    };

    bool Contains(Token token) const {
        return std::any_of(handlers_->begin(), handlers_->end(), [&](const Entry& e) { return e.Id == token; });
    }

    std::shared_ptr<std::vector<Entry>> handlers_ = std::make_shared<std::vector<Entry>>();
    Token next_ = 0;
};

// A disposable token: Dispose runs its action once; disposing again does nothing.
class IDisposableToken {
public:
    virtual ~IDisposableToken() = default;
    virtual void Dispose() = 0;
};

class ActionToken final : public IDisposableToken {
public:
    explicit ActionToken(std::function<void()> action) : action_(std::move(action)) {}
    ~ActionToken() override = default;
    void Dispose() override {
        if (!action_) return;
        auto action = std::move(action_);
        action_ = nullptr;
        action();
    }
    bool IsDisposed() const { return !action_; }

private:
    std::function<void()> action_;
};

using Lease = std::shared_ptr<IDisposableToken>;

inline Lease MakeLease(std::function<void()> onDispose) {
    return std::make_shared<ActionToken>(std::move(onDispose));
}

} // namespace Engine
