/*
 * Turns a JSON text into a tree of RawValue nodes in an arena, in one pass from left to right and
 * without recursion. Parser::run keeps the open containers in frames_, while their finished
 * children wait on two shared stacks, values_ and members_. When a container closes, its children
 * are the top of one stack and move into the arena as one run, so inner containers are stored
 * before those around them. The first fault ends the parse: the method that meets it records
 * message and offset and returns false, its callers pass that on, and parse() builds the
 * ParseError.
 */
#include "base/json/parse.h"

#include "base/json/utf8_sequence.h"

#include <array>
#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using base::json::ParseError;
using base::json::ParseOptions;
using base::json::RawDocument;
using base::json::RawMember;
using base::json::RawValue;

// While an object holds fewer members than this, a new name is compared with each earlier one; from then on a hash
// set of the names is kept for that object.
constexpr std::size_t linear_name_check = 16;

// Bits, not exclusive kinds: ' ' is space, number_end and plain at once, ',' is number_end and
// plain, '\n' is space and number_end only.
enum CharClass : std::uint8_t {
    other = 0,
    space = 1, // the four white-space bytes
    number_end = 2, // a byte that may follow a number: white space, ',', ']', '}'
    plain = 4, // a byte that stands for itself inside a string
};

// Control bytes and bytes from 0x80 up keep no plain bit, so a string scan stops at them.
constexpr std::array<std::uint8_t, 256> make_classes()
{
    std::array<std::uint8_t, 256> classes {};
    for (int c = 0x20; c < 0x80; ++c)
        classes[c] = plain;
    // Must follow the loop above, which has just marked both bytes as plain.
    classes['"'] = other;
    classes['\\'] = other;
    // OR keeps the plain bit of ' '. Tab, line feed and carriage return have none, so they
    // separate tokens but are refused inside a string.
    for (unsigned char c : { ' ', '\t', '\n', '\r' })
        classes[c] |= space | number_end;
    for (unsigned char c : { ',', ']', '}' })
        classes[c] |= number_end;
    return classes;
}

constexpr std::array<std::uint8_t, 256> classes = make_classes();

bool has_class(char c, CharClass wanted)
{
    // Without the cast a byte such as 0xC3 would be a negative index where char is signed.
    return (classes[static_cast<unsigned char>(c)] & wanted) != 0;
}

bool is_digit(char c)
{
    // One comparison covers both ends: '/' is one below '0', and -1 wraps to 255.
    return static_cast<unsigned char>(c - '0') < 10;
}

