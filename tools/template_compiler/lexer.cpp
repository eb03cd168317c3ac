/*
 * Scans the source once from left to right, cutting it into text and tag tokens, then trims the
 * texts around the tags. lex finds each opener, find_close looks for the matching end past C++
 * literals, and the first malformed tag ends the run with a Diagnostic. A running line number
 * gives each token its line in the source. apply_whitespace_rules comes last because a tag can
 * affect the texts on both sides of it.
 */
#include "tools/template_compiler/lexer.h"

#include "base/ascii.h"


#include <algorithm>
#include <cstddef>
#include <utility>

namespace templatec {
namespace {

constexpr auto npos = std::string_view::npos;

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int count_lines(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string_view opener_text(TokenKind kind)
{
    switch (kind) {
    case TokenKind::output:
        return "{{";
    case TokenKind::statement:
        return "{%";
    case TokenKind::comment:
        return "{#";
    case TokenKind::text:
        break;
    }
    return "";
}

// At most one of the two is set; when both stay npos, the tag is never closed.
struct Scan {
    std::size_t close = npos; // where the closing delimiter starts
    std::size_t bad_literal = npos; // where an unterminated string or character literal starts
};

// Finds the end of a tag's content from `from`. C++ string and character literals are skipped, so "%}" or "}}"
// inside one does not end the tag; in a {{ }} braces are counted, so `View{.a = T{}}` ends at the right "}}".
Scan find_close(std::string_view source, std::size_t from, TokenKind kind)
{
    if (kind == TokenKind::comment)
        return {.close = source.find("#}", from)};
    int depth = 0;
    for (std::size_t i = from; i < source.size(); ++i) {
        const char c = source[i];
        // An apostrophe after a digit is a digit separator (1'000), anywhere else it opens a character literal.
        const bool quote = c == '"' || (c == '\'' && !(i > from && is_hex_digit(source[i - 1])));
        if (quote) {
            std::size_t j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. That step can carry j past the end, hence the bounds test before source[j]
            // is read below. A bare line break stops the search and leaves the literal
            // unterminated.
            while (j < source.size() && source[j] != c && source[j] != '\n')
                j += source[j] == '\\' ? 2 : 1;
            if (j >= source.size() || source[j] != c)
                return {.bad_literal = i};
            i = j;
            continue;
        }
        // Braces do not count in a statement: the first "%}" outside a literal ends it.
        if (kind == TokenKind::statement) {
            if (c == '%' && i + 1 < source.size() && source[i + 1] == '}')
                return {.close = i};
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // In `{{ View{.a = T{}}}}` the depth goes 1, 2, 1, 0, and only then does "}}" close
            // the tag.
            if (depth == 0 && i + 1 < source.size() && source[i + 1] == '}')
                return {.close = i};
            // A stray "}" leaves the depth at 0, so a later "}}" can still close the tag.
            depth = std::max(depth - 1, 0);
        }
    }
    return {};
}

// Whitespace control: how many bytes each text token loses at its front and back, decided on the texts as written.
void apply_whitespace_rules(std::vector<Token>& tokens)
{
    // The counts are gathered first and the texts cut later, so one tag's trimming cannot change
    // what the next tag sees.
    std::vector<std::size_t> front(tokens.size(), 0);
    std::vector<std::size_t> back(tokens.size(), 0);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& tag = tokens[i];
        if (tag.kind == TokenKind::text)
            continue;
        const bool block_tag = tag.kind != TokenKind::output;
        if (i > 0 && tokens[i - 1].kind == TokenKind::text) {
            const std::string& text = tokens[i - 1].text;
            if (tag.strip_before) {
                std::size_t keep = text.size();
                while (keep > 0 && base::is_ascii_white_space(text[keep - 1]))
                    --keep;
                back[i - 1] = text.size() - keep;
            } else if (block_tag) {
                // Only indentation: the tag must be the first thing on its line.
                const std::size_t newline = text.rfind('\n');
                const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
                const bool indentation_only =
                    base::trim_ascii(std::string_view(text).substr(start), base::spaces_and_tabs).empty();
                // Without a line break the text must open the file: the blanks in `{% a %}  {% b
                // %}` follow another tag on the same line and stay.
                if (indentation_only && (newline != std::string::npos || i - 1 == 0))
                    back[i - 1] = text.size() - start;
            }
        }
        if (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::text) {
            const std::string& text = tokens[i + 1].text;
            if (tag.strip_after) {
                std::size_t skip = 0;
                while (skip < text.size() && base::is_ascii_white_space(text[skip]))
                    ++skip;
                front[i + 1] = skip;
            } else if (block_tag) {
                // Blanks between the tag and the line break keep that break in the text.
                if (text.starts_with("\n"))
                    front[i + 1] = 1;
                else if (text.starts_with("\r\n"))
                    front[i + 1] = 2;
            }
        }
    }
    std::vector<Token> kept;
    kept.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.kind == TokenKind::text) {
            const std::size_t size = token.text.size();
            // Both sides can claim the same blanks: two spaces between `-%}` and `{%-` give 2 + 2
            // against a size of 2. Such a text is dropped, which also keeps the unsigned
            // subtraction below from wrapping.
            if (front[i] + back[i] >= size)
                continue;
            // Counted before the text is cut, so the token gets the line of its first remaining
            // character.
            token.line += count_lines(std::string_view(token.text).substr(0, front[i]));
            token.text = token.text.substr(front[i], size - front[i] - back[i]);
        }
        kept.push_back(std::move(token));
    }
    tokens = std::move(kept);
}

} // namespace
} // namespace templatec

