#pragma once
// Cursors over an array's elements and an object's members for hand-written readers. Whatever fails while a cursor
// stands on an element or a member leaves with that element's position or member's name on its path.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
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

class MemberWalk {
public:
    // `object` must be an object.
    explicit MemberWalk(const RawValue& object)
        : members_(object.members())
    {
    }

    std::size_t visited() const { return visited_; }
    bool done() const { return visited_ == members_.size(); }

    // Visits the next member in document order and gives its name; nothing when none is left.
    std::optional<std::string_view> next()
    {
        if (done())
            return std::nullopt;
        return members_[visited_++].name();
    }
    // The member visited last. Calling it before any visit is a fault of the calling code.
    const RawMember& current() const;

    // The value of the current member read by `reader`, or the reader's error with the member's name appended.
    template <typename Reader> Result<read_type_t<Reader>, RawError> read(Reader&& reader) const
    {
        const RawMember& member = current();
        auto value = std::forward<Reader>(reader)(member.value);
        if (!value)
            return base::unexpected(std::move(value.error()).in_member(member.name()).at(member.value.offset()));
        return value.release_value();
    }
    // As read(), with null read as absent.
    template <typename Reader> Result<std::optional<read_type_t<Reader>>, RawError> read_optional(Reader&& reader) const
    {
        if (current().value.is_null())
            return std::optional<read_type_t<Reader>>();
        auto value = read(std::forward<Reader>(reader));
        if (!value)
            return base::unexpected(std::move(value.error()));
        return std::optional<read_type_t<Reader>>(value.release_value());
    }

    // Refuses members left unvisited: "invalid length <count>, expected fewer members".
    Result<void, RawError> finish() const;

private:
    std::span<const RawMember> members_;
    std::size_t visited_ = 0;
};

// The value of the walk's current member as read by `reader`; a failure carries the member's name.
template <typename Reader> auto read_member(const MemberWalk& walk, Reader&& reader)
{
    return walk.read(std::forward<Reader>(reader));
}

} // namespace base::json