int hex_value(char c)
{
    if (is_digit(c))
        return c - '0';
    // Setting bit 0x20 folds capitals onto small letters: 'C' (0x43) becomes 'c' (0x63) and gives
    // 12.
    unsigned char lower = static_cast<unsigned char>(c) | 0x20;
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

// The first byte at or after `p` that does not stand for itself in a string ('"', '\\', a control byte, a byte of a
// non-ASCII character), or `end`. Eight bytes at a time: strings are most of a typical document.
const char* scan_plain(const char* p, const char* end)
{
    // The lowest mark is the first byte in memory only on a little-endian machine; elsewhere the
    // byte loop below does all the work.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        while (end - p >= 8) {
            std::uint64_t x;
            std::memcpy(&x, p, 8);
            // XOR makes a matching byte zero, and (b - 1) & ~b has its high bit set for a zero
            // byte. In the same way (x - 0x20) & ~x marks control bytes, and x itself marks
            // non-ASCII ones.
            std::uint64_t quote = x ^ (ones * '"');
            std::uint64_t backslash = x ^ (ones * '\\');
            // Borrows may mark bytes above the first special one, never below it: only the lowest mark is used.
            std::uint64_t marks
                = (((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | ((x - ones * 0x20) & ~x) | x)
                & highs;
            // A mark is the top bit of its byte: byte 2 gives bit 23, and 23 >> 3 is 2.
            if (marks != 0)
                return p + (std::countr_zero(marks) >> 3);
            p += 8;
        }
    }
    while (p != end && has_class(*p, plain))
        ++p;
    return p;
}

// Serves a single run(): position, stacks and counters are not reset. The text and the arena must
// outlive it.
class Parser {
public:
    Parser(std::string_view text, ParseOptions options, base::json::detail::Arena& arena)
        : begin_(text.data())
        , p_(text.data())
        , end_(text.data() + text.size())
        , options_(options)
        , arena_(arena)
    {
    }

    // Parses the whole text into `root`; false with the error held when it does not read.
    bool run(RawValue& root);
    // Whether a number read so far has an exponent or is RawDocument::short_number characters long or longer.
    bool long_number() const { return long_number_; }

    // Meaningful only after run() has returned false. Line and column are worked out here from the
    // offset, so a text that reads well never pays for them.
    ParseError error() const
    {
        if (!error_has_position_)
            return { message_, std::nullopt };
        return { message_,
            base::json::text_position({ begin_, static_cast<std::size_t>(end_ - begin_) }, error_offset_) };
    }

private:
    // An open container. Its children run from `first` to the top of its stack whenever it is the
    // innermost one. `first` is an index because the vectors may reallocate as they grow.
    struct Frame {
        bool object = false;
        std::uint32_t first = 0; // first index in values_ or members_
        // Offset of the opening bracket, kept until the closing one is met.
        std::uint32_t begin = 0;
        // The name of the member whose value is being read.
        std::string_view name;
        std::uint32_t name_offset = 0;
        // Null until is_duplicate needs it. The views point at names in the arena, so they hold
        // while the stacks move.
        std::unique_ptr<std::unordered_set<std::string_view>> names;
    };

    // The cast loses nothing, because parse() refuses texts whose offsets would not fit in 32
    // bits.
    std::uint32_t at(const char* p) const { return static_cast<std::uint32_t>(p - begin_); }
    bool fail(std::string message, const char* at)
    {
        message_ = std::move(message);
        error_offset_ = static_cast<std::size_t>(at - begin_);
        return false;
    }
    void skip_space()
    {
        while (p_ != end_ && has_class(*p_, space))
            ++p_;
    }

    void open_container(bool object, std::uint32_t first, std::uint32_t begin)
    {
        // May reallocate frames_, so no reference to another frame may be held across this call;
        // run() fetches frames_.back() afresh.
        Frame& frame = frames_.emplace_back();
        frame.object = object;
        frame.first = first;
        frame.begin = begin;
    }
    // The parse methods move p_ past what they read when they succeed; on failure its place no
    // longer matters, since the parse ends.
    bool parse_scalar(RawValue& value);
    bool parse_number(RawValue& value);
    bool parse_literal(std::string_view word, RawValue literal, RawValue& value);
    bool parse_string(std::string_view& text);
    bool parse_escaped_string(const char* start, std::string_view& text);
    bool parse_hex4(std::uint32_t& unit);
    bool parse_unicode_escape();
    bool parse_member_name(Frame& frame);
    bool is_duplicate(Frame& frame, std::string_view name);
    template <typename T> std::span<const T> move_to_arena(std::vector<T>& stack, std::size_t first);
    RawValue close_array(const Frame& frame);
    RawValue close_object(const Frame& frame);

    const char* begin_;
    const char* p_;
    const char* end_;
    ParseOptions options_;
    base::json::detail::Arena& arena_;
    std::vector<RawValue> values_;
    std::vector<RawMember> members_;
    std::vector<Frame> frames_;
    // The decoded text of the last string with escapes.
    std::string scratch_;
    std::string message_;
    std::size_t error_offset_ = 0;
    // False only for a text that is empty or all white space.
    bool error_has_position_ = true;
    bool long_number_ = false;
    // Counts scalars and containers alike, but not member names.
    std::size_t values_read_ = 0;
};

// The outer loop starts values, the inner loop finishes them. In [1,[2]] the outer frame has first
// 0 and 1 goes on values_; the inner frame has first 1 and 2 goes above it. The inner ']' moves 2
// into the arena and pushes the finished array in its place; the outer ']' then takes two values,
// and with no frame left the result is the root.
bool Parser::run(RawValue& root)
{
    skip_space();
    if (p_ == end_) {
        message_ = "the text is empty: a JSON value is expected";
        error_has_position_ = false;
        return false;
    }
    RawValue value;
    for (;;) {
        // A value starts at p_, white space skipped.
        if (p_ == end_)
            return fail("the text ends where a value is expected", p_);
        // Counted before the value is read, and a container counts too: with a limit of 3, [1,2,3]
        // fails at the 3.
        if (++values_read_ > options_.max_values)
            return fail(fmt::format("more than {} values", options_.max_values), p_);
        if (*p_ == '[' || *p_ == '{') {
            // The container about to open is counted, even an empty one that never gets a frame: a
            // limit of 1 admits [1] and refuses [[]].
            if (frames_.size() + 1 > options_.max_depth)
                return fail(fmt::format("more than {} levels deep", options_.max_depth), p_);
            bool object = *p_ == '{';
            const char* open = p_++;
            skip_space();
            if (!object) {
                // A ']' is accepted without a value only here, directly after '['. After a comma
                // the outer loop expects a value, so [1,] fails.
                if (p_ != end_ && *p_ == ']') {
                    ++p_;
                    value = RawValue::make_array({}, at(open), at(p_));
                } else {
                    open_container(false, static_cast<std::uint32_t>(values_.size()), at(open));
                    continue;
                }
            } else {
                if (p_ == end_)
                    return fail("the text ends inside an object", p_);
                if (*p_ == '}') {
                    ++p_;
                    value = RawValue::make_object({}, at(open), at(p_));
                } else {
                    open_container(true, static_cast<std::uint32_t>(members_.size()), at(open));
                    if (!parse_member_name(frames_.back()))
                        return false;
                    continue;
                }
            }
        } else if (!parse_scalar(value)) {
            return false;
        }
        // A value is complete: hand it to its container, closing every container that ends here.
        for (;;) {
            if (frames_.empty()) {
                root = value;
                skip_space();
                if (p_ != end_)
                    return fail("text after the JSON value", p_);
                return true;
            }
            Frame& frame = frames_.back();
            // The name is still the one read before this value: nested objects write to their own
            // frames.
            if (frame.object)
                members_.emplace_back(frame.name, frame.name_offset, value);
            else
                values_.push_back(value);
            skip_space();
            if (p_ == end_)
                return fail(frame.object ? "the text ends inside an object" : "the text ends inside a list", p_);
            if (*p_ == ',') {
                ++p_;
                skip_space();
                // A name is required after the comma, so {"a":1,} fails at the '}'.
                if (frame.object && !parse_member_name(frame))
                    return false;
                break;
            }
            if (*p_ == (frame.object ? '}' : ']')) {
                ++p_;
                // The container is built before pop_back, which destroys the frame that `frame`
                // refers to. The inner loop then hands the result to the parent.
                value = frame.object ? close_object(frame) : close_array(frame);
                frames_.pop_back();
                continue;
            }
            return fail(frame.object ? "a ',' or '}' is expected" : "a ',' or ']' is expected", p_);
        }
    }
}

// Needs p_ before end_, which run() has checked.
bool Parser::parse_scalar(RawValue& value)
{
    switch (*p_) {
    case '"': {
        const char* open = p_;
        std::string_view text;
        if (!parse_string(text))
            return false;
        // The text may lie in scratch_, which a later string overwrites, hence the copy. The
        // offsets take in both quotes.
        value = RawValue::make_string(arena_.copy(text), at(open), at(p_));
        return true;
    }
    case 't':
        // The literal is made before the word is checked and is dropped when the check fails.
        return parse_literal("true", RawValue::make_boolean(true, at(p_), at(p_) + 4), value);
    case 'f':
        return parse_literal("false", RawValue::make_boolean(false, at(p_), at(p_) + 5), value);
    case 'n':
        return parse_literal("null", RawValue::make_null(at(p_), at(p_) + 4), value);
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        return parse_number(value);
    default:
        return fail("not the start of a JSON value", p_);
    }
}

// The byte after a literal is left to the enclosing context: "truex" fails as text after the value.
bool Parser::parse_literal(std::string_view word, RawValue literal, RawValue& value)
{
    // The length is compared first so that memcmp does not read past a text ending in "tr".
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
        return fail("not the start of a JSON value", p_);
    p_ += word.size();
    value = literal;
    return true;
}

// Checks the grammar only and keeps the characters as written. No value is computed, so 1e999
// passes here.
bool Parser::parse_number(RawValue& value)
{
    const char* start = p_;
    if (*p_ == '-') {
        ++p_;
        if (p_ == end_ || !is_digit(*p_))
            return fail("a number needs a digit", p_);
    }
    // A zero must be the whole integer part: 0, -0 and 0.5 pass, 01 does not.
    if (*p_ == '0') {
        ++p_;
        if (p_ != end_ && is_digit(*p_))
            return fail("a number with a leading zero", p_);
    } else {
        while (p_ != end_ && is_digit(*p_))
            ++p_;
    }
    if (p_ != end_ && *p_ == '.') {
        ++p_;
        if (p_ == end_ || !is_digit(*p_))
            return fail("a number needs a digit after its point", p_);
        while (p_ != end_ && is_digit(*p_))
            ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
            ++p_;
        if (p_ == end_ || !is_digit(*p_))
            return fail("a number needs a digit in its exponent", p_);
        while (p_ != end_ && is_digit(*p_))
            ++p_;
        long_number_ = true;
    }
    // The end of the text is a valid end too; 1x and 1.2.3 are refused here.
    if (p_ != end_ && !has_class(*p_, number_end))
        return fail("a number ends badly", p_);
    if (static_cast<std::size_t>(p_ - start) >= RawDocument::short_number)
        long_number_ = true;
    value = RawValue::make_number(arena_.copy({ start, static_cast<std::size_t>(p_ - start) }), at(start), at(p_));
    return true;
}

// Starts on the opening quote. Without escapes the result is a view of the input, otherwise of
// scratch_; callers copy it into the arena before reading another string.
bool Parser::parse_string(std::string_view& text)
{
    const char* start = ++p_;
    for (;;) {
        p_ = scan_plain(p_, end_);
        if (p_ == end_)
            return fail("the text ends inside a string", p_);
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            text = { start, static_cast<std::size_t>(p_ - start) };
            ++p_;
            return true;
        }
        if (c >= 0x80) {
            std::size_t length = base::json::detail::utf8_sequence_length(p_, end_);
            if (length == 0)
                return fail("invalid UTF-8 inside a string", p_);
            p_ += length;
            continue;
        }
        if (c < 0x20)
            return fail("a control character inside a string (write it as an escape)", p_);
        // Only a backslash is left at this point.
        return parse_escaped_string(start, text);
    }
}

