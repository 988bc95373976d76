#pragma once
// An event of one of the system's own classes: one bound handler, raised by the owner.

#include <functional>
#include <utility>

namespace platform {

template <typename Signature>
class Event;

template <typename R, typename... Args>
class Event<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    void bind(Handler handler) { handler_ = std::move(handler); }
    void unbind() { handler_ = nullptr; }
    bool isBound() const { return static_cast<bool>(handler_); }

    // An unbound event does nothing and answers a default value.
    R raise(Args... args) const
    {
        if (!handler_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return handler_(std::forward<Args>(args)...);
    }

private:
    Handler handler_;
};

} // namespace platform
