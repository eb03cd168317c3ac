// Feeds any bytes to the strict reader under both nesting and duplicate rules. Every error must carry a message
// and a place; every accepted text must write back (compact and pretty) to a text that reads as the same tree, and
// its general JSON value must survive a write and a read. The readers run over every value of the tree.
#include "base/json/enum_reader.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/json/value.h"
#include "base/json/writer.h"
#include "test-support/fuzz_heap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace json = base::json;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "json_fuzz: %s\n", what);
        std::abort();
    }
}

struct Probe {
    std::string name;
    std::optional<std::uint32_t> count;
    std::int64_t offset = 0;
    json::Object rest;
};

constexpr json::EnumVariant colours[] = { { "red" }, { "green", true }, { "blue" } };

constexpr json::Record probe_record { "Probe",
    {
        json::required<&Probe::name, json::read_text>("name"),
        json::optional<&Probe::count, json::read_int<std::uint32_t>>("count"),
        json::defaulted<&Probe::offset, json::read_int<std::int64_t>>("offset"),
        json::rest<&Probe::rest, json::keep_json_member>(),
    },
    { .array_form = json::ArrayForm::accepted } };

// Same kinds, same number texts, same strings, same elements and members in the same order; positions are not
// compared.
bool same_tree(const json::RawValue& a, const json::RawValue& b)
{
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case json::RawKind::null:
        return true;
    case json::RawKind::boolean:
        return a.boolean() == b.boolean();
    case json::RawKind::number:
        return a.number_text() == b.number_text();
    case json::RawKind::string:
        return a.string() == b.string();
    case json::RawKind::array:
        return std::ranges::equal(a.elements(), b.elements(), same_tree);
    case json::RawKind::object:
        return std::ranges::equal(a.members(), b.members(), [](const json::RawMember& x, const json::RawMember& y) {
            return x.name() == y.name() && same_tree(x.value, y.value);
        });
    }
    return false;
}

// Runs the readers over a value and its children; only crashes and sanitizer reports matter here.
void read_everything(const json::RawValue& value)
{
    (void)json::found_value(value);
    (void)json::found_value_as_float(value);
    (void)json::read_number(value);
    (void)json::read_u64(value);
    (void)json::read_integer<std::int8_t>(value);
    (void)json::read_integer<std::uint32_t>(value, json::MinusZero::is_zero);
    (void)json::read_text(value);
    (void)json::read_number_array<3>(value);
    (void)json::visit_enum_value(value, colours, 2);
    auto probe = probe_record.read(value);
    if (!probe)
        check(!probe.error().to_string().empty(), "a reading error without text");
    if (value.is_array()) {
        for (const json::RawValue& element : value.elements())
            read_everything(element);
    } else if (value.is_object()) {
        for (const json::RawMember& member : value.members())
            read_everything(member.value);
    }
}

void round_trip(const json::RawDocument& document, json::ParseOptions options)
{
    for (json::Layout layout : { json::Layout::compact, json::Layout::pretty }) {
        auto written = json::to_text(document.root(), { .layout = layout });
        check(written.has_value(), "an accepted tree does not write");
        auto again = json::parse(*written, options);
        check(again.has_value(), "a written tree does not read back");
        check(same_tree(again->root(), document.root()), "a written tree reads back differently");
    }
    auto value = json::read_json_value(document.root());
    check(value.has_value(), "an accepted tree has no JSON value");
    auto written = json::to_text(*value);
    check(written.has_value(), "a JSON value does not write");
    auto again = json::parse(*written, options);
    check(again.has_value(), "a written JSON value does not read back");
    check(json::read_json_value(again->root()).value() == *value, "a JSON value reads back differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const json::ParseOptions rules[] = {
        { .max_depth = 64, .duplicates = json::DuplicateNames::refuse },
        { .max_depth = 127, .duplicates = json::DuplicateNames::allow },
    };
    for (json::ParseOptions options : rules) {
        auto document = fuzz_heap::read_within("the JSON reader", size, json::parse_heap_ratio, json::parse_heap_floor,
                                               [&] { return json::parse(text, options); });
        if (!document) {
            check(!document.error().message.empty(), "an error without a message");
            check(document.error().position.has_value() || text.find_first_not_of(" \t\r\n") == std::string_view::npos,
                "an error without a place");
            continue;
        }
        round_trip(*document, options);
        read_everything(document->root());
    }
    return 0;
}
