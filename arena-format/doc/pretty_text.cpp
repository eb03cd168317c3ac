#include "arena-format/doc/pretty_text.h"

#include "arena-format/arena.h"
#include "arena-format/doc/pretty_object.h"
#include "arena-format/raw/codec.h"
#include "arena-format/raw/record_codecs.h"

#include "arena-format/revision/canonical.h"
#include "arena-format/text/message_number.h"
#include "base/same_name.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

using arena::WriterMember;
using arena::WriterValue;
using arena::doc::PrettyObject;
using arena::doc::PrettyResult;
using base::same_name;
using base::json::RawMember;
using base::json::RawValue;

constexpr const char* not_finite = "a number that is not finite can't be stored";

const WriterMember* free_member(const WriterValue::Object& members, std::string_view name)
{
    for (const WriterMember& member : members) {
        if (member.free && member.name == name)
            return &member;
    }
    return nullptr;
}

// The text is about the size of the document it was read from, a little more where that was compact: one
// reservation saves copying a text of megabytes each time it would grow.
std::string reserved_text(const RawValue* raw)
{
    std::string out;
    if (raw != nullptr && raw->end_offset() > raw->offset()) {
        std::size_t span = raw->end_offset() - raw->offset();
        out.reserve(span + span / 4 + 256);
    }
    return out;
}

} // namespace

namespace {

// A line break and the indent of the deepest levels documents reach, so that most new lines are one copy.
constexpr std::size_t indent_levels = 32;
constexpr std::string_view break_and_indent()
{
    return "\n                                                                "; // 1 + 2 * 32 characters
}
static_assert(break_and_indent().size() == 1 + 2 * indent_levels);

// Copies a text of a few characters, as member names and most numbers are, in pieces of fixed sizes: each is a move
// or two, where a call that copies any length costs more than the copy. Longer texts take that call.
char* copy_short(std::string_view text, char* at)
{
    std::size_t size = text.size();
    const char* from = text.data();
    if (size >= 8) {
        std::memcpy(at, from, size);
        return at + size;
    }
    if (size & 4) {
        std::memcpy(at, from, 4);
        at += 4;
        from += 4;
    }
    if (size & 2) {
        std::memcpy(at, from, 2);
        at += 2;
        from += 2;
    }
    if (size & 1)
        *at++ = *from;
    return at;
}

} // namespace

namespace {

// Out of line, so that the one copy of new_line, taken for nearly every line, saves no registers for this road.
[[gnu::noinline]] void deep_new_line(std::size_t depth, std::string& out)
{
    out.push_back('\n');
    out.append(depth * 2, ' ');
}

} // namespace

void arena::doc::new_line(std::size_t depth, std::string& out)
{
    if (depth <= indent_levels) {
        out.append(break_and_indent().data(), 1 + depth * 2);
        return;
    }
    deep_new_line(depth, out);
}

arena::doc::GuideMembers::GuideMembers(const RawValue* guide)
    : members_(guide != nullptr && guide->is_object() ? guide->members() : std::span<const RawMember>())
{
}

const RawValue* arena::doc::GuideMembers::find(std::string_view name)
{
    return find_from(name, 0);
}

const RawValue* arena::doc::GuideMembers::find_from(std::string_view name, std::size_t first_unknown)
{
    // From where the last one was found to the end, then from the start: no remainder to take at each step.
    std::size_t count = members_.size();
    for (std::size_t at = next_; at < count; ++at) {
        if (same_name(members_[at].name(), name)) {
            // The first member of that name, as a guide lookup takes it; those after next_ were looked at already.
            const RawValue* first = first_named(name, at, first_unknown, next_);
            if (first == &members_[at].value && at == asked_)
                ++asked_;
            next_ = at + 1;
            return first;
        }
    }
    for (std::size_t at = first_unknown; at < next_ && at < count; ++at) {
        if (same_name(members_[at].name(), name)) {
            if (at == asked_)
                ++asked_;
            next_ = at + 1;
            return &members_[at].value;
        }
    }
    return nullptr;
}

const RawValue* arena::doc::GuideMembers::first_named(
    std::string_view name, std::size_t found, std::size_t from, std::size_t before) const
{
    for (std::size_t i = from; i < before; ++i) {
        if (same_name(members_[i].name(), name))
            return &members_[i].value;
    }
    return &members_[found].value;
}

void arena::doc::PrettyObject::start_member(std::string_view name)
{
    start_member(name, revision::is_plain_text(name));
}

void arena::doc::PrettyObject::start_member(std::string_view name, bool plain_name)
{
    // Member names are short and plain: the opening, the indent, the quoted name and its colon go out as one copy.
    std::size_t depth = depth_ + 1;
    char line[160];
    std::size_t length = 2 + depth * 2 + name.size() + 4;
    if (plain_name && depth <= indent_levels && length <= sizeof line) {
        char* at = line;
        *at++ = written_++ == 0 ? '{' : ',';
        // The deepest indent is copied whatever the depth: a copy of a fixed size is a few moves, one of the depth's
        // size a call; what lies beyond this depth's indent is written over next.
        std::memcpy(at, break_and_indent().data(), break_and_indent().size());
        at += 1 + depth * 2;
        *at++ = '"';
        at = copy_short(name, at);
        *at++ = '"';
        *at++ = ':';
        *at++ = ' ';
        out_.append(line, static_cast<std::size_t>(at - line));
        return;
    }
    start_member_in_parts(name);
}

