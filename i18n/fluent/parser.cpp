/*
 * Reads Fluent source text into a tree of entries and recovers after a failure, so a broken entry
 * costs only itself and the lines up to the next entry start. parse() runs a Parser once over the
 * text, and the parser descends from entries to patterns, placeables and expressions and back into
 * patterns through select variants. A failure travels up as a ParseError until get_entry_or_junk()
 * catches it, moves to the next likely entry start and stores the skipped text as junk. The
 * parsing methods share the cursor pos_, while the const helpers ending in `_from` look ahead
 * without moving it. A pattern is first gathered as raw pieces, because its indentation can be
 * judged only when its last line is known.
 */
#include "i18n/fluent/parser.h"

#include "base/result.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

namespace ast = i18n::fluent::ast;
using i18n::fluent::ParseError;
using i18n::fluent::ParseErrorKind;

// Carries either a parsed value or the error that ended the attempt. TRY takes the value out or
// leaves the calling method with the error, so a method that uses it must itself return a Parsed
// type.
template <typename T>
using Parsed = base::Result<T, ParseError>;

// How deep placeables may nest, counted on every road the grammar nests by: a placeable in a placeable, a select
// in the pattern of a variant (itself inside a placeable), a call in the arguments of a call. Every cycle of the
// parser's recursion passes through a placeable or a call's arguments, so counting those two bounds the stack of
// the parser, of the resolver and of the tree's destructor. Our own texts nest three levels at most; at this depth
// the parser's frames under the sanitizers stay well within a thread's stack.
constexpr int max_nesting = 100;

// The visible symbol for a newline. Error messages show it where a line end was expected, since a
// real line break would split the message over two lines.
constexpr std::string_view line_end_token = "\u2424";

