#pragma once
// A value or an error, shaped like C++23 std::expected so it can become that later, and the TRY idiom that
// unwraps a result or returns its error from the calling function.
#include <cassert>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

template <typename E>
class Unexpected {
public:
    constexpr explicit Unexpected(E error) : error_(std::move(error)) {}
    constexpr E& error() & { return error_; }
    constexpr const E& error() const& { return error_; }
    constexpr E&& error() && { return std::move(error_); }

private:
    E error_;
};

template <typename E>
Unexpected(E) -> Unexpected<E>;

template <typename E>
constexpr Unexpected<std::decay_t<E>> unexpected(E&& error)
{
    return Unexpected<std::decay_t<E>>(std::forward<E>(error));
}

// Thrown only by value() on a result that holds an error; code that checks has_value() first never sees it.
class BadResultAccess : public std::exception {
public:
    const char* what() const noexcept override { return "value() called on a result holding an error"; }
};

template <typename T, typename E>
class [[nodiscard]] Result {
public:
    using value_type = T;
    using error_type = E;

    template <typename U = T, typename = std::enable_if_t<std::is_default_constructible_v<U>>>
    constexpr Result() : state_(std::in_place_index<0>)
    {
    }
    template <typename U = T,
              typename = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                          !std::is_same_v<std::decay_t<U>, Result> &&
                                          !std::is_same_v<std::decay_t<U>, Unexpected<E>>>>
    constexpr Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value))
    {
    }
    template <typename G, typename = std::enable_if_t<std::is_constructible_v<E, G>>>
    constexpr Result(Unexpected<G> error) : state_(std::in_place_index<1>, std::move(error).error())
    {
    }

    constexpr bool has_value() const { return state_.index() == 0; }
    constexpr explicit operator bool() const { return has_value(); }

    constexpr T& value() &
    {
        check();
        return std::get<0>(state_);
    }
    constexpr const T& value() const&
    {
        check();
        return std::get<0>(state_);
    }
    constexpr T&& value() &&
    {
        check();
        return std::get<0>(std::move(state_));
    }
    constexpr T& operator*() & { return std::get<0>(state_); }
    constexpr const T& operator*() const& { return std::get<0>(state_); }
    constexpr T&& operator*() && { return std::get<0>(std::move(state_)); }
    constexpr T* operator->() { return &std::get<0>(state_); }
    constexpr const T* operator->() const { return &std::get<0>(state_); }

    constexpr E& error() & { return std::get<1>(state_); }
    constexpr const E& error() const& { return std::get<1>(state_); }
    constexpr E&& error() && { return std::get<1>(std::move(state_)); }

    template <typename U>
    constexpr T value_or(U&& fallback) const&
    {
        return has_value() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
    }
    template <typename U>
    constexpr T value_or(U&& fallback) &&
    {
        return has_value() ? std::get<0>(std::move(state_)) : static_cast<T>(std::forward<U>(fallback));
    }

    // f takes the value and returns a Result with the same error type.
    template <typename F>
    constexpr auto and_then(F&& f) const&
    {
        using R = std::invoke_result_t<F, const T&>;
        if (has_value())
            return std::invoke(std::forward<F>(f), std::get<0>(state_));
        return R(Unexpected<E>(std::get<1>(state_)));
    }
    template <typename F>
    constexpr auto and_then(F&& f) &&
    {
        using R = std::invoke_result_t<F, T&&>;
        if (has_value())
            return std::invoke(std::forward<F>(f), std::get<0>(std::move(state_)));
        return R(Unexpected<E>(std::get<1>(std::move(state_))));
    }
    // f takes the value and returns a plain value; errors pass through.
    template <typename F>
    constexpr auto transform(F&& f) const&
    {
        using U = std::remove_cv_t<std::invoke_result_t<F, const T&>>;
        if (has_value())
            return Result<U, E>(std::invoke(std::forward<F>(f), std::get<0>(state_)));
        return Result<U, E>(Unexpected<E>(std::get<1>(state_)));
    }
    template <typename F>
    constexpr auto transform(F&& f) &&
    {
        using U = std::remove_cv_t<std::invoke_result_t<F, T&&>>;
        if (has_value())
            return Result<U, E>(std::invoke(std::forward<F>(f), std::get<0>(std::move(state_))));
        return Result<U, E>(Unexpected<E>(std::get<1>(std::move(state_))));
    }
    // f takes the error and returns another error; values pass through.
    template <typename F>
    constexpr auto transform_error(F&& f) const&
    {
        using G = std::remove_cv_t<std::invoke_result_t<F, const E&>>;
        if (has_value())
            return Result<T, G>(std::get<0>(state_));
        return Result<T, G>(Unexpected<G>(std::invoke(std::forward<F>(f), std::get<1>(state_))));
    }

    // Used by TRY: moves the value out without the check, after has_value() was tested.
    constexpr T release_value() { return std::get<0>(std::move(state_)); }
    constexpr E release_error() { return std::get<1>(std::move(state_)); }

private:
    constexpr void check() const
    {
        if (!has_value())
            throw BadResultAccess();
    }

    std::variant<T, E> state_;
};

// A result with no value: success or an error.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    using value_type = void;
    using error_type = E;

    constexpr Result() = default;
    template <typename G, typename = std::enable_if_t<std::is_constructible_v<E, G>>>
    constexpr Result(Unexpected<G> error) : error_(std::in_place, std::move(error).error())
    {
    }

    constexpr bool has_value() const { return !error_.has_value(); }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr void value() const
    {
        if (!has_value())
            throw BadResultAccess();
    }
    constexpr E& error() & { return *error_; }
    constexpr const E& error() const& { return *error_; }
    constexpr E&& error() && { return std::move(*error_); }

    template <typename F>
    constexpr auto and_then(F&& f) const
    {
        using R = std::invoke_result_t<F>;
        if (has_value())
            return std::invoke(std::forward<F>(f));
        return R(Unexpected<E>(*error_));
    }
    template <typename F>
    constexpr auto transform_error(F&& f) const
    {
        using G = std::remove_cv_t<std::invoke_result_t<F, const E&>>;
        if (has_value())
            return Result<void, G>();
        return Result<void, G>(Unexpected<G>(std::invoke(std::forward<F>(f), *error_)));
    }

    constexpr void release_value() {}
    constexpr E release_error() { return std::move(*error_); }

private:
    std::optional<E> error_;
};

} // namespace base

// Unwraps a Result: yields its value, or returns its error from the enclosing function (whose error type must be
// constructible from it, so a narrow error converts into a wider variant). Not usable inside coroutines.
#define TRY(expression)                                                                                    \
    ({                                                                                                     \
        auto _try_result = (expression);                                                                   \
        if (!_try_result.has_value())                                                                      \
            return ::base::unexpected(_try_result.release_error());                                        \
        _try_result.release_value();                                                                       \
    })
