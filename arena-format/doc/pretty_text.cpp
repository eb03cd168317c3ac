#include "arena-format/doc/pretty_text.h"

#include "arena-format/revision/canonical.h"
#include "arena-format/text/message_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using arena::WriterMember;
using arena::WriterValue;
using base::json::RawMember;
using base::json::RawValue;

constexpr const char* not_finite = "a number that is not finite can't be stored";

void new_line(std::size_t depth, std::string& out)
{
    out.push_back('\n');
    out.append(depth * 2, ' ');
}

// Writes a container whose items `write_item(i)` appends, the layout shared by both writers.
template <typename WriteItem>
base::Result<void, std::string> write_container(
    char open, char close, std::size_t count, std::size_t depth, std::string& out, WriteItem&& write_item)
{
    out.push_back(open);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            out.push_back(',');
        new_line(depth + 1, out);
        TRY(write_item(i));
    }
    if (count > 0)
        new_line(depth, out);
    out.push_back(close);
    return {};
}

template <typename Integer> void append_integer(Integer n, std::string& out)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void write_name(std::string_view name, std::string& out)
{
    arena::revision::write_string(name, out);
    out += ": ";
}

// Finds members of a guide object by name, starting where the last one was found: the writer's order and the
// document's order are mostly the same, so most searches take one step.
class GuideMembers {
public:
    explicit GuideMembers(const RawValue* guide)
        : members_(guide != nullptr && guide->is_object() ? guide->members() : std::span<const RawMember>())
    {
    }

    const RawValue* find(std::string_view name)
    {
        for (std::size_t step = 0; step < members_.size(); ++step) {
            std::size_t at = (next_ + step) % members_.size();
            if (members_[at].name() == name) {
                // The first member of that name, as a guide lookup takes it.
                const RawValue* first = first_named(name, at);
                next_ = at + 1;
                return first;
            }
        }
        return nullptr;
    }

private:
    const RawValue* first_named(std::string_view name, std::size_t found) const
    {
        for (std::size_t i = 0; i < found; ++i) {
            if (members_[i].name() == name)
                return &members_[i].value;
        }
        return &members_[found].value;
    }

    std::span<const RawMember> members_;
    std::size_t next_ = 0;
};

const WriterMember* free_member(const WriterValue::Object& members, std::string_view name)
{
    for (const WriterMember& member : members) {
        if (member.free && member.name == name)
            return &member;
    }
    return nullptr;
}

} // namespace

base::Result<std::string, std::string> arena::doc::pretty_text(const WriterValue& value, const RawValue* raw)
{
    std::string out;
    // The text is about the size of the document it was read from, a little more where that was compact: one
    // reservation saves copying a text of megabytes each time it would grow.
    if (raw != nullptr && raw->end_offset() > raw->offset()) {
        std::size_t span = raw->end_offset() - raw->offset();
        out.reserve(span + span / 4 + 256);
    }
    TRY(write_pretty(value, raw, 0, out));
    return out;
}

base::Result<void, std::string> arena::doc::write_pretty(
    const WriterValue& value, const RawValue* guide, std::size_t depth, std::string& out)
{
    struct Write {
        const RawValue* guide;
        std::size_t depth;
        std::string& out;

        base::Result<void, std::string> operator()(WriterValue::Absent) const { return text("null"); }
        base::Result<void, std::string> operator()(std::nullptr_t) const { return text("null"); }
        base::Result<void, std::string> operator()(bool b) const { return text(b ? "true" : "false"); }
        base::Result<void, std::string> operator()(std::int64_t n) const
        {
            append_integer(n, out);
            return {};
        }
        base::Result<void, std::string> operator()(std::uint64_t n) const
        {
            append_integer(n, out);
            return {};
        }
        base::Result<void, std::string> operator()(double n) const
        {
            if (!std::isfinite(n))
                return base::unexpected(std::string(not_finite));
            text::append_message_number(n, out);
            return {};
        }
        base::Result<void, std::string> operator()(const std::string& s) const
        {
            revision::write_string(s, out);
            return {};
        }
        base::Result<void, std::string> operator()(const WriterValue::Array& elements) const
        {
            std::span<const RawValue> guides
                = guide != nullptr && guide->is_array() ? guide->elements() : std::span<const RawValue>();
            return write_container('[', ']', elements.size(), depth, out, [&](std::size_t i) {
                return write_pretty(elements[i], i < guides.size() ? &guides[i] : nullptr, depth + 1, out);
            });
        }
        base::Result<void, std::string> operator()(const WriterValue::Object& members) const
        {
            bool guided = guide != nullptr && guide->is_object();
            std::size_t written = 0;
            auto next_member = [&](std::string_view name) {
                out.push_back(written++ == 0 ? '{' : ',');
                new_line(depth + 1, out);
                write_name(name, out);
            };
            // Typed fields first, in the writer's order.
            GuideMembers guides(guide);
            for (const WriterMember& member : members) {
                if (member.free || member.value.get_if<WriterValue::Absent>() != nullptr)
                    continue;
                next_member(member.name);
                TRY(write_pretty(member.value, guides.find(member.name), depth + 1, out));
            }
            // Then free JSON: as the document has it where there is a guide, else from the value. Most objects are
            // typed records without any, and the guide's members need not be looked through for them.
            bool any_free = std::any_of(
                members.begin(), members.end(), [](const WriterMember& member) { return member.free; });
            if (any_free && guided) {
                for (const RawMember& member : guide->members()) {
                    if (free_member(members, member.name()) == nullptr)
                        continue;
                    next_member(member.name());
                    write_raw_pretty(member.value, depth + 1, out);
                }
            } else if (any_free) {
                for (const WriterMember& member : members) {
                    if (!member.free)
                        continue;
                    next_member(member.name);
                    TRY(write_pretty(member.value, nullptr, depth + 1, out));
                }
            }
            if (written == 0) {
                out += "{}";
            } else {
                new_line(depth, out);
                out.push_back('}');
            }
            return {};
        }

        base::Result<void, std::string> text(std::string_view t) const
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
        revision::write_string(value.string(), out);
        return;
    case base::json::RawKind::array: {
        auto elements = value.elements();
        (void)write_container('[', ']', elements.size(), depth, out, [&](std::size_t i) {
            write_raw_pretty(elements[i], depth + 1, out);
            return base::Result<void, std::string>();
        });
        return;
    }
    case base::json::RawKind::object: {
        auto members = value.members();
        (void)write_container('{', '}', members.size(), depth, out, [&](std::size_t i) {
            write_name(members[i].name(), out);
            write_raw_pretty(members[i].value, depth + 1, out);
            return base::Result<void, std::string>();
        });
        return;
    }
    }
}