// The rest of a string from its first backslash on, decoded into the scratch text.
bool Parser::parse_escaped_string(const char* start, std::string_view& text)
{
    // p_ is on the first backslash; what precedes it has been checked and is taken over as it is.
    scratch_.assign(start, p_);
    for (;;) {
        const char* run = p_;
        p_ = scan_plain(p_, end_);
        scratch_.append(run, p_);
        if (p_ == end_)
            return fail("the text ends inside a string", p_);
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            break;
        }
        if (c >= 0x80) {
            std::size_t length = base::json::detail::utf8_sequence_length(p_, end_);
            if (length == 0)
                return fail("invalid UTF-8 inside a string", p_);
            scratch_.append(p_, length);
            p_ += length;
            continue;
        }
        if (c < 0x20)
            return fail("a control character inside a string (write it as an escape)", p_);
        // A backslash.
        if (++p_ == end_)
            return fail("the text ends inside a string", p_);
        char escaped = *p_;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            break;
        case 'b':
            escaped = '\b';
            break;
        case 'f':
            escaped = '\f';
            break;
        case 'n':
            escaped = '\n';
            break;
        case 'r':
            escaped = '\r';
            break;
        case 't':
            escaped = '\t';
            break;
        case 'u':
            ++p_;
            if (!parse_unicode_escape())
                return false;
            // The escape is already appended and p_ is past it, so the shared append below must be
            // skipped.
            continue;
        default:
            return fail("an escape JSON doesn't have", p_);
        }
        scratch_ += escaped;
        ++p_;
    }
    text = scratch_;
    return true;
}

