#pragma once
// The cursor over an array's elements for hand-written readers. Whatever fails while it stands on an element leaves
// with that element's position on its path.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace base::json {

// The value type T of a reader: a callable taking a RawValue and returning Result<T, RawError>.
template <typename Reader> using read_type_t = typename std::invoke_result_t<Reader, const RawValue&>::value_type;

class ElementWalk {
public:
    // `array` must be an array.
    explicit ElementWalk(const RawValue& array)
        : elements_(array.elements())
    {
    }

    std::size_t position() const { return position_; }
    std::size_t size() const { return elements_.size(); }
    bool done() const { return position_ == elements_.size(); }

    // The next element, advancing the position; null when none is left.
    const RawValue* take() { return done() ? nullptr : &elements_[position_++]; }

    // The next element read by `reader`, nothing when none is left, or the reader's error with the element's
    // position appended.
    template <typename Reader> Result<std::optional<read_type_t<Reader>>, RawError> next(Reader&& reader)
    {
        std::size_t position = position_;
        const RawValue* element = take();
        if (element == nullptr)
            return std::optional<read_type_t<Reader>>();
        auto value = std::forward<Reader>(reader)(*element);
        if (!value)
            return base::unexpected(std::move(value.error()).in_element(position).at(element->offset()));
        return std::optional<read_type_t<Reader>>(value.release_value());
    }

    // Refuses elements left untaken: "invalid length <count>, expected fewer elements".
    Result<void, RawError> finish() const;

private:
    std::span<const RawValue> elements_;
    std::size_t position_ = 0;
};

} // namespace base::json