base::Result<std::vector<templatec::Token>, templatec::Diagnostic> templatec::lex(std::string_view file,
                                                                                   std::string_view source)
{
    // The file's final line break is not part of its text, so an included component adds none.
    if (source.ends_with("\n"))
        source.remove_suffix(1);
    if (source.ends_with("\r"))
        source.remove_suffix(1);

    std::vector<Token> tokens;
    std::size_t pos = 0;
    int line = 1;
    while (pos < source.size()) {
        // A "{" not followed by "{", "%" or "#" is plain text, as in a CSS rule; the size test
        // keeps a final "{" from reading past the end.
        std::size_t open = source.find('{', pos);
        while (open != npos && (open + 1 >= source.size() || std::string_view("{%#").find(source[open + 1]) == npos))
            open = source.find('{', open + 1);
        const std::size_t text_end = open == npos ? source.size() : open;
        if (text_end > pos) {
            const std::string_view text = source.substr(pos, text_end - pos);
            tokens.push_back({.kind = TokenKind::text, .text = std::string(text), .line = line});
            // From here line is that of the opener, and the positions inside the tag are counted
            // from it.
            line += count_lines(text);
        }
        if (open == npos)
            break;

        const TokenKind kind = source[open + 1] == '{'   ? TokenKind::output
                               : source[open + 1] == '%' ? TokenKind::statement
                                                         : TokenKind::comment;
        std::size_t content = open + 2;
        const bool strip_before = content < source.size() && source[content] == '-';
        if (strip_before)
            ++content;
        const Scan scan = find_close(source, content, kind);
        // Tested first, since an unterminated literal leaves close at npos too.
        if (scan.bad_literal != npos)
            return base::unexpected(Diagnostic{std::string(file), line + count_lines(source.substr(open, scan.bad_literal - open)),
                                               "unterminated string literal"});
        if (scan.close == npos)
            return base::unexpected(Diagnostic{std::string(file), line,
                                               "unclosed `" + std::string(opener_text(kind)) + "`"});
        std::string_view inner = source.substr(content, scan.close - content);
        const bool strip_after = inner.ends_with("-");
        if (strip_after)
            inner.remove_suffix(1);
        const std::size_t first = std::min(inner.find_first_not_of(" \t\r\n\f\v"), inner.size());
        tokens.push_back({.kind = kind,
                          .text = std::string(base::trim_ascii(inner)),
                          .line = line + count_lines(source.substr(open, content - open + first)),
                          .strip_before = strip_before,
                          .strip_after = strip_after});
        line += count_lines(source.substr(open, scan.close + 2 - open));
        pos = scan.close + 2;
    }
    apply_whitespace_rules(tokens);
    return tokens;
}