// The four digits of a \u escape at the position (and those of the low half of a surrogate pair), appended as
// UTF-8 to the scratch text.
bool Parser::parse_unicode_escape()
{
    std::uint32_t unit = 0;
    if (!parse_hex4(unit))
        return false;
    std::uint32_t code_point = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
            return fail("a string with half a surrogate pair", p_);
        p_ += 2;
        std::uint32_t low = 0;
        if (!parse_hex4(low))
            return false;
        if (low < 0xDC00 || low > 0xDFFF)
            return fail("a string with half a surrogate pair", p_);
        code_point = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        return fail("a string with half a surrogate pair", p_);
    }
    char bytes[4];
    scratch_.append(bytes, base::json::detail::encode_utf8(bytes, code_point));
    return true;
}

bool Parser::parse_hex4(std::uint32_t& unit)
{
    unit = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
        // The end of the text counts as a bad digit, so both cases fail in the same way, at the
        // place of the missing digit.
        int digit = p_ == end_ ? -1 : hex_value(*p_);
        if (digit < 0)
            return fail("a \\u escape needs four hexadecimal digits", p_);
        unit = unit * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// At the start of a member (white space skipped): its name, the colon and the white space before its value.
bool Parser::parse_member_name(Frame& frame)
{
    if (p_ == end_)
        return fail("the text ends inside an object", p_);
    if (*p_ != '"')
        return fail("a member name in double quotes is expected", p_);
    const char* quote = p_;
    std::string_view name;
    if (!parse_string(name))
        return false;
    name = arena_.copy(name);
    if (options_.duplicates == base::json::DuplicateNames::refuse && is_duplicate(frame, name))
        return fail(fmt::format("the member '{}' is written twice", name), quote);
    frame.name = name;
    frame.name_offset = at(quote);
    skip_space();
    if (p_ == end_ || *p_ != ':')
        return fail("a ':' is expected after a member name", p_);
    ++p_;
    skip_space();
    return true;
}

// Called before the new member is pushed, so `earlier` holds just the previous members of this
// object.
bool Parser::is_duplicate(Frame& frame, std::string_view name)
{
    std::span<const RawMember> earlier(members_.data() + frame.first, members_.size() - frame.first);
    if (!frame.names && earlier.size() < linear_name_check) {
        for (const RawMember& member : earlier) {
            if (member.name() == name)
                return true;
        }
        return false;
    }
    // Reached first with the 17th name: the 16 earlier ones are put in, and from then on the
    // insert below keeps the set complete.
    if (!frame.names) {
        frame.names = std::make_unique<std::unordered_set<std::string_view>>();
        for (const RawMember& member : earlier)
            frame.names->insert(member.name());
    }
    return !frame.names->insert(name).second;
}

// Moves the values of the container that closes from the stack into the arena.
template <typename T> std::span<const T> Parser::move_to_arena(std::vector<T>& stack, std::size_t first)
{
    // At least 1, since run() completes empty containers without a frame.
    std::size_t count = stack.size() - first;
    auto* stored = static_cast<T*>(arena_.allocate(count * sizeof(T), alignof(T)));
    std::uninitialized_copy(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end(), stored);
    // Leaves the parent's children on top again, ready for the closed container to be pushed after
    // them.
    stack.resize(first);
    return { stored, count };
}

RawValue Parser::close_array(const Frame& frame)
{
    return RawValue::make_array(move_to_arena(values_, frame.first), frame.begin, at(p_));
}

RawValue Parser::close_object(const Frame& frame)
{
    return RawValue::make_object(move_to_arena(members_, frame.first), frame.begin, at(p_));
}

} // namespace

base::Result<RawDocument, ParseError> base::json::parse(std::string_view text, ParseOptions options)
{
    // Keeps each offset, the one just past the last byte included, within 32 bits.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return base::unexpected(ParseError { "the text is too long: 4 GiB or more", std::nullopt });
    detail::Arena arena;
    Parser parser(text, options, arena);
    RawValue root;
    if (!parser.run(root))
        return base::unexpected(parser.error());
    // The root points into the arena, so both are handed over together. Strings, names and numbers
    // were copied there, so the document holds no view of `text`. A single long number or exponent
    // clears the last argument for the whole document.
    return RawDocument(std::move(arena), root, !parser.long_number());
}
