#include "arena-format/doc/pretty_text.h"

#include "arena-format/revision/canonical.h"
#include "arena-format/text/message_number.h"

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

void write_name(std::string_view name, std::string& out)
{
    arena::revision::write_string(name, out);
    out += ": ";
}

const RawValue* guide_member(const RawValue* guide, std::string_view name)
{
    return guide != nullptr && guide->is_object() ? guide->find(name) : nullptr;
}

const WriterMember* free_member(const WriterValue::Object& members, std::string_view name)
{
    for (const WriterMember& member : members) {
        if (member.free && member.name == name)
            return &member;
    }
    return nullptr;
}

// The members that are written, in their order: a typed field with its guide, or a free member copied from the
// guide (raw set) or written from the value (raw null, member set).
struct Written {
    std::string_view name;
    const WriterValue* value = nullptr;
    const RawValue* guide = nullptr;
    const RawValue* raw = nullptr;
};

std::vector<Written> written_members(const WriterValue::Object& members, const RawValue* guide)
{
    std::vector<Written> written;
    for (const WriterMember& member : members) {
        if (!member.free && member.value.get_if<WriterValue::Absent>() == nullptr)
            written.push_back({ member.name, &member.value, guide_member(guide, member.name), nullptr });
    }
    if (guide != nullptr && guide->is_object()) {
        for (const RawMember& member : guide->members()) {
            if (free_member(members, member.name()) != nullptr)
                written.push_back({ member.name(), nullptr, nullptr, &member.value });
        }
    } else {
        for (const WriterMember& member : members) {
            if (member.free)
                written.push_back({ member.name, &member.value, nullptr, nullptr });
        }
    }
    return written;
}

} // namespace

base::Result<std::string, std::string> arena::doc::pretty_text(const WriterValue& value, const RawValue* raw)
{
    std::string out;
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
        base::Result<void, std::string> operator()(std::int64_t n) const { return text(std::to_string(n)); }
        base::Result<void, std::string> operator()(std::uint64_t n) const { return text(std::to_string(n)); }
        base::Result<void, std::string> operator()(double n) const
        {
            if (!std::isfinite(n))
                return base::unexpected(std::string(not_finite));
            return text(text::message_number(n));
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
            std::vector<Written> written = written_members(members, guide);
            return write_container('{', '}', written.size(), depth, out, [&](std::size_t i) {
                const Written& member = written[i];
                write_name(member.name, out);
                if (member.raw != nullptr) {
                    write_raw_pretty(*member.raw, depth + 1, out);
                    return base::Result<void, std::string>();
                }
                return write_pretty(*member.value, member.guide, depth + 1, out);
            });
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
