/*
 * Turns a template's source into a tree by recursive descent. The source is checked for valid
 * UTF-8 and split into tokens, then one Parser walks them with a single cursor. parse_body
 * collects nodes until it meets an end or middle tag and hands that tag back in an Ending, and its
 * caller decides whether the tag fits. The handlers of `if`, `for` and `block` re-enter parse_body
 * through nested_body. The first error ends the parse, so parser state is not restored on failing
 * paths, and a Parser serves one run because the result is moved out of it.
 */
#include "tools/template_compiler/parser.h"

#include "tools/template_compiler/lexer.h"
#include "base/ascii.h"
#include "base/utf8.h"

#include <cstddef>
#include <map>
#include <utility>

namespace templatec {
namespace {

bool is_name_char(char c)
{
    // Plain ranges keep the test independent of the locale, and a byte of a non-ASCII letter fails
    // it, so such a letter ends a name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Splits a statement into its tag name and the rest.
std::pair<std::string_view, std::string_view> split_tag(std::string_view content)
{
    // The name ends at the first byte that cannot belong to one: `if(x)` gives `if` and `(x)`, and
    // `endif` gives an empty rest. Both results are views into `content`, which line_of_part needs
    // later.
    std::size_t end = 0;
    while (end < content.size() && is_name_char(content[end]))
        ++end;
    return {content.substr(0, end), base::trim_ascii(content.substr(end))};
}

// The text of a leading `"..."`, and what follows it; nothing when `args` does not start with a closed string.
std::optional<std::pair<std::string_view, std::string_view>> split_quoted(std::string_view args)
{
    if (!args.starts_with('"'))
        return std::nullopt;
    // There is no escape character, so the next quote closes the string: `"a.html" with v` gives
    // `a.html` and `with v`.
    const std::size_t close = args.find('"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return std::pair{args.substr(1, close - 1), base::trim_ascii(args.substr(close + 1))};
}

// A template path must stay inside the template folder: relative, with no "." or ".." parts.
bool is_template_path(std::string_view path)
{
    if (path.empty() || path.starts_with('/') || path.find('\\') != std::string_view::npos)
        return false;
    // Each pass tests the part between two slashes. `a//b` and `a/` fail on an empty part,
    // `a/../b` fails on its middle part, and `pages/login.html` passes once no slash is left.
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

// The line on which `part`, a piece of the token's text, starts.
int line_of_part(const Token& token, std::string_view part)
{
    const auto offset = static_cast<std::size_t>(part.data() - token.text.data());
    int line = token.line;
    for (std::size_t i = 0; i < offset && i < token.text.size(); ++i)
        line += token.text[i] == '\n';
    return line;
}

// The tag that ended a body: an end or middle tag (endif, elif, else, endfor, endblock), or nothing at the end.
struct Ending {
    std::string name;
    std::string args;
    int line = 0;
    // Later than `line` when a tag is written over several lines and its arguments do not start on
    // the first.
    int args_line = 0;
};

// Callers pass only names that parse_body accepts as endings, so the last return stands for
// `endblock`.
std::string_view opener_of(std::string_view end_tag)
{
    if (end_tag == "endif" || end_tag == "elif" || end_tag == "else")
        return "if";
    if (end_tag == "endfor")
        return "for";
    return "block";
}

class Parser {
public:
    Parser(std::string path, std::string file, std::vector<Token> tokens) : tokens_(std::move(tokens))
    {
        template_.path = std::move(path);
        template_.file = std::move(file);
    }

    base::Result<Template, Diagnostic> run()
    {
        Ending ending;
        // No tag is open at the top level, so an ending that comes back here is a stray one.
        template_.body = TRY(parse_body(ending));
        if (!ending.name.empty())
            return fail(ending.line, "`" + ending.name + "` without an open `" + std::string(opener_of(ending.name)) +
                                         "`");
        // The check looks at the finished top-level nodes, so it has to wait until the whole body
        // is parsed.
        if (template_.extends)
            TRY(check_child_top_level());
        return std::move(template_);
    }

private:
    base::Unexpected<Diagnostic> fail(int line, std::string message) const
    {
        return base::unexpected(Diagnostic{template_.file, line, std::move(message)});
    }

    // Nodes up to the next end or middle tag, which is left in `ending` (empty name at the end of the tokens).
    base::Result<Body, Diagnostic> parse_body(Ending& ending)
    {
        Body body;
        while (next_ < tokens_.size()) {
            // The cursor moves on before the token is handled. A nested parse_body therefore
            // starts right after the opening tag, and the outer one resumes right after the
            // closing tag.
            const Token& token = tokens_[next_++];
            switch (token.kind) {
            case TokenKind::text:
                // White space is not content, so blank lines may stand before `extends` and
                // between front matter comments.
                if (!base::is_ascii_blank(token.text))
                    seen_content_ = true;
                body.push_back({Text{token.text, first_text_line(token)}});
                break;
            case TokenKind::comment:
                TRY(comment(token));
                break;
            case TokenKind::output:
                seen_content_ = true;
                body.push_back(TRY(output(token)));
                break;
            case TokenKind::statement: {
                const auto [name, args] = split_tag(token.text);
                if (name == "endif" || name == "elif" || name == "else" || name == "endfor" || name == "endblock") {
                    // The ending tag is consumed here without a check against the open tag;
                    // nested_body or run() does that. args_line lets an `elif` condition keep its
                    // own line.
                    ending = {std::string(name), std::string(args), token.line, line_of_part(token, args)};
                    return body;
                }
                // `extends` adds no node and does not count as content. Front matter that follows
                // it is refused through `template_.extends` instead.
                if (name == "extends") {
                    TRY(extends(token, args));
                    break;
                }
                // Set before the tag's own body is parsed, so that an `extends` or a front matter
                // comment nested inside it is refused.
                seen_content_ = true;
                if (name == "if")
                    body.push_back(TRY(if_tag(token, args)));
                else if (name == "for")
                    body.push_back(TRY(for_tag(token, args)));
                else if (name == "block")
                    body.push_back(TRY(block(token, args)));
                else if (name == "set")
                    body.push_back(TRY(set(token, args)));
                else if (name == "include")
                    body.push_back(TRY(include(token, args)));
                else if (name.empty())
                    return fail(token.line, "a `{%` tag needs a name");
                else
                    return fail(token.line, "unknown tag `" + std::string(name) + "`");
                break;
            }
            }
        }
        // Callers reuse one Ending for several bodies. Without this reset, an `elif` left from the
        // previous body would look like a closing tag when the tokens run out.
        ending = {};
        return body;
    }

    static int first_text_line(const Token& token)
    {
        int line = token.line;
        for (char c : token.text) {
            if (!base::is_ascii_white_space(c))
                break;
            line += c == '\n';
        }
        return line;
    }

    // The body of a tag opened at `line`, which must end with one of `ends`.
    base::Result<Body, Diagnostic> nested_body(std::string_view tag, int line, std::initializer_list<std::string_view> ends,
                                               Ending& ending)
    {
        Body body = TRY(parse_body(ending));
        // Running out of tokens is reported at the opening tag, since there is no closing tag to
        // point to.
        if (ending.name.empty())
            return fail(line, "`" + std::string(tag) + "` is not closed");
        for (std::string_view end : ends) {
            if (ending.name == end)
                return body;
        }
        return fail(ending.line, "`" + ending.name + "` does not close the `" + std::string(tag) + "` opened at line " +
                                     std::to_string(line));
    }

    static base::Result<void, std::string> no_arguments(const Ending& ending)
    {
        // The error is a bare string because a static method has no file name; callers turn it
        // into a diagnostic at the ending's line. `endblock` does not come through here, as it may
        // repeat the block's name.
        if (!ending.args.empty())
            return base::unexpected("`" + ending.name + "` takes no arguments");
        return {};
    }

    base::Result<void, Diagnostic> comment(const Token& token)
    {
        const std::string_view text = token.text;
        const bool is_view = text.starts_with("view:");
        const bool is_include = text.starts_with("include:");
        // Any other comment is dropped without a node and without counting as content, so it may
        // stand anywhere, even before `extends`.
        if (!is_view && !is_include)
            return {};
        const std::string_view key = is_view ? "view:" : "include:";
        if (seen_content_ || template_.extends)
            return fail(token.line, "`" + std::string(key) + "` must stand at the top of the template, before any other tag or text");
        const std::string_view value = base::trim_ascii(text.substr(key.size()));
        // The view may be declared once, while `include:` may be repeated and its headers keep
        // their order.
        if (is_view) {
            if (template_.view)
                return fail(token.line, "the template declares its view twice");
            if (value.empty())
                return fail(token.line, "`view:` needs the C++ type of the view");
            template_.view = std::string(value);
            return {};
        }
        // The length test refuses an empty `""` or `<>`. The delimiters are stored with the name,
        // so the two header forms stay distinguishable.
        const bool quoted = value.size() > 2 && ((value.front() == '"' && value.back() == '"') ||
                                                 (value.front() == '<' && value.back() == '>'));
        if (!quoted)
            return fail(token.line, "`include:` needs a header as \"path/name.h\" or <name>");
        template_.headers.emplace_back(value);
        return {};
    }

    base::Result<Node, Diagnostic> output(const Token& token)
    {
        std::string_view expression = token.text;
        if (expression.empty())
            return fail(token.line, "empty `{{ }}`");
        // Only this exact spelling is the parent block's content; anything else is kept as a C++
        // expression.
        if (expression == "super()")
            return Node{Super{token.line}};
        Filter filter = Filter::none;
        // Only a trailing `| raw` or `| exact` is a filter; `||` and other uses of `|` are C++.
        const std::size_t bar = expression.rfind('|');
        // The last bar decides. In `a || raw` the character before it is another bar, so the
        // expression stays whole; in `a | b` the name is no filter, so it stays whole too; `x |
        // raw` becomes `x` with the raw filter.
        if (bar != std::string_view::npos && bar > 0 && expression[bar - 1] != '|') {
            const std::string_view name = base::trim_ascii(expression.substr(bar + 1));
            if (name == "raw" || name == "exact") {
                filter = name == "raw" ? Filter::raw : Filter::exact;
                expression = base::trim_ascii(expression.substr(0, bar));
                if (expression.empty())
                    return fail(token.line, "`| " + std::string(name) + "` needs a value before it");
            }
        }
        return Node{Output{std::string(expression), filter, token.line}};
    }

    base::Result<void, Diagnostic> extends(const Token& token, std::string_view args)
    {
        // Tested first, so that a second `extends` gets this message even when content stands
        // between the two.
        if (template_.extends)
            return fail(token.line, "the template extends another twice");
        if (seen_content_ || depth_ > 0)
            return fail(token.line, "`extends` must be the first tag of the template");
        const auto quoted = split_quoted(args);
        // Nothing may follow the closing quote, unlike in `include`, which accepts a `with` part
        // there.
        if (!quoted || !quoted->second.empty())
            return fail(token.line, "expected `{% extends \"path.html\" %}`");
        if (!is_template_path(quoted->first))
            return fail(token.line, "template paths are relative to the template folder, without `.` or `..` parts");
        template_.extends = Extends{std::string(quoted->first), token.line};
        return {};
    }

    base::Result<Node, Diagnostic> if_tag(const Token& token, std::string_view condition)
    {
        if (condition.empty())
            return fail(token.line, "`if` needs a condition");
        // Failing returns below leave the depth raised, which does no harm because the first error
        // ends the whole parse.
        ++depth_;
        If node;
        Ending ending;
        // TRY must not stand inside a braced initializer: leaving it early would skip destroying the members
        // built before it.
        Body first = TRY(nested_body("if", token.line, {"elif", "else", "endif"}, ending));
        // The first branch is added unconditionally, so an If has at least one, and line_of
        // depends on that.
        node.branches.push_back({std::string(condition), line_of_part(token, condition), std::move(first)});
        while (ending.name == "elif") {
            if (ending.args.empty())
                return fail(ending.line, "`elif` needs a condition");
            // The condition and its line must be copied out before nested_body runs, because that
            // call overwrites `ending` with the tag that closes this branch.
            Branch branch{ending.args, ending.args_line, {}};
            branch.body = TRY(nested_body("if", token.line, {"elif", "else", "endif"}, ending));
            node.branches.push_back(std::move(branch));
        }
        if (ending.name == "else") {
            if (auto checked = no_arguments(ending); !checked)
                return fail(ending.line, checked.error());
            // Saved now because parsing the else body replaces `ending`, and the message below
            // needs this line.
            const int else_line = ending.line;
            // `elif` and `else` are accepted as ends here only so that the next check can report
            // them as standing after the `else`, rather than as tags that do not close the `if`.
            node.else_body = TRY(nested_body("if", token.line, {"elif", "else", "endif"}, ending));
            if (ending.name != "endif")
                return fail(ending.line, "`" + ending.name + "` after the `else` of line " + std::to_string(else_line));
        }
        // Each path that gets here has `endif` as its ending, since the loop has used up every
        // `elif` and the `else` body must end with it.
        if (auto checked = no_arguments(ending); !checked)
            return fail(ending.line, checked.error());
        --depth_;
        return Node{std::move(node)};
    }

    base::Result<Node, Diagnostic> for_tag(const Token& token, std::string_view args)
    {
        // for <name> in <range>, or for [a, b] in <range>
        std::size_t target_end = 0;
        // A bracketed target runs through the first `]`. When there is none, the length becomes 0
        // and the empty target is refused below.
        if (args.starts_with('[')) {
            target_end = args.find(']');
            target_end = target_end == std::string_view::npos ? 0 : target_end + 1;
        } else {
            while (target_end < args.size() && is_name_char(args[target_end]))
                ++target_end;
        }
        const std::string_view target = args.substr(0, target_end);
        const std::string_view rest = args.substr(target_end);
        // `in` must be a word of its own with white space on both sides. For `item in items` the
        // rest is ` in items`, which gives the range `items`; for `item inside x` the third letter
        // is `s`, so it is refused.
        const bool in_follows = rest.size() > 4 && base::is_ascii_white_space(rest[0])
                                && base::trim_ascii(rest).starts_with("in") && base::trim_ascii(rest).size() > 2
                                && base::is_ascii_white_space(base::trim_ascii(rest)[2]);
        const std::string_view range
            = in_follows ? base::trim_ascii(base::trim_ascii(rest).substr(2)) : std::string_view();
        // A plain target must be an identifier, so `2x` fails. The names inside brackets are not
        // checked here and pass on as written.
        if (target.empty() || (target[0] != '[' && !is_identifier(target)) || range.empty())
            return fail(token.line, "expected `{% for name in range %}`");
        ++depth_;
        Ending ending;
        Body body = TRY(nested_body("for", token.line, {"endfor"}, ending));
        // The line numbers are taken from views into the token, not from the strings copied beside
        // them, as line_of_part requires.
        For node{std::string(target), std::string(range), line_of_part(token, target), line_of_part(token, range),
                 std::move(body)};
        if (auto checked = no_arguments(ending); !checked)
            return fail(ending.line, checked.error());
        --depth_;
        return Node{std::move(node)};
    }

    base::Result<Node, Diagnostic> block(const Token& token, std::string_view name)
    {
        if (!is_identifier(name))
            return fail(token.line, "expected `{% block name %}`");
        // The name is registered before the body is parsed, so a block nested in one of the same
        // name is caught as well. A failed emplace keeps the first entry, whose line the message
        // quotes.
        const auto [previous, added] = block_lines_.emplace(std::string(name), token.line);
        if (!added)
            return fail(token.line, "block `" + std::string(name) + "` is defined twice (first at line " +
                                        std::to_string(previous->second) + ")");
        ++depth_;
        Ending ending;
        Body body = TRY(nested_body("block", token.line, {"endblock"}, ending));
        Block node{std::string(name), token.line, std::move(body)};
        // The name after `endblock` is optional, but when given it must equal the opening one.
        if (!ending.args.empty() && ending.args != name)
            return fail(ending.line, "`endblock " + ending.args + "` closes block `" + std::string(name) + "`");
        --depth_;
        return Node{std::move(node)};
    }

    base::Result<Node, Diagnostic> set(const Token& token, std::string_view args)
    {
        std::size_t name_end = 0;
        while (name_end < args.size() && is_name_char(args[name_end]))
            ++name_end;
        const std::string_view name = args.substr(0, name_end);
        const std::string_view rest = base::trim_ascii(args.substr(name_end));
        // `==` is refused so that `x == 1` is not read as setting `x` to `= 1`. For `n = a + b`
        // the name is `n` and the expression `a + b`.
        if (!is_identifier(name) || !rest.starts_with('=') || rest.starts_with("==")
            || base::trim_ascii(rest.substr(1)).empty())
            return fail(token.line, "expected `{% set name = expression %}`");
        const std::string_view expression = base::trim_ascii(rest.substr(1));
        return Node{Set{std::string(name), std::string(expression), line_of_part(token, expression)}};
    }

    base::Result<Node, Diagnostic> include(const Token& token, std::string_view args)
    {
        const auto quoted = split_quoted(args);
        if (!quoted)
            return fail(token.line, "expected `{% include \"path.html\" %}` or `{% include \"path.html\" with view %}`");
        if (!is_template_path(quoted->first))
            return fail(token.line, "template paths are relative to the template folder, without `.` or `..` parts");
        // Without a `with` part the view expression stays empty as nullopt, and the node keeps the
        // tag's line.
        Include node{std::string(quoted->first), std::nullopt, token.line};
        const std::string_view rest = quoted->second;
        if (!rest.empty()) {
            // White space must follow the word, so `withuser` is refused, and so is `with` alone.
            if (!rest.starts_with("with") || rest.size() < 5 || !base::is_ascii_white_space(rest[4])
                || base::trim_ascii(rest.substr(4)).empty())
                return fail(token.line, "expected `with <view expression>` after the included template's path");
            node.view_expression = std::string(base::trim_ascii(rest.substr(4)));
            // The line moves to the view expression, which may start on a later line than the tag.
            node.line = line_of_part(token, base::trim_ascii(rest.substr(4)));
        }
        return Node{std::move(node)};
    }

    // A template that extends another is only a set of block overrides: any other text would never be written.
    base::Result<void, Diagnostic> check_child_top_level()
    {
        // Blank text between blocks is left out of the new body. A node is moved only once it is
        // known to be a block; on failure the partly moved body is abandoned with the parse.
        Body kept;
        for (Node& node : template_.body) {
            if (const auto* text = std::get_if<Text>(&node.value)) {
                if (base::is_ascii_blank(text->text))
                    continue;
                return fail(text->line, "text outside a block in a template that extends another");
            }
            if (!std::holds_alternative<Block>(node.value))
                return fail(line_of(node), "only `block` tags may stand outside blocks in a template that extends another");
            kept.push_back(std::move(node));
        }
        template_.body = std::move(kept);
        return {};
    }

    static int line_of(const Node& node)
    {
        return std::visit(
            [](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // An If is placed by its first condition; the other node kinds carry a line of
                // their own.
                if constexpr (std::is_same_v<T, If>)
                    return value.branches.front().line;
                else
                    return value.line;
            },
            node.value);
    }

    std::vector<Token> tokens_;
    // Index of the next unread token, shared by all nested parse_body calls and only ever moved
    // forward.
    std::size_t next_ = 0;
    Template template_;
    // Set by visible text, an output or any tag but `extends`, and not cleared again; from then on
    // `extends` and front matter are refused.
    bool seen_content_ = false;
    int depth_ = 0;
    // Covers the whole template, nested blocks included, so a block name is unique per template
    // and not per level.
    std::map<std::string, int, std::less<>> block_lines_;
};

// The line of the first byte that breaks UTF-8, found line by line.
int first_invalid_utf8_line(std::string_view source)
{
    int line = 1;
    std::size_t start = 0;
    // `<=` lets the empty piece after a final newline be visited, where find and substr are still
    // valid.
    while (start <= source.size()) {
        const std::size_t end = source.find('\n', start);
        const std::string_view text = source.substr(start, end == std::string_view::npos ? end : end - start);
        if (!base::is_valid_utf8(text))
            return line;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
        ++line;
    }
    // 0 means that each line was valid; parse_template calls this only for a source that failed
    // the check as a whole.
    return 0;
}

} // namespace
} // namespace templatec

// C++ keywords pass this test, so code that needs a usable C++ name must check for them
// separately, as template_names does for folders.
bool templatec::is_identifier(std::string_view name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name) {
        if (!is_name_char(c))
            return false;
    }
    return true;
}

base::Result<templatec::Template, templatec::Diagnostic> templatec::parse_template(std::string path, std::string file,
                                                                                   std::string_view source)
{
    // Checked before lexing, so the lexer and the parser only meet valid UTF-8.
    if (!base::is_valid_utf8(source))
        return base::unexpected(Diagnostic{file, first_invalid_utf8_line(source), "the template is not valid UTF-8"});
    auto tokens = TRY(lex(file, source));
    // `file` is moved only here because lex() and the error above still need it.
    return Parser(std::move(path), std::move(file), std::move(tokens)).run();
}
