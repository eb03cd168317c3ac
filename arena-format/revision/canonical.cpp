#include "arena-format/revision/canonical.h"

#include "arena-format/text/code_points.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

void append_unit_escape(char16_t unit, std::string& out)
{
    out += "\\u";
    out.push_back(hex_digits[(unit >> 12) & 0xF]);
    out.push_back(hex_digits[(unit >> 8) & 0xF]);
    out.push_back(hex_digits[(unit >> 4) & 0xF]);
    out.push_back(hex_digits[unit & 0xF]);
}

// The UTF-16 code units of a text, one at a time.
class Utf16Units {
public:
    explicit Utf16Units(std::string_view text)
        : text_(text)
    {
    }

    bool done() const { return pending_ == 0 && offset_ >= text_.size(); }

    char16_t next()
    {
        if (pending_ != 0) {
            char16_t unit = pending_;
            pending_ = 0;
            return unit;
        }
        arena::text::CodePoint point = arena::text::code_point_at(text_, offset_);
        offset_ += point.length;
        if (point.value <= 0xFFFF)
            return static_cast<char16_t>(point.value);
        char32_t rest = point.value - 0x10000;
        pending_ = static_cast<char16_t>(0xDC00 + (rest & 0x3FF));
        return static_cast<char16_t>(0xD800 + (rest >> 10));
    }

private:
    std::string_view text_;
    std::size_t offset_ = 0;
    char16_t pending_ = 0;
};

bool is_left_out(std::string_view name)
{
    return name == "Name" || name == "Color" || name == "Colour";
}

bool is_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Most numbers of a document have a few decimals (positions, angles, times). When v times 10^k is a whole number n
// below 10^15 for some k of 1 to 6, and n / 10^k reads back as v, the decimal n·10^-k has at most 15 significant
// digits; no other decimal of at most 15 digits reads as the same double, so it is the shortest round-trip text and
// is written as it stands, without the general digit search. Values below 10^-4 are left to the general form, whose
// layout changes there.
bool append_few_decimals(double value, std::string& out)
{
    static constexpr double powers[] = { 1e1, 1e2, 1e3, 1e4, 1e5, 1e6 };
    double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4))
        return false;
    for (int k = 1; k <= 6; ++k) {
        double power = powers[k - 1];
        double scaled = magnitude * power;
        if (!(scaled < 1e15))
            return false;
        if (std::trunc(scaled) != scaled || scaled / power != magnitude)
            continue;
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(scaled)).ptr;
        // Trailing zeros belong to a smaller k; a product that rounded onto one is simply shortened.
        int fraction = k;
        while (fraction > 0 && end[-1] == '0') {
            --end;
            --fraction;
        }
        int count = static_cast<int>(end - digits);
        if (value < 0)
            out.push_back('-');
        if (count <= fraction) {
            out += "0.";
            out.append(static_cast<std::size_t>(fraction - count), '0');
            out.append(digits, static_cast<std::size_t>(end - digits));
        } else {
            out.append(digits, static_cast<std::size_t>(end - fraction - digits));
            if (fraction > 0) {
                out.push_back('.');
                out.append(end - fraction, static_cast<std::size_t>(fraction));
            }
        }
        return true;
    }
    return false;
}

} // namespace

std::strong_ordering arena::revision::utf16_order(std::string_view a, std::string_view b)
{
    // The texts are the same up to their first differing byte. Where both bytes there are ASCII, each is a code
    // point of its own in either text (an ASCII byte never continues a longer character, so what comes before it is
    // read alike in both) and decides. Member names sorted for the canonical text nearly always part that way.
    std::size_t common = std::min(a.size(), b.size());
    std::size_t at = 0;
    while (at < common && a[at] == b[at])
        ++at;
    if (at < common) {
        auto x = static_cast<unsigned char>(a[at]);
        auto y = static_cast<unsigned char>(b[at]);
        if (x < 0x80 && y < 0x80)
            return x <=> y;
    }
    // For ASCII the code units are the bytes.
    if (is_ascii(a) && is_ascii(b))
        return a.compare(b) <=> 0;
    Utf16Units left(a);
    Utf16Units right(b);
    while (!left.done() && !right.done()) {
        char16_t x = left.next();
        char16_t y = right.next();
        if (x != y)
            return x <=> y;
    }
    return !left.done() ? std::strong_ordering::greater
        : !right.done() ? std::strong_ordering::less
                        : std::strong_ordering::equal;
}

void arena::revision::write_string(std::string_view text, std::string& out)
{
    // Short plain strings (names, ids, kinds) go out with their quotes as one copy.
    char quoted[66];
    if (text.size() + 2 <= sizeof quoted && is_plain_text(text)) {
        quoted[0] = '"';
        std::copy(text.begin(), text.end(), quoted + 1);
        quoted[text.size() + 1] = '"';
        out.append(quoted, text.size() + 2);
        return;
    }
    out.push_back('"');
    // Runs of characters written as they are go out whole.
    std::size_t plain = 0;
    while (plain < text.size() && is_plain(text[plain]))
        ++plain;
    out.append(text.substr(0, plain));
    if (plain == text.size()) {
        out.push_back('"');
        return;
    }
    text::for_each_code_point(text.substr(plain), [&](char32_t c) {
        switch (c) {
        case U'\b':
            out += "\\b";
            return;
        case U'\t':
            out += "\\t";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\f':
            out += "\\f";
            return;
        case U'\r':
            out += "\\r";
            return;
        case U'\\':
            out += "\\\\";
            return;
        case U'"':
        case U'&':
        case U'\'':
        case U'+':
        case U'<':
        case U'>':
        case U'`':
            append_unit_escape(static_cast<char16_t>(c), out);
            return;
        default:
            break;
        }
        if (c >= 0x20 && c <= 0x7E) {
            out.push_back(static_cast<char>(c));
        } else if (c <= 0xFFFF) {
            append_unit_escape(static_cast<char16_t>(c), out);
        } else {
            char32_t rest = c - 0x10000;
            append_unit_escape(static_cast<char16_t>(0xD800 + (rest >> 10)), out);
            append_unit_escape(static_cast<char16_t>(0xDC00 + (rest & 0x3FF)), out);
        }
    });
    out.push_back('"');
}

