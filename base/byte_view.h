#pragma once
// A read-only view of bytes for the encoders and digests, so one signature takes a std::string, a
// std::vector<std::byte>, a std::array<std::uint8_t, N>, a span or a string literal alike.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ranges>
#include <span>
#include <string_view>
#include <type_traits>

namespace base {

template <typename T>
concept ByteSized = std::same_as<T, char> || std::same_as<T, signed char> || std::same_as<T, unsigned char> ||
                    std::same_as<T, char8_t> || std::same_as<T, std::byte>;

// Like std::span, a ByteView never outlives the call it is passed to.
class ByteView {
public:
    constexpr ByteView() = default;
    ByteView(const void* data, std::size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}

    // Arrays of char are left to the const char* form: a string literal's array holds its terminating zero,
    // which is not part of the text.
    template <std::ranges::contiguous_range R>
        requires std::ranges::sized_range<R> && ByteSized<std::remove_cv_t<std::ranges::range_value_t<R>>> &&
                 (!std::is_array_v<std::remove_cvref_t<R>> ||
                  !std::same_as<std::remove_cv_t<std::ranges::range_value_t<R>>, char>)
    ByteView(const R& range) : ByteView(std::ranges::data(range), std::ranges::size(range))
    {
    }
    ByteView(const char* text) : ByteView(text, std::strlen(text)) {}

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const unsigned char* begin() const { return data_; }
    const unsigned char* end() const { return data_ + size_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace base
