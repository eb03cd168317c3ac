#pragma once
// The strict reader's value tree: numbers stay the text they were written in, object members stay in document order
// (a name may repeat when the parse allowed it), and every value knows the byte range it came from, so that readers
// can say where a refused value stands. A tree is owned by its RawDocument; values are views into it.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace base::json {

enum class RawKind : std::uint8_t { null, boolean, number, string, array, object };

class RawMember;

// One value of a tree. Cheap to copy; valid only while the RawDocument that holds it lives.
class RawValue {
public:
    RawValue() = default;

    RawKind kind() const { return kind_; }
    bool is_null() const { return kind_ == RawKind::null; }
    bool is_boolean() const { return kind_ == RawKind::boolean; }
    bool is_number() const { return kind_ == RawKind::number; }
    bool is_string() const { return kind_ == RawKind::string; }
    bool is_array() const { return kind_ == RawKind::array; }
    bool is_object() const { return kind_ == RawKind::object; }

    bool boolean() const
    {
        assert(is_boolean());
        return size_ != 0;
    }
    // The number exactly as written, from its sign or first digit to its last digit.
    std::string_view number_text() const
    {
        assert(is_number());
        return { static_cast<const char*>(data_), size_ };
    }
    // The decoded text (escapes resolved), always valid UTF-8.
    std::string_view string() const
    {
        assert(is_string());
        return { static_cast<const char*>(data_), size_ };
    }
    std::span<const RawValue> elements() const
    {
        assert(is_array());
        return { static_cast<const RawValue*>(data_), size_ };
    }
    std::span<const RawMember> members() const;

    // The value of the first member with this exact name, or null when there is none (or this is not an object).
    const RawValue* find(std::string_view name) const;

    // Byte offset of the value's first byte in the document text, and the offset just past its last byte.
    std::size_t offset() const { return begin_; }
    std::size_t end_offset() const { return end_; }

    // Builders of values; the data must live as long as the tree (the parser keeps it in the document).
    static RawValue make_null(std::uint32_t begin, std::uint32_t end)
    {
        return { nullptr, 0, begin, end, RawKind::null };
    }
    static RawValue make_boolean(bool value, std::uint32_t begin, std::uint32_t end)
    {
        return { nullptr, value ? 1u : 0u, begin, end, RawKind::boolean };
    }
    static RawValue make_number(std::string_view text, std::uint32_t begin, std::uint32_t end)
    {
        return { text.data(), static_cast<std::uint32_t>(text.size()), begin, end, RawKind::number };
    }
    static RawValue make_string(std::string_view text, std::uint32_t begin, std::uint32_t end)
    {
        return { text.data(), static_cast<std::uint32_t>(text.size()), begin, end, RawKind::string };
    }
    static RawValue make_array(std::span<const RawValue> elements, std::uint32_t begin, std::uint32_t end)
    {
        return { elements.data(), static_cast<std::uint32_t>(elements.size()), begin, end, RawKind::array };
    }
    static RawValue make_object(std::span<const RawMember> members, std::uint32_t begin, std::uint32_t end);

private:
    RawValue(const void* data, std::uint32_t size, std::uint32_t begin, std::uint32_t end, RawKind kind)
        : data_(data)
        , size_(size)
        , begin_(begin)
        , end_(end)
        , kind_(kind)
    {
    }

    const void* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t begin_ = 0;
    std::uint32_t end_ = 0;
    RawKind kind_ = RawKind::null;
};

// One member of an object: its decoded name, where the name's opening quote stands, and its value.
class RawMember {
public:
    RawMember() = default;
    RawMember(std::string_view name, std::uint32_t name_offset, RawValue value)
        : value(value)
        , name_data_(name.data())
        , name_size_(static_cast<std::uint32_t>(name.size()))
        , name_offset_(name_offset)
    {
    }

    std::string_view name() const { return { name_data_, name_size_ }; }
    std::size_t name_offset() const { return name_offset_; }

    RawValue value;

private:
    const char* name_data_ = nullptr;
    std::uint32_t name_size_ = 0;
    std::uint32_t name_offset_ = 0;
};

inline std::span<const RawMember> RawValue::members() const
{
    assert(is_object());
    return { static_cast<const RawMember*>(data_), size_ };
}

inline RawValue RawValue::make_object(std::span<const RawMember> members, std::uint32_t begin, std::uint32_t end)
{
    return { members.data(), static_cast<std::uint32_t>(members.size()), begin, end, RawKind::object };
}

namespace detail {

// Bump allocation for one tree: blocks are never moved, so views into them stay valid when the document moves.
class Arena {
public:
    // Uninitialised storage for `bytes` bytes at the given alignment (a power of two up to that of max_align_t).
    void* allocate(std::size_t bytes, std::size_t alignment)
    {
        std::size_t padding = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(next_)) & (alignment - 1);
        if (bytes + padding > left_)
            return allocate_in_new_block(bytes);
        void* result = next_ + padding;
        next_ += padding + bytes;
        left_ -= padding + bytes;
        return result;
    }
    // A copy of `text` that lives as long as the arena.
    std::string_view copy(std::string_view text)
    {
        if (text.empty())
            return {};
        auto* target = static_cast<char*>(allocate(text.size(), 1));
        std::memcpy(target, text.data(), text.size());
        return { target, text.size() };
    }

private:
    struct FreeBlock {
        void operator()(std::byte* block) const;
    };
    using Block = std::unique_ptr<std::byte[], FreeBlock>;

    void* allocate_in_new_block(std::size_t bytes);
    static Block allocate_block(std::size_t bytes);

    std::vector<Block> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t next_block_size_ = 4096;
};

} // namespace detail

// A parsed document: its tree and the storage the tree's views point into. It keeps the names, strings and number
// texts, not the text it was read from: offsets refer to the caller's text. Move-only.
class RawDocument {
public:
    // A number written without an exponent in fewer characters than this reads as a finite double.
    static constexpr std::size_t short_number = 300;

    RawDocument(detail::Arena arena, RawValue root, bool numbers_short = false)
        : arena_(std::move(arena))
        , root_(root)
        , numbers_short_(numbers_short)
    {
    }
    RawDocument(RawDocument&&) = default;
    RawDocument& operator=(RawDocument&&) = default;

    const RawValue& root() const { return root_; }
    // Whether every number of the document is known to be short (no exponent, fewer than short_number characters),
    // so that none reads as a double beyond its range; false where that is not known. The reader notes it as it
    // goes, which saves a walk through the tree to look.
    bool numbers_short() const { return numbers_short_; }

private:
    detail::Arena arena_;
    RawValue root_;
    bool numbers_short_ = false;
};

} // namespace base::json