// Takes an int so that the -1 which char_at() gives at the end of the text can be passed in and
// fails the test. Only ASCII letters count, whatever the locale.
bool is_alpha(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

bool is_hex_digit(int c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The first character of an identifier must pass is_alpha() instead; see get_identifier(). Because
// "-" is allowed here, `$n->` reads as the identifier `n-` followed by ">", so a select arrow
// needs a blank between it and an identifier.
bool is_identifier_char(int c)
{
    return is_alpha(c) || is_digit(c) || c == '_' || c == '-';
}

// Encodes one code point as one to four bytes. It does not check for surrogates or values above
// U+10FFFF, so the caller has to replace those first. For example U+00E9 takes the second branch:
// 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
void append_utf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One piece of a pattern before dedentation: the line break and indent of a continuation line are kept apart
// from the text so that the common indent can be taken off once all lines are known.
struct RawElement {
    // Tells which of the other members counts: text for Text and Indent, placeable for Placeable.
    // An Indent holds its line breaks first and its spaces last, which dedent() relies on when it
    // cuts from the end.
    enum class Kind { Text, Indent, Placeable } kind;
    std::string text;
    ast::Placeable placeable;
};

// Holds the state of one pass over one text. The cursor and the line count are not reset, so each
// text needs a new Parser, and the text behind the view must stay alive while parse_resource()
// runs.
class Parser {
public:
    explicit Parser(std::string_view source) : src_(source) {}

    // Reads entries until the text runs out. It returns a plain Resource rather than a Parsed one:
    // failures end up as junk in the body, with their errors also gathered in resource.errors in
    // text order.
    ast::Resource parse_resource()
    {
        ast::Resource resource;
        skip_blank_block();
        std::optional<ast::Comment> pending_comment;
        while (!at_end()) {
            ast::Entry entry = get_entry_or_junk();
            std::size_t blank_lines = skip_blank_block();
            // A comment directly above a message or term belongs to it; above junk or after a blank line it
            // stands alone. Which one it is shows only once the next entry has parsed.
            auto* comment = std::get_if<ast::Comment>(&entry);
            // The comment is held back only if something follows it. Without the at_end() test a
            // comment on the last line would stay in pending_comment when the loop ends and be
            // lost. Two held comments never meet, because get_comment() already joins adjacent
            // lines of the same level.
            if (comment && comment->level == ast::CommentLevel::Comment && blank_lines == 0 && !at_end()) {
                pending_comment = std::move(*comment);
                continue;
            }
            if (pending_comment) {
                if (auto* message = std::get_if<ast::Message>(&entry))
                    message->comment = std::move(pending_comment->content);
                else if (auto* term = std::get_if<ast::Term>(&entry))
                    term->comment = std::move(pending_comment->content);
                else
                    resource.body.emplace_back(std::move(*pending_comment));
                pending_comment.reset();
            }
            // Copies the errors, so the junk keeps its annotations as well. This must come before
            // the entry is moved into the body, since `junk` points into it.
            if (auto* junk = std::get_if<ast::Junk>(&entry))
                resource.errors.insert(resource.errors.end(), junk->annotations.begin(), junk->annotations.end());
            resource.body.push_back(std::move(entry));
        }
        return resource;
    }

private:
    // ---- the character stream -------------------------------------------------------------------------------

    bool at_end(std::size_t p) const { return p >= src_.size(); }
    bool at_end() const { return at_end(pos_); }
    // Gives the byte as 0 to 255, or -1 past the end. The cast matters: where char is signed, a
    // byte such as 0xFF would otherwise become -1 and look like the end of the text.
    int char_at(std::size_t p) const { return p < src_.size() ? static_cast<unsigned char>(src_[p]) : -1; }
    int current() const { return char_at(pos_); }

    // "\n" and "\r\n" end a line; a lone "\r" is text.
    bool is_eol(std::size_t p) const
    {
        return p < src_.size() && (src_[p] == '\n' || (src_[p] == '\r' && p + 1 < src_.size() && src_[p + 1] == '\n'));
    }
    // Call this only where is_eol(p) holds. A "\r" is then known to be followed by "\n", so
    // stepping over two bytes stays within the text.
    std::size_t after_eol(std::size_t p) const { return src_[p] == '\r' ? p + 2 : p + 1; }

    // Only the space character counts as indentation. A tab stops the scan and is treated as
    // ordinary content by the callers.
    std::size_t skip_spaces_from(std::size_t p) const
    {
        while (char_at(p) == ' ')
            ++p;
        return p;
    }
    // Passes spaces and line breaks in any mix. Unlike skip_blank_block_from() it does not return
    // to the start of the line, so the indent of the line it stops on is lost to the caller.
    std::size_t skip_blank_from(std::size_t p) const
    {
        for (;;) {
            if (char_at(p) == ' ')
                ++p;
            else if (is_eol(p))
                p = after_eol(p);
            else
                return p;
        }
    }
    // Skips whole blank lines from p; stops at the start of the first line holding something else, or at the end.
    std::size_t skip_blank_block_from(std::size_t p, std::size_t* line_count = nullptr) const
    {
        std::size_t lines = 0;
        for (;;) {
            std::size_t line_start = p;
            // The spaces are skipped only to see whether the line is blank. If it is not,
            // line_start is returned so that the caller can still measure the indent. When p
            // starts on the line break that ends a line of text, that break is counted too: from
            // the first "\n" of "a\n\n  b" the count is 2.
            p = skip_spaces_from(p);
            if (is_eol(p)) {
                p = after_eol(p);
                ++lines;
                continue;
            }
            if (line_count)
                *line_count = lines;
            return at_end(p) ? p : line_start;
        }
    }

    // Returns the number of spaces passed, which get_pattern() uses as the indent of a line.
    std::size_t skip_blank_inline()
    {
        std::size_t start = pos_;
        pos_ = skip_spaces_from(pos_);
        return pos_ - start;
    }
    void skip_blank() { pos_ = skip_blank_from(pos_); }
    // Returns how many line breaks were passed. Called behind a finished entry, whose own line
    // break is already consumed, this is the number of blank lines.
    std::size_t skip_blank_block()
    {
        std::size_t lines = 0;
        pos_ = skip_blank_block_from(pos_, &lines);
        return lines;
    }

    // Records pos_ as it is at the moment of the call, so a method must fail while the cursor
    // still stands at the place to be reported. Line and column stay 0 until locate() fills them
    // in, which happens only for errors that are kept.
    base::Unexpected<ParseError> fail(ParseErrorKind kind, std::string message) const
    {
        return base::unexpected(ParseError{kind, std::move(message), pos_, 0, 0});
    }
    base::Unexpected<ParseError> expected_token(std::string_view token) const
    {
        return fail(ParseErrorKind::ExpectedToken, "Expected token: \"" + std::string(token) + "\"");
    }

    Parsed<void> expect_char(char c)
    {
        if (current() != static_cast<unsigned char>(c))
            return expected_token(std::string_view(&c, 1));
        ++pos_;
        return {};
    }

    // The end of the text serves as a line end too, so the last line needs no line break.
    Parsed<void> expect_line_end()
    {
        if (at_end())
            return {};
        if (is_eol(pos_)) {
            pos_ = after_eol(pos_);
            return {};
        }
        return expected_token(line_end_token);
    }

    // ---- entries ----------------------------------------------------------------------------------------------

    ast::Entry get_entry_or_junk()
    {
        std::size_t entry_start = pos_;
        auto entry = get_entry();
        std::optional<ParseError> error;
        if (entry.has_value()) {
            // The entry's own line break is consumed here. If it were left, skip_blank_block()
            // would count it as a blank line and a comment would never attach to the message below
            // it.
            auto end = expect_line_end();
            if (end.has_value())
                return std::move(entry).release_value();
            error = std::move(end).release_error();
        } else {
            error = std::move(entry).release_error();
        }
        skip_to_next_entry_start(entry_start);
        // The error's position must lie inside the junk it is reported with.
        error->offset = std::min(error->offset, pos_);
        locate(*error);
        ast::Junk junk{std::string(src_.substr(entry_start, pos_ - entry_start)), entry_start, {}};
        junk.annotations.push_back(std::move(*error));
        return junk;
    }

    // Resumes at the next line that starts like an entry (a letter, "-" or "#"). Rewinding to the last line
    // break before the failure lets an entry that the failed one ran into still parse.
    void skip_to_next_entry_start(std::size_t junk_start)
    {
        // The guard keeps size() - 1 from wrapping round on an empty text. A line break at or
        // before junk_start is ignored, as going back to it would give up the text already passed.
        if (!src_.empty()) {
            std::size_t last_newline = src_.rfind('\n', std::min(pos_, src_.size() - 1));
            if (last_newline != std::string_view::npos && last_newline > junk_start)
                pos_ = last_newline;
        }
        // Moves at least one byte beyond the junk's start whenever text is left, even if the entry
        // failed on its first character. The loop in parse_resource() depends on this to come to
        // an end.
        while (!at_end()) {
            if (src_[pos_] != '\n') {
                ++pos_;
                continue;
            }
            ++pos_;
            int first = current();
            if (is_alpha(first) || first == '-' || first == '#')
                break;
        }
    }

    // Errors come in text order, so the line count carries on from the previous error instead of starting over.
    void locate(ParseError& error)
    {
        // The running count only goes forwards. An offset before the last one starts it again from
        // the top of the text.
        if (error.offset < located_offset_) {
            located_offset_ = 0;
            located_line_ = 1;
            located_line_start_ = 0;
        }
        // Stops short of error.offset, so a line break exactly at the error still belongs to the
        // line it ends. It is counted on the next call, which starts from that same offset.
        for (std::size_t i = located_offset_; i < error.offset && i < src_.size(); ++i) {
            if (src_[i] == '\n') {
                ++located_line_;
                located_line_start_ = i + 1;
            }
        }
        located_offset_ = error.offset;
        std::size_t column = 1;
        for (std::size_t i = located_line_start_; i < error.offset && i < src_.size(); ++i) {
            // Count code points: every byte that is not a UTF-8 continuation byte starts one.
            if ((static_cast<unsigned char>(src_[i]) & 0xC0) != 0x80)
                ++column;
        }
        error.line = located_line_;
        error.column = column;
    }

    // The first character alone decides the kind of entry. No leading space is skipped, so an
    // indented line that belongs to no earlier entry fails here with ExpectedEntry.
    Parsed<ast::Entry> get_entry()
    {
        int c = current();
        if (c == '#')
            return ast::Entry(TRY(get_comment()));
        if (c == '-')
            return ast::Entry(TRY(get_term()));
        if (is_alpha(c))
            return ast::Entry(TRY(get_message()));
        return fail(ParseErrorKind::ExpectedEntry, "Expected an entry start");
    }

    // Joins consecutive lines of one level into one comment, leaving the cursor on the line break
    // after the last. "# a", "#", "# b" give "a\n\nb": the bare "#" adds an empty line.
    Parsed<ast::Comment> get_comment()
    {
        int level = -1;
        std::string content;
        for (;;) {
            int hashes = -1;
            // `hashes` is the number of "#" minus one, so the first line takes three at most and
            // sets the level to 0, 1 or 2. Later lines take just as many as the first. In "#### x"
            // the fourth "#" stands where a space is expected, and the entry fails.
            while (current() == '#' && hashes < (level == -1 ? 2 : level)) {
                ++pos_;
                ++hashes;
            }
            if (level == -1)
                level = hashes;
            if (!at_end() && !is_eol(pos_)) {
                TRY(expect_char(' '));
                std::size_t start = pos_;
                while (!at_end() && !is_eol(pos_))
                    ++pos_;
                content.append(src_.substr(start, pos_ - start));
            }
            if (!is_next_line_comment(level))
                break;
            content += '\n';
            pos_ = after_eol(pos_);
        }
        // The cast ties the enumerators of CommentLevel to the values 0, 1 and 2 for one, two and
        // three "#".
        return ast::Comment{static_cast<ast::CommentLevel>(level), std::move(content)};
    }

    // A comment goes on over the next line when that line has the same number of "#" followed by a space or
    // the line's end.
    bool is_next_line_comment(int level) const
    {
        if (!is_eol(pos_))
            return false;
        std::size_t p = after_eol(pos_);
        // Looks for level + 1 characters "#". With one more, the character behind them is "#"
        // instead of a space, so a "##" line does not continue a "#" comment.
        for (int i = 0; i <= level; ++i, ++p) {
            if (char_at(p) != '#')
                return false;
        }
        return char_at(p) == ' ' || is_eol(p) || at_end(p);
    }

    // Either a value or at least one attribute is enough, which is why the check waits until the
    // attributes have been read. When both are missing the cursor has not moved on from the "=",
    // and the error is reported there.
    Parsed<ast::Message> get_message()
    {
        ast::Message message;
        message.id = TRY(get_identifier());
        skip_blank_inline();
        TRY(expect_char('='));
        message.value = TRY(maybe_get_pattern());
        message.attributes = get_attributes();
        if (!message.value && message.attributes.empty())
            return fail(ParseErrorKind::MessageWithoutValue,
                        "Expected message \"" + message.id + "\" to have a value or attributes");
        return message;
    }

    Parsed<ast::Term> get_term()
    {
        TRY(expect_char('-'));
        ast::Term term;
        term.id = TRY(get_identifier());
        skip_blank_inline();
        TRY(expect_char('='));
        // A term must have a value even if attributes follow, so this is checked before they are
        // read.
        auto value = TRY(maybe_get_pattern());
        if (!value)
            return fail(ParseErrorKind::TermWithoutValue, "Expected term \"-" + term.id + "\" to have a value");
        term.value = std::move(*value);
        term.attributes = get_attributes();
        return term;
    }

    // The attributes up to the first line that is not a whole attribute. Such a line ends the entry before it
    // and becomes junk on its own, so a broken attribute never takes its message or term down with it.
    std::vector<ast::Attribute> get_attributes()
    {
        std::vector<ast::Attribute> attributes;
        for (;;) {
            std::size_t before = pos_;
            std::size_t next = skip_blank_from(pos_);
            if (char_at(next) != '.')
                return attributes;
            pos_ = next + 1;
            auto attribute = get_attribute();
            if (!attribute) {
                // Returns to the end of the previous line and drops the attribute's own error. The
                // broken line is then read as an entry and reported as ExpectedEntry. Attributes
                // below it fall into the same junk, because a line starting with a space or "." is
                // no entry start.
                pos_ = before;
                return attributes;
            }
            attributes.push_back(std::move(attribute).release_value());
        }
    }

    Parsed<ast::Attribute> get_attribute()
    {
        ast::Attribute attribute;
        attribute.id = TRY(get_identifier());
        skip_blank_inline();
        TRY(expect_char('='));
        attribute.value = TRY(get_required_pattern());
        return attribute;
    }

    Parsed<std::string> get_identifier()
    {
        if (!is_alpha(current()))
            return fail(ParseErrorKind::ExpectedCharRange, "Expected a character from range: \"a-zA-Z\"");
        std::size_t start = pos_++;
        while (is_identifier_char(current()))
            ++pos_;
        return std::string(src_.substr(start, pos_ - start));
    }

    // ---- patterns ---------------------------------------------------------------------------------------------

    // A line that continues a pattern is indented and does not start with "[", "*", "." or "}" (which begin a
    // variant, the default variant, an attribute or close a select); a placeable may continue it unindented.
    bool is_value_continuation(std::size_t line_start) const
    {
        std::size_t p = skip_spaces_from(line_start);
        int c = char_at(p);
        if (c == '{')
            return true;
        if (p == line_start || c == -1)
            return false;
        return c != '}' && c != '.' && c != '[' && c != '*';
    }

    // Finds the value on the same line or, if the rest of that line is blank, on a following one.
    // An empty result is no failure: it means no value was found, and pos_ is then unmoved, so the
    // caller can look for attributes or report an error from there.
    Parsed<std::optional<ast::Pattern>> maybe_get_pattern()
    {
        std::size_t inline_start = skip_spaces_from(pos_);
        // The special first characters matter only on continuation lines. In `a = [x]` or `a = .b`
        // the value starts on the line of the "=", so it is plain text.
        if (!at_end(inline_start) && !is_eol(inline_start)) {
            pos_ = inline_start;
            return std::optional<ast::Pattern>(TRY(get_pattern(false)));
        }
        std::size_t block_start = skip_blank_block_from(inline_start);
        if (is_value_continuation(block_start)) {
            pos_ = block_start;
            return std::optional<ast::Pattern>(TRY(get_pattern(true)));
        }
        return std::optional<ast::Pattern>();
    }

    // The value of an attribute or a variant, which cannot be left out.
    Parsed<ast::Pattern> get_required_pattern()
    {
        auto value = TRY(maybe_get_pattern());
        if (!value)
            return fail(ParseErrorKind::ExpectedValue, "Expected value");
        return std::move(*value);
    }

    // Gathers the raw pieces up to the first line that does not continue the pattern. Text on the
    // line of the "=" has no indent of its own and takes no part in common_indent, whereas the
    // first line of a block does.
    Parsed<ast::Pattern> get_pattern(bool is_block)
    {
        std::vector<RawElement> elements;
        std::size_t common_indent = std::numeric_limits<std::size_t>::max();
        if (is_block) {
            std::size_t indent = skip_blank_inline();
            elements.push_back({RawElement::Kind::Indent, std::string(indent, ' '), {}});
            common_indent = indent;
        }
        while (!at_end()) {
            if (is_eol(pos_)) {
                std::size_t line_breaks = 0;
                std::size_t next_line = skip_blank_block_from(pos_, &line_breaks);
                // Leaves the cursor on the line break, not behind it, because the callers go on
                // with expect_line_end() or get_attributes() from here.
                if (!is_value_continuation(next_line))
                    break;
                pos_ = next_line;
                std::size_t indent = skip_blank_inline();
                // A placeable at the very start of a line gives an indent of 0, so nothing is then
                // taken off any line of the pattern.
                common_indent = std::min(common_indent, indent);
                // Blank lines survive as bare "\n" characters: spaces on them are dropped, and
                // "\r\n" becomes "\n".
                elements.push_back(
                    {RawElement::Kind::Indent, std::string(line_breaks, '\n') + std::string(indent, ' '), {}});
                continue;
            }
            int c = current();
            if (c == '{') {
                // TRY never runs inside a braced initializer: leaving one early skips the destructors of
                // the members already built.
                ast::Placeable placeable = TRY(get_placeable());
                elements.push_back({RawElement::Kind::Placeable, {}, std::move(placeable)});
                continue;
            }
            if (c == '}')
                return fail(ParseErrorKind::UnbalancedClosingBrace, "Unbalanced closing brace in TextElement.");
            // The run is never empty, since a line end and both braces were handled above. This
            // also guarantees that the outer loop moves on.
            std::size_t start = pos_;
            while (!at_end() && !is_eol(pos_) && current() != '{' && current() != '}')
                ++pos_;
            elements.push_back({RawElement::Kind::Text, std::string(src_.substr(start, pos_ - start)), {}});
        }
        return dedent(std::move(elements), common_indent);
    }

    // Takes the common indent off each line and joins neighbouring text, so two text elements
    // never follow each other in the result. For a block with the lines "    one" and "      two"
    // the common indent is 4: the first indent vanishes, the second shrinks from "\n" and six
    // spaces to "\n" and two, and the pattern is the single text "one\n  two".
    static ast::Pattern dedent(std::vector<RawElement> elements, std::size_t common_indent)
    {
        ast::Pattern pattern;
        for (auto& element : elements) {
            if (element.kind == RawElement::Kind::Placeable) {
                pattern.elements.emplace_back(std::move(element.placeable));
                continue;
            }
            if (element.kind == RawElement::Kind::Indent) {
                // Cannot go below zero, because common_indent is the minimum over these very
                // pieces. If the pattern has no Indent piece, common_indent keeps its huge
                // starting value, but this line is then not reached.
                element.text.resize(element.text.size() - common_indent);
                if (element.text.empty())
                    continue;
            }
            if (!pattern.elements.empty()) {
                if (auto* previous = std::get_if<ast::TextElement>(&pattern.elements.back())) {
                    previous->value += element.text;
                    continue;
                }
            }
            pattern.elements.emplace_back(ast::TextElement{std::move(element.text)});
        }
        // Trailing blanks go only at the end of the whole pattern. Spaces before a placeable or at
        // the end of an inner line are kept, as is everything if the last element is a placeable.
        // A text that becomes empty is removed.
        if (!pattern.elements.empty()) {
            if (auto* last = std::get_if<ast::TextElement>(&pattern.elements.back())) {
                auto end = last->value.find_last_not_of(" \n\r");
                last->value.erase(end == std::string::npos ? 0 : end + 1);
                if (last->value.empty())
                    pattern.elements.pop_back();
            }
        }
        return pattern;
    }

    // ---- expressions ------------------------------------------------------------------------------------------

    // Counts one level of nesting for as long as it lives; a parse that would pass `max_nesting` fails instead.
    class Nesting {
    public:
        // Counts up on entry and down in the destructor, so depth_ is right again on each early
        // return, including those made by TRY. Placeables and calls share the one counter: the
        // 100th level passes and the 101st fails.
        explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        bool too_deep() const { return depth_ > max_nesting; }

    private:
        int& depth_;
    };

    base::Unexpected<ParseError> nested_too_deeply() const
    {
        return fail(ParseErrorKind::NestedTooDeeply, "Expressions are nested too deeply");
    }

    // The depth is checked before anything is consumed, so the error points at the brace that went
    // too deep. Blanks before the closing brace are skipped in get_expression() or get_variants(),
    // not here.
    Parsed<ast::Placeable> get_placeable()
    {
        Nesting nesting(depth_);
        if (nesting.too_deep())
            return nested_too_deeply();
        TRY(expect_char('{'));
        skip_blank();
        auto expression = TRY(get_expression());
        TRY(expect_char('}'));
        return ast::Placeable{std::make_unique<ast::Expression>(std::move(expression))};
    }

    // Reads an inline expression first and learns only from a following "->" that it was the
    // selector of a select.
    Parsed<ast::Expression> get_expression()
    {
        ast::Expression selector = TRY(get_inline_expression());
        skip_blank();
        if (current() == '-') {
            // A lone "-" is no arrow. The expression is returned with the cursor on the "-", and
            // get_placeable() then fails because it wants "}".
            if (char_at(pos_ + 1) != '>')
                return selector;
            // Runs before the arrow is consumed, so a selector error is reported at the "->".
            TRY(check_selector(selector));
            pos_ += 2;
            skip_blank_inline();
            // The variants must start on a new line; only spaces may follow the arrow.
            TRY(expect_line_end());
            auto variants = TRY(get_variants());
            return ast::Expression{
                ast::SelectExpression{std::make_unique<ast::Expression>(std::move(selector)), std::move(variants)}};
        }
        // The opposite of the rule for selectors: `-term.attr` may only choose a variant, while a
        // plain `-term` may only be shown.
        if (auto* term = std::get_if<ast::TermReference>(&selector.value); term && term->attribute)
            return fail(ParseErrorKind::TermAttributePlaceable, "Attributes of terms cannot be used as placeables");
        return selector;
    }

    // Lets strings, numbers, variables, function calls and term attributes through. A select needs
    // no case here, since get_inline_expression() returns one only wrapped in a placeable.
    Parsed<void> check_selector(const ast::Expression& selector) const
    {
        if (auto* message = std::get_if<ast::MessageReference>(&selector.value)) {
            if (message->attribute)
                return fail(ParseErrorKind::MessageAttributeSelector,
                            "Attributes of messages cannot be used as selectors");
            return fail(ParseErrorKind::MessageReferenceSelector, "Message references cannot be used as selectors");
        }
        if (auto* term = std::get_if<ast::TermReference>(&selector.value); term && !term->attribute)
            return fail(ParseErrorKind::TermSelector, "Terms cannot be used as selectors");
        if (std::holds_alternative<ast::Placeable>(selector.value))
            return fail(ParseErrorKind::PlaceableSelector, "Placeables cannot be used as selectors");
        return {};
    }

    // Reads variants until a line starts with neither "[" nor "*[", and leaves the closing brace
    // to get_placeable(). Exactly one variant must be the default, but it may stand at any place
    // in the list.
    Parsed<std::vector<ast::Variant>> get_variants()
    {
        std::vector<ast::Variant> variants;
        bool has_default = false;
        skip_blank();
        while (current() == '[' || (current() == '*' && char_at(pos_ + 1) == '[')) {
            ast::Variant variant;
            if (current() == '*') {
                if (has_default)
                    return fail(ParseErrorKind::MultipleDefaultVariants,
                                "Only one variant can be marked as default (*)");
                ++pos_;
                variant.is_default = true;
                has_default = true;
            }
            TRY(expect_char('['));
            skip_blank();
            variant.key = TRY(get_variant_key());
            skip_blank();
            TRY(expect_char(']'));
            variant.value = TRY(get_required_pattern());
            variants.push_back(std::move(variant));
            // The pattern of a variant runs to the end of its line, so the "}" that closes the
            // select has to stand on a later line. On the same line get_pattern() reports it as an
            // unbalanced brace.
            TRY(expect_line_end());
            skip_blank();
        }
        if (variants.empty())
            return fail(ParseErrorKind::MissingVariants, "Expected at least one variant after \"->\"");
        if (!has_default)
            return fail(ParseErrorKind::MissingDefaultVariant,
                        "Expected one of the variants to be marked as default (*)");
        return variants;
    }

    // A key is a number or an identifier. Any "-" leads to get_number(), so `[-x]` fails for want
    // of a digit. The end of the text gets its own error kind instead of the one about a character
    // range.
    Parsed<ast::VariantKey> get_variant_key()
    {
        int c = current();
        if (c == -1)
            return fail(ParseErrorKind::ExpectedVariantKey, "Expected variant key");
        if (is_digit(c) || c == '-')
            return ast::VariantKey(TRY(get_number()));
        return ast::VariantKey(ast::Identifier{TRY(get_identifier())});
    }

    // Tells `-1` from `-brand`: a "-" starts a number only when a digit follows directly.
    // get_inline_expression() therefore asks this before it takes "-" as the start of a term
    // reference.
    bool is_number_start() const
    {
        return is_digit(current()) || (current() == '-' && is_digit(char_at(pos_ + 1)));
    }

    Parsed<ast::Expression> get_inline_expression()
    {
        int c = current();
        if (c == '{')
            return ast::Expression{TRY(get_placeable())};
        if (is_number_start())
            return ast::Expression{TRY(get_number())};
        if (c == '"')
            return ast::Expression{TRY(get_string())};
        if (c == '$') {
            ++pos_;
            return ast::Expression{ast::VariableReference{TRY(get_identifier())}};
        }
        if (c == '-') {
            ++pos_;
            ast::TermReference term;
            term.id = TRY(get_identifier());
            if (current() == '.') {
                ++pos_;
                term.attribute = TRY(get_identifier());
            }
            // Looks past the blank without consuming it, so that the cursor stays right behind the
            // name if no "(" follows. Line breaks count as blank, so the arguments may start on a
            // later line. The "." of an attribute, in contrast, must follow the name directly.
            std::size_t next = skip_blank_from(pos_);
            if (char_at(next) == '(') {
                pos_ = next;
                term.arguments = TRY(get_call_arguments());
            }
            return ast::Expression{std::move(term)};
        }
        if (is_alpha(c)) {
            std::string id = TRY(get_identifier());
            std::size_t next = skip_blank_from(pos_);
            if (char_at(next) == '(') {
                // A name followed by "(" is a call and may hold only capitals, digits, "_" and
                // "-". `NUMBER(1)` passes and `Number(1)` fails; without parentheses either one is
                // a message reference.
                bool upper = std::all_of(id.begin(), id.end(), [](char ch) {
                    return (ch >= 'A' && ch <= 'Z') || is_digit(ch) || ch == '_' || ch == '-';
                });
                if (!upper)
                    return fail(ParseErrorKind::CalleeNotUpperCase,
                                "The callee has to be an upper-case identifier or a term");
                pos_ = next;
                ast::CallArguments arguments = TRY(get_call_arguments());
                return ast::Expression{ast::FunctionReference{std::move(id), std::move(arguments)}};
            }
            ast::MessageReference message{std::move(id), std::nullopt};
            if (current() == '.') {
                ++pos_;
                message.attribute = TRY(get_identifier());
            }
            return ast::Expression{std::move(message)};
        }
        return fail(ParseErrorKind::ExpectedInlineExpression, "Expected an inline expression");
    }

    Parsed<ast::CallArguments> get_call_arguments()
    {
        Nesting nesting(depth_);
        if (nesting.too_deep())
            return nested_too_deeply();
        ast::CallArguments arguments;
        TRY(expect_char('('));
        skip_blank();
        // A comma after the last argument is allowed, as in `F(1,)`, because ")" is tested again
        // behind it. At the end of the text get_inline_expression() fails, so the loop cannot run
        // on.
        while (current() != ')') {
            ast::Expression argument = TRY(get_inline_expression());
            skip_blank();
            if (current() == ':') {
                // The name was already read as an expression before the ":" appeared, and a simple
                // name parses as a message reference without attribute. `a: 1` is accepted,
                // whereas `a.b: 1` and `$a: 1` are not.
                auto* name = std::get_if<ast::MessageReference>(&argument.value);
                if (!name || name->attribute)
                    return fail(ParseErrorKind::ArgumentNameNotSimple,
                                "The argument name has to be a simple identifier");
                for (const auto& named : arguments.named) {
                    if (named.name == name->id)
                        return fail(ParseErrorKind::DuplicateNamedArgument, "Named arguments must be unique");
                }
                ++pos_;
                skip_blank();
                // The value of a named argument must be a string or number literal; variables and
                // calls are refused.
                auto value = TRY(get_literal());
                arguments.named.push_back({name->id, std::move(value)});
                skip_blank();
            } else {
                if (!arguments.named.empty())
                    return fail(ParseErrorKind::PositionalAfterNamed,
                                "Positional arguments must not follow named arguments");
                arguments.positional.push_back(std::move(argument));
            }
            if (current() != ',')
                break;
            ++pos_;
            skip_blank();
        }
        TRY(expect_char(')'));
        return arguments;
    }

    Parsed<std::variant<ast::StringLiteral, ast::NumberLiteral>> get_literal()
    {
        using Literal = std::variant<ast::StringLiteral, ast::NumberLiteral>;
        if (is_number_start())
            return Literal(TRY(get_number()));
        if (current() == '"')
            return Literal(TRY(get_string()));
        return fail(ParseErrorKind::ExpectedLiteral, "Expected literal");
    }

    Parsed<void> expect_digits()
    {
        if (!is_digit(current()))
            return fail(ParseErrorKind::ExpectedCharRange, "Expected a character from range: \"0-9\"");
        while (is_digit(current()))
            ++pos_;
        return {};
    }

    // Keeps the text as written next to the value, so digits that a double does not show are
    // preserved: "1.50" gives the value 1.5 with fraction_digits 2. A "." must be followed by a
    // digit, so "1." fails.
    Parsed<ast::NumberLiteral> get_number()
    {
        std::size_t start = pos_;
        if (current() == '-')
            ++pos_;
        TRY(expect_digits());
        std::size_t fraction_digits = 0;
        if (current() == '.') {
            ++pos_;
            std::size_t fraction_start = pos_;
            TRY(expect_digits());
            fraction_digits = pos_ - fraction_start;
        }
        ast::NumberLiteral number{std::string(src_.substr(start, pos_ - start)), 0, fraction_digits};
        // The digits were checked above, so the only failure left is a value out of range, and
        // from_chars leaves number.value untouched in that case.
        auto [end, ec] = std::from_chars(number.raw.data(), number.raw.data() + number.raw.size(), number.value);
        if (ec == std::errc::result_out_of_range) {
            // Too many digits for a double: huge integer parts overflow, long runs of leading zeros underflow.
            bool negative = number.raw[0] == '-';
            std::size_t first_digit = negative ? 1 : 0;
            // Compares the first nonzero digit with the decimal point. A 1 with 400 zeros has no
            // point, so 0 < npos holds and the value is infinity. In "0." with 400 zeros and a 1,
            // the digit lies behind the point and the value is 0. The sign is put back afterwards.
            bool big = number.raw.find_first_not_of("0.", first_digit) < number.raw.find('.');
            double magnitude = big ? std::numeric_limits<double>::infinity() : 0.0;
            number.value = negative ? -magnitude : magnitude;
        }
        return number;
    }

    // Bytes are copied as they are, so UTF-8 passes through and braces have no meaning here: `{
    // "{" }` is the way to write a literal brace. The string must close on the line it began on.
    Parsed<ast::StringLiteral> get_string()
    {
        TRY(expect_char('"'));
        ast::StringLiteral literal;
        for (;;) {
            if (at_end() || is_eol(pos_))
                return fail(ParseErrorKind::UnterminatedString, "Unterminated string expression");
            char c = src_[pos_];
            if (c == '"') {
                ++pos_;
                return literal;
            }
            if (c != '\\') {
                literal.value += c;
                ++pos_;
                continue;
            }
            ++pos_;
            TRY(get_escape(literal.value));
        }
    }

    Parsed<void> get_escape(std::string& out)
    {
        int c = current();
        if (c == '\\' || c == '"') {
            out += static_cast<char>(c);
            ++pos_;
            return {};
        }
        if (c == 'u' || c == 'U') {
            int digits = c == 'u' ? 4 : 6;
            std::string sequence = std::string("\\") + static_cast<char>(c);
            ++pos_;
            std::uint32_t cp = 0;
            for (int i = 0; i < digits; ++i) {
                int d = current();
                if (!is_hex_digit(d)) {
                    if (d != -1 && !is_eol(pos_))
                        sequence += static_cast<char>(d);
                    return fail(ParseErrorKind::InvalidUnicodeEscape,
                                "Invalid Unicode escape sequence: " + sequence + ".");
                }
                sequence += static_cast<char>(d);
                // `| 0x20` turns an upper-case hex letter into lower case, so "A" and "a" both
                // give 10. Six digits reach at most 0xFFFFFF, which fits in cp. `\U01F602` gives
                // 0x1F602, written as the bytes F0 9F 98 82.
                cp = cp * 16 + static_cast<std::uint32_t>(is_digit(d) ? d - '0' : (d | 0x20) - 'a' + 10);
                ++pos_;
            }
            // An escape that names no Unicode scalar value (a surrogate, or above U+10FFFF) reads as U+FFFD.
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                cp = 0xFFFD;
            append_utf8(out, cp);
            return {};
        }
        std::string shown = c == -1 || is_eol(pos_) ? std::string() : std::string(1, static_cast<char>(c));
        return fail(ParseErrorKind::UnknownEscape, "Unknown escape sequence: \\" + shown + ".");
    }

    std::string_view src_;
    // Byte offset of the next character to read. It never passes src_.size().
    std::size_t pos_ = 0;
    // Number of placeables and call argument lists open at the moment, changed only through
    // Nesting.
    int depth_ = 0;
    // Where locate() stopped last. The line number and the line start below belong to this offset,
    // so the three must change together.
    std::size_t located_offset_ = 0;
    std::size_t located_line_ = 1;
    std::size_t located_line_start_ = 0;
};

} // namespace

// Does not report failure by itself: callers have to look at the errors of the returned resource.
// An empty text gives an empty body and no errors.
i18n::fluent::ast::Resource i18n::fluent::parse(std::string_view source)
{
    return Parser(source).parse_resource();
}