// Out of line, so that the one copy above, taken for nearly every member, saves no registers for this road.
[[gnu::noinline]] void arena::doc::PrettyObject::start_member_in_parts(std::string_view name)
{
    out_.push_back(written_++ == 0 ? '{' : ',');
    new_line(depth_ + 1, out_);
    revision::write_string(name, out_);
    out_ += ": ";
}

void arena::doc::PrettyObject::finish()
{
    if (written_ == 0) {
        out_ += "{}";
        return;
    }
    new_line(depth_, out_);
    out_.push_back('}');
}

const RawValue* arena::doc::element_guide(const RawValue* guide, std::size_t index)
{
    if (guide == nullptr || !guide->is_array())
        return nullptr;
    auto elements = guide->elements();
    return index < elements.size() ? &elements[index] : nullptr;
}

PrettyResult arena::doc::write_pretty_number(double value, std::string& out)
{
    if (!std::isfinite(value))
        return base::unexpected(std::string(not_finite));
    text::append_message_number(value, out);
    return {};
}

PrettyResult arena::doc::write_pretty_number(double value, const RawValue* guide, std::string& out)
{
    // Most numbers of a document are written as the pretty text writes them, or nearly, and are copied.
    if (guide != nullptr && guide->is_number()) {
        std::string_view written = guide->number_text();
        if (std::size_t length = text::message_number_prefix(written, value); length > 0) {
            out.append(written.data(), length);
            return {};
        }
    }
    return write_pretty_number(value, out);
}

// Texts are appended as a start and a length: a pair of pointers takes the general replacing road of std::string.
void arena::doc::write_pretty_integer(std::int64_t value, std::string& out)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void arena::doc::write_pretty_integer(std::uint64_t value, std::string& out)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void arena::doc::write_pretty_string(std::string_view text, std::string& out)
{
    revision::write_string(text, out);
}

base::Result<std::string, std::string> arena::doc::pretty_text(const Arena& arena, const RawValue* raw)
{
    std::string out = reserved_text(raw);
    TRY(raw::pretty_value(arena, raw, 0, out));
    return out;
}

base::Result<void, std::string> arena::doc::write_pretty(
    const WriterValue& value, const RawValue* guide, std::size_t depth, std::string& out)
{
    struct Write {
        const RawValue* guide;
        std::size_t depth;
        std::string& out;

        PrettyResult operator()(WriterValue::Absent) const { return text("null"); }
        PrettyResult operator()(std::nullptr_t) const { return text("null"); }
        PrettyResult operator()(bool b) const { return text(b ? "true" : "false"); }
        PrettyResult operator()(std::int64_t n) const
        {
            write_pretty_integer(n, out);
            return {};
        }
        PrettyResult operator()(std::uint64_t n) const
        {
            write_pretty_integer(n, out);
            return {};
        }
        PrettyResult operator()(double n) const { return write_pretty_number(n, out); }
        PrettyResult operator()(const std::string& s) const
        {
            write_pretty_string(s, out);
            return {};
        }
        PrettyResult operator()(const WriterValue::Array& elements) const
        {
            return write_pretty_array(elements.size(), depth, out, [&](std::size_t i) {
                return write_pretty(elements[i], element_guide(guide, i), depth + 1, out);
            });
        }
        PrettyResult operator()(const WriterValue::Object& members) const
        {
            PrettyObject object(depth, out);
            // Typed fields first, in the writer's order.
            GuideMembers guides(guide);
            for (const WriterMember& member : members) {
                if (member.free || member.value.get_if<WriterValue::Absent>() != nullptr)
                    continue;
                object.start_member(member.name);
                TRY(write_pretty(member.value, guides.find(member.name), depth + 1, out));
            }
            // Then free JSON: as the document has it where there is a guide, else from the value. Most objects are
            // typed records without any, and the guide's members need not be looked through for them.
            bool any_free = std::any_of(
                members.begin(), members.end(), [](const WriterMember& member) { return member.free; });
            if (any_free && guide != nullptr && guide->is_object()) {
                for (const RawMember& member : guide->members()) {
                    if (free_member(members, member.name()) == nullptr)
                        continue;
                    object.start_member(member.name());
                    write_raw_pretty(member.value, depth + 1, out);
                }
            } else if (any_free) {
                for (const WriterMember& member : members) {
                    if (!member.free)
                        continue;
                    object.start_member(member.name);
                    TRY(write_pretty(member.value, nullptr, depth + 1, out));
                }
            }
            object.finish();
            return {};
        }

        PrettyResult text(std::string_view t) const
        {
            out += t;
            return {};
        }
    };
    return std::visit(Write { guide, depth, out }, value.data());
}

void arena::doc::write_raw_pretty(const RawValue& value, std::size_t depth, std::string& out)
{
    switch (value.kind()) {
    case base::json::RawKind::null:
        out += "null";
        return;
    case base::json::RawKind::boolean:
        out += value.boolean() ? "true" : "false";
        return;
    case base::json::RawKind::number:
        out += value.number_text();
        return;
    case base::json::RawKind::string:
        write_pretty_string(value.string(), out);
        return;
    case base::json::RawKind::array: {
        auto elements = value.elements();
        (void)write_pretty_array(elements.size(), depth, out, [&](std::size_t i) {
            write_raw_pretty(elements[i], depth + 1, out);
            return PrettyResult();
        });
        return;
    }
    case base::json::RawKind::object: {
        PrettyObject object(depth, out);
        for (const RawMember& member : value.members()) {
            object.start_member(member.name());
            write_raw_pretty(member.value, depth + 1, out);
        }
        object.finish();
        return;
    }
    }
}