std::string arena::revision::number_text(double value)
{
    std::string out;
    append_number_text(value, out);
    return out;
}

void arena::revision::append_number_text(double value, std::string& out)
{
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (value == 0) {
        out.push_back('0');
        return;
    }
    // A whole number that a double holds exactly is its decimal digits, written at once.
    char buffer[48];
    if (std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value) {
        auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        // A start and a length: a pair of pointers takes the general replacing road of std::string.
        out.append(buffer, static_cast<std::size_t>(written.ptr - buffer));
        return;
    }
    if (append_few_decimals(value, out))
        return;
    // The shortest round-trip digits in scientific form, "d.ddde+XX", laid out below without a temporary text:
    // this runs for every number of every document read.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific).ptr;
    std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t e_at = scientific.find('e');
    char digits[24];
    int count = 0;
    for (char c : scientific.substr(0, e_at)) {
        if (c != '.')
            digits[count++] = c;
    }
    int exponent = 0;
    std::string_view exponent_text = scientific.substr(e_at + 1);
    bool negative_exponent = exponent_text.front() == '-';
    for (char c : exponent_text.substr(1))
        exponent = exponent * 10 + (c - '0');
    if (negative_exponent)
        exponent = -exponent;
    std::string_view all(digits, static_cast<std::size_t>(count));

    if (value < 0)
        out.push_back('-');
    if (exponent >= -4 && exponent <= 16) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += all;
        } else if (exponent < count - 1) {
            out += all.substr(0, static_cast<std::size_t>(exponent + 1));
            out.push_back('.');
            out += all.substr(static_cast<std::size_t>(exponent + 1));
        } else {
            out += all;
            out.append(static_cast<std::size_t>(exponent - count + 1), '0');
        }
        return;
    }
    out.push_back(digits[0]);
    if (count >= 2) {
        out.push_back('.');
        out += all.substr(1);
    }
    out.push_back('E');
    out.push_back(exponent >= 0 ? '+' : '-');
    int magnitude = std::abs(exponent);
    if (magnitude < 10)
        out.push_back('0');
    auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    out.append(buffer, static_cast<std::size_t>(written.ptr - buffer));
}

namespace {

// The text handed over so far is let go each time it passes this, between the elements of a list.
constexpr std::size_t spill_bytes = std::size_t{1} << 20;

void write_value(const arena::WriterValue& value, std::string& out, const arena::revision::CanonicalSpill* spill)
{
    using namespace arena;
    using namespace arena::revision;
    struct Write {
        std::string& out;
        const CanonicalSpill* spill;
        void operator()(WriterValue::Absent) const { out += "null"; }
        void operator()(std::nullptr_t) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(std::uint64_t n) const { append_number_text(static_cast<double>(n), out); }
        void operator()(std::int64_t n) const { append_number_text(static_cast<double>(n), out); }
        void operator()(double n) const
        {
            if (std::isfinite(n))
                append_number_text(n, out);
            else
                out += "null";
        }
        void operator()(const std::string& s) const { write_string(s, out); }
        void operator()(const WriterValue::Array& elements) const
        {
            out.push_back('[');
            for (std::size_t i = 0; i < elements.size(); ++i) {
                if (i > 0)
                    out.push_back(',');
                write_value(elements[i], out, spill);
                if (spill && out.size() >= spill_bytes)
                    (*spill)(out);
            }
            out.push_back(']');
        }
        void operator()(const WriterValue::Object& members) const
        {
            // Most objects are small: their members are sorted on the stack, without an allocation each.
            constexpr std::size_t small = 32;
            std::array<const WriterMember*, small> local;
            std::vector<const WriterMember*> large;
            const WriterMember** written = local.data();
            if (members.size() > small) {
                large.resize(members.size());
                written = large.data();
            }
            std::size_t count = 0;
            for (const WriterMember& member : members) {
                if (!is_left_out(member.name) && member.value.get_if<WriterValue::Absent>() == nullptr)
                    written[count++] = &member;
            }
            std::sort(written, written + count,
                [](const auto* a, const auto* b) { return utf16_order(a->name, b->name) < 0; });
            out.push_back('{');
            for (std::size_t i = 0; i < count; ++i) {
                if (i > 0)
                    out.push_back(',');
                write_string(written[i]->name, out);
                out.push_back(':');
                write_value(written[i]->value, out, spill);
            }
            out.push_back('}');
        }
    };
    std::visit(Write { out, spill }, value.data());
}

} // namespace

void arena::revision::write_canonical(const WriterValue& value, std::string& out) { write_value(value, out, nullptr); }

void arena::revision::write_canonical(const WriterValue& value, std::string& out, const CanonicalSpill& spill)
{
    write_value(value, out, &spill);
}

void arena::revision::write_canonical(const base::json::Value& value, std::string& out)
{
    write_canonical(from_json(value), out);
}
