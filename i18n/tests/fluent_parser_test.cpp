/*
 * Checks the Fluent parser from source text to syntax tree and error list. Table cases with good
 * syntax go through parse, a bundle and the resolver, so they compare the final text of message
 * `key`; the table of broken sources stops at the parse result and compares code, line and column.
 * Those broken sources end in a good message `after`, which proves that parsing picks up again
 * behind the junk. Later tests read the tree itself, directly or flattened by outline(), and the
 * last two drive nesting past its limit and then stay within it.
 */
#include "i18n/fluent/parser.h"

#include "i18n/fluent/bundle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace fluent = i18n::fluent;
namespace ast = i18n::fluent::ast;

// The text of message `id` of `source`, formatted without arguments and without isolation marks; parse and
// resolve errors fail the test.
std::string value_text(const std::string& source, const std::string& id)
{
    auto resource = std::make_shared<ast::Resource>(fluent::parse(source));
    // EXPECT does not stop the helper: after a parse error the bundle still gets whatever did
    // parse, so a failing case reports both the error list and the text that came out.
    EXPECT_EQ(fluent::to_debug_list(resource->errors), "[]");
    // Without a number hook the runtime's own display writes the numbers, so the expected texts
    // hold no locale grouping or decimal comma.
    fluent::Bundle bundle("en", {.use_isolating = false, .number_hook = nullptr});
    bundle.add_resource(resource);
    const ast::Message* message = bundle.message(id);
    // A message may exist with attributes alone, so the value is checked as well as the pointer.
    // ASSERT macros return without a value and cannot be used in a function that returns a string;
    // ADD_FAILURE with an explicit return does that job.
    if (!message || !message->value) {
        ADD_FAILURE() << "no value for " << id;
        return {};
    }
    std::vector<fluent::ResolverError> errors;
    std::string text = bundle.format_pattern(*message->value, nullptr, errors);
    EXPECT_EQ(fluent::to_string(errors), "[]");
    return text;
}

// One source and the text it must resolve to. The name becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores, as GoogleTest demands.
struct TextCase {
    const char* name;
    std::string source;
    std::string expected; // the value of message "key"
    // GoogleTest finds this friend by argument-dependent lookup and prints the short name for a
    // parameter; without it the parameter would be dumped as raw bytes.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class PatternText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PatternText, ReadsAsFluentDefines)
{
    EXPECT_EQ(value_text(GetParam().source, "key"), GetParam().expected);
}

// In the dedent case the continuation lines are indented by 4, 6 and 4 spaces; the common 4 are
// cut and the second line keeps 2. Text on the line of the `=` has no indent to count, so in the
// next case all 8 spaces go. An escape beyond U+10FFFF, such as \UFFFFFF, gives U+FFFD. Number
// literals lose leading zeros but keep written fraction zeros: 007 gives 7, while 1.50 stays 1.50.
const TextCase text_cases[] = {
    {"Inline", "key = Hello, world!  \n", "Hello, world!"},
    {"BlockStartsOnNextLine", "key =\n    Hello\n", "Hello"},
    {"ContinuationIsDedentedByCommonIndent", "key =\n    first\n      second\n    third\n", "first\n  second\nthird"},
    {"InlineFirstLineDoesNotCountForIndent", "key = first\n        second\n", "first\nsecond"},
    {"BlankLinesInsideAreKept", "key =\n    one\n\n\n    two\n", "one\n\n\ntwo"},
    {"TrailingBlankLinesAreDropped", "key = one\n\n\nnext = x\n", "one"},
    {"CrLfLineEndsBecomeLf", "key =\r\n    one\r\n    two\r\n", "one\ntwo"},
    {"LoneCarriageReturnIsText", "key = a\rb\n", "a\rb"},
    {"UnindentedPlaceableContinues", "key = a\n{ \"b\" }\n", "a\nb"},
    {"SpecialCharsMidLineAreText", "key = a [b] *c .d\n", "a [b] *c .d"},
    {"StringEscapes", "key = { \"q\\\" b\\\\ \\u0041\\U01F600 \\UFFFFFF\" }\n", "q\" b\\ A\U0001F600 \uFFFD"},
    {"NumberLiteralKeepsWrittenFraction", "key = { 1.50 } { -3 } { 007 }\n", "1.50 -3 7"},
    {"NestedPlaceable", "key = { { \"deep\" } }\n", "deep"},
    {"StringSelectorPicksEqualKey", "key = { \"b\" ->\n  [a] A\n *[b] B\n  [c] C\n}\n", "B"},
    {"MultilineVariant", "key = { 1 ->\n    *[other]\n        line one\n        line two\n}\n", "line one\nline two"},
    {"CommentsAround", "### resource\n\n## group\n\n# comment\nkey = v\n# trailing\n", "v"},
};

// The last argument names each instance after its case; by default GoogleTest would number them,
// and a failure would then have to be counted out in the table.
INSTANTIATE_TEST_SUITE_P(Fluent, PatternText, ::testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One source with a single error, followed by the good message `after`. Lines and columns count
// from 1, and columns count code points, not bytes.
struct ErrorCase {
    const char* name;
    std::string source;
    std::string code;
    std::size_t line;
    std::size_t column;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class SyntaxError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SyntaxError, BecomesJunkWithPositionAndCode)
{
    const auto& c = GetParam();
    ast::Resource resource = fluent::parse(c.source);
    // This has to be an ASSERT, because the lines below index the first error. More than one error
    // would mean that the parser reported the same broken entry twice or resumed too early.
    ASSERT_EQ(resource.errors.size(), 1u) << fluent::to_debug_list(resource.errors);
    const auto& error = resource.errors[0];
    EXPECT_EQ(error.code(), c.code) << error.to_string();
    EXPECT_EQ(error.line, c.line) << error.to_string();
    EXPECT_EQ(error.column, c.column) << error.to_string();
    // The offset may equal the size, since an error can stand at the very end of the text.
    EXPECT_LE(error.offset, c.source.size());
    // The entry after the broken one still parses.
    ASSERT_FALSE(resource.body.empty());
    // get_if gives null when the last entry is junk or a comment, which happens if recovery
    // swallows the line of `after`.
    const auto* last = std::get_if<ast::Message>(&resource.body.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->id, "after");
}

const ErrorCase error_cases[] = {
    {"SelectWithoutDefault", "key = { $n ->\n    [one] x\n    [few] y\n}\nafter = ok\n", "E0010", 4, 1},
    {"TwoDefaults", "key = { $n ->\n   *[one] x\n   *[few] y\n}\nafter = ok\n", "E0015", 3, 4},
    {"NoVariants", "key = { $n ->\n}\nafter = ok\n", "E0011", 2, 1},
    {"SelectOnOneLine", "key = { $n -> *[a] b }\nafter = ok\n", "E0003", 1, 15},
    {"MessageReferenceSelector", "key = { other ->\n *[a] b\n}\nafter = ok\n", "E0016", 1, 15},
    {"TermSelector", "key = { -brand ->\n *[a] b\n}\nafter = ok\n", "E0017", 1, 16},
    {"TermAttributePlaceable", "key = { -brand.short }\nafter = ok\n", "E0019", 1, 22},
    {"LowerCaseFunction", "key = { number($n) }\nafter = ok\n", "E0008", 1, 15},
    {"UnknownEscape", "key = { \"a\\n\" }\nafter = ok\n", "E0025", 1, 12},
    {"ShortUnicodeEscape", "key = { \"\\u00zz\" }\nafter = ok\n", "E0026", 1, 14},
    {"UnterminatedString", "key = { \"abc\nafter = ok\n", "E0020", 1, 13},
    {"ClosingBraceInText", "key = a } b\nafter = ok\n", "E0027", 1, 9},
    {"MessageWithoutValue", "key =\nafter = ok\n", "E0005", 1, 6},
    {"TermWithoutValue", "-brand =\nafter = ok\n", "E0006", 1, 9},
    {"IndentedEntry", "  key = v\nafter = ok\n", "E0002", 1, 1},
    {"CommentWithoutSpace", "#no space\nafter = ok\n", "E0003", 1, 2},
    {"MissingEquals", "key value\nafter = ok\n", "E0003", 1, 5},
    {"ColumnCountsCodePoints", "key = żółć }\nafter = ok\n", "E0027", 1, 12},
    {"DuplicateNamedArgument", "key = { F(a: 1, a: 2) }\nafter = ok\n", "E0022", 1, 18},
    {"PositionalAfterNamed", "key = { F(a: 1, $x) }\nafter = ok\n", "E0021", 1, 19},
    {"VariantLineStartsWithSpecialChar", "key = a\n  *b\nafter = ok\n", "E0002", 2, 1},
};

INSTANTIATE_TEST_SUITE_P(Fluent, SyntaxError, ::testing::ValuesIn(error_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FluentParser, ReadsTheFullSyntaxIntoTheTree)
{
    // One source holds a group comment, a term, a message with value and attribute, and a message
    // with attributes alone. The single-# comment sits directly above the term and is stored in
    // it, so it adds no entry of its own.
    ast::Resource resource = fluent::parse("## Group\n"
                                           "\n"
                                           "# About the brand\n"
                                           "-brand = Marrowfin\n"
                                           "    .short = tolvo\n"
                                           "greeting = Hi { $name }, { -brand(case: \"nominative\") } { NUMBER($n, "
                                           "minimumFractionDigits: 2) }\n"
                                           "    .title = { greeting.title } { other }\n"
                                           "attrs-only =\n"
                                           "    .a = A\n");
    ASSERT_EQ(fluent::to_debug_list(resource.errors), "[]");
    // Four entries: the group comment, `-brand`, `greeting` and `attrs-only`. The count is
    // asserted first because the lines below index the body.
    ASSERT_EQ(resource.body.size(), 4u);

    const auto& group = std::get<ast::Comment>(resource.body[0]);
    EXPECT_EQ(group.level, ast::CommentLevel::Group);
    EXPECT_EQ(group.content, "Group");

    const auto& term = std::get<ast::Term>(resource.body[1]);
    EXPECT_EQ(term.id, "brand");
    EXPECT_EQ(term.comment, "About the brand");
    ASSERT_EQ(term.attributes.size(), 1u);
    EXPECT_EQ(term.attributes[0].id, "short");

    const auto& greeting = std::get<ast::Message>(resource.body[2]);
    ASSERT_TRUE(greeting.value);
    const auto& elements = greeting.value->elements;
    // Text and placeables alternate: "Hi ", $name, ", ", the term, " ", the call. Hence the term
    // reference is element 3 and the function call element 5.
    ASSERT_EQ(elements.size(), 6u);
    // std::get throws when the variant holds another kind of node, and GoogleTest reports the
    // exception as a failure, so no separate type checks are needed.
    const auto& term_ref = std::get<ast::TermReference>(std::get<ast::Placeable>(elements[3]).expression->value);
    ASSERT_TRUE(term_ref.arguments);
    EXPECT_EQ(term_ref.arguments->named.at(0).name, "case");
    const auto& call = std::get<ast::FunctionReference>(std::get<ast::Placeable>(elements[5]).expression->value);
    EXPECT_EQ(call.id, "NUMBER");
    EXPECT_EQ(call.arguments.positional.size(), 1u);
    // The literal keeps its spelling, so the comparison is with the string "2" and not with a
    // number.
    EXPECT_EQ(std::get<ast::NumberLiteral>(call.arguments.named.at(0).value).raw, "2");
    ASSERT_EQ(greeting.attributes.size(), 1u);
    const auto& title = greeting.attributes[0].value.elements;
    EXPECT_EQ(std::get<ast::MessageReference>(std::get<ast::Placeable>(title[0]).expression->value).attribute,
              "title");

    const auto& attrs_only = std::get<ast::Message>(resource.body[3]);
    EXPECT_FALSE(attrs_only.value);
    EXPECT_EQ(attrs_only.attributes.size(), 1u);
}

TEST(FluentParser, JunkKeepsTheBrokenTextWholeAndResumesAtTheNextEntry)
{
    std::string source = "ok-1 = fine\n"
                         "bad = { $n ->\n"
                         "    [one] x\n"
                         "}\n"
                         "  stray indented line\n"
                         "ok-2 = also fine\n";
    ast::Resource resource = fluent::parse(source);
    ASSERT_EQ(resource.body.size(), 3u);
    const auto& junk = std::get<ast::Junk>(resource.body[1]);
    // The junk runs from the start of `bad` up to the next line that begins an entry. The stray
    // indented line cannot begin one, so it joins the same junk instead of causing a second error.
    // The content must be the exact source bytes, starting at offset 12, right after "ok-1 = fine"
    // and its line end.
    EXPECT_EQ(junk.content, "bad = { $n ->\n    [one] x\n}\n  stray indented line\n");
    EXPECT_EQ(junk.offset, source.find("bad"));
    EXPECT_EQ(std::get<ast::Message>(resource.body[2]).id, "ok-2");
    EXPECT_EQ(resource.errors.size(), 1u);
}

TEST(FluentParser, EveryBrokenEntryIsReportedAtItsOwnLine)
{
    ast::Resource resource = fluent::parse("a = 1\nb\nc = 2\n\n}\ne = {\n");
    ASSERT_EQ(resource.errors.size(), 3u);
    EXPECT_EQ(resource.errors[0].line, 2u);
    EXPECT_EQ(resource.errors[0].column, 2u);
    EXPECT_EQ(resource.errors[1].line, 5u);
    EXPECT_EQ(resource.errors[1].column, 1u);
    // The placeable runs on over the line end and the text ends inside it.
    EXPECT_EQ(resource.errors[2].line, 7u);
    EXPECT_EQ(resource.errors[2].column, 1u);
    EXPECT_EQ(resource.errors[2].code(), "E0028");
}

TEST(FluentParser, ACommentAboveJunkStandsAlone)
{
    // A comment is attached only to an entry that parses. As `broken` becomes junk, the note stays
    // an entry of its own and must not slip down to `next`.
    ast::Resource resource = fluent::parse("# note\nbroken\nnext = v\n");
    ASSERT_EQ(resource.body.size(), 3u);
    EXPECT_EQ(std::get<ast::Comment>(resource.body[0]).content, "note");
    EXPECT_TRUE(std::holds_alternative<ast::Junk>(resource.body[1]));
    EXPECT_FALSE(std::get<ast::Message>(resource.body[2]).comment);
}

// One line per entry of the body: its kind, id, attribute ids and comment, or the junk's text.
std::string outline(const ast::Resource& resource)
{
    // Flattening the tree to text lets one string comparison check the kind, order and content of
    // all entries. The equals sign is written just for a message that has a value, and junk is
    // copied with its line ends, so a junk entry spans several lines.
    std::string out;
    auto attributes = [](const std::vector<ast::Attribute>& list) {
        std::string ids;
        for (const auto& attribute : list)
            ids += " ." + attribute.id;
        return ids;
    };
    auto comment = [](const std::optional<std::string>& text) { return text ? " #" + *text : std::string(); };
    // The last branch uses std::get without a test, so an entry of a kind not listed here throws
    // rather than being described wrongly.
    for (const ast::Entry& entry : resource.body) {
        if (const auto* message = std::get_if<ast::Message>(&entry))
            out += "message " + message->id + (message->value ? " =" : "") + attributes(message->attributes) +
                   comment(message->comment);
        else if (const auto* term = std::get_if<ast::Term>(&entry))
            out += "term " + term->id + attributes(term->attributes) + comment(term->comment);
        else if (const auto* junk = std::get_if<ast::Junk>(&entry))
            out += "junk [" + junk->content + "]";
        else
            out += "comment " + std::get<ast::Comment>(entry).content;
        out += "\n";
    }
    return out;
}

TEST(FluentParser, ALineThatIsNoAttributeEndsTheEntryBeforeIt)
{
    struct Case {
        const char* name;
        std::string source;
        std::string outline;
    };
    // Whatever parsed before the bad dot line is kept: in the third case `key` retains its value
    // and `.good`, and just the `.bad` line becomes junk. The last case differs, as `key` has
    // neither a value nor a good attribute before that line, so the junk starts at `key` itself.
    const Case cases[] = {
        {"dot line after a value", "key = Value\n    .Continued\nafter = ok\n",
         "message key =\njunk [    .Continued\n]\nmessage after =\n"},
        {"dot line after a term", "-brand = Value\n    .Continued\nafter = ok\n",
         "term brand\njunk [    .Continued\n]\nmessage after =\n"},
        {"bad attribute after a good one", "key = Value\n    .good = x\n    .bad\nafter = ok\n",
         "message key = .good\njunk [    .bad\n]\nmessage after =\n"},
        {"attribute without a value", "key = Value\n    .attr =\n\nafter = ok\n",
         "message key =\njunk [    .attr =\n\n]\nmessage after =\n"},
        {"broken placeable in an attribute", "key = Value\n    .attr = { $x\nafter = ok\n",
         "message key =\njunk [    .attr = { $x\n]\nmessage after =\n"},
        {"comments stay with their entries", "# about key\nkey = Value\n    .Continued\n# about after\nafter = ok\n",
         "message key = #about key\njunk [    .Continued\n]\nmessage after = #about after\n"},
        {"no value and no attribute", "key = \n    .Value\nafter = ok\n", "junk [key = \n    .Value\n]\nmessage after =\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ast::Resource resource = fluent::parse(c.source);
        EXPECT_EQ(outline(resource), c.outline);
        // One bad line must give one error, even where the entry before it is kept.
        EXPECT_EQ(resource.errors.size(), 1u) << fluent::to_debug_list(resource.errors);
    }
}

// Message `key` nested `depth` levels deep through one road (the opening and closing of each level, inside
// `before` and `after`), followed by a plain message `after`.
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& before = "",
                   const std::string& after = "")
{
    // With "{ " and " }" at depth 2 this builds `key = { { x } }`. Calls are valid just inside a
    // placeable, so they pass "{ " and " }" as the outer pair: `key = { NUMBER(NUMBER(x)) }`.
    std::string source = "key = " + before;
    for (int i = 0; i < depth; ++i)
        source += open;
    // The innermost x reads as text in a variant's pattern and as a message reference inside a
    // placeable or a call.
    source += "x";
    for (int i = 0; i < depth; ++i)
        source += close;
    return source + after + "\nafter = ok\n";
}

TEST(FluentParser, DeepNestingIsRefusedNotOverflowingTheStack)
{
    // Every road by which the grammar nests meets the one limit: placeables in placeables, selects in the
    // patterns of their variants, and calls in the arguments of calls. The deep selects once overflowed the
    // stack at 20,000 levels (2,000 with the sanitizers' bigger frames).
    struct Case {
        const char* road;
        std::string open;
        std::string close;
        std::string before;
        std::string after;
    };
    // The select openings contain a line break because a variant has to start on its own line. The
    // two select roads differ in where the variant's pattern begins: on the line of its key, or as
    // an indented block below it.
    const Case roads[] = {
        {"placeables", "{ ", " }", "", ""},
        {"selects", "{ $n ->\n *[other] ", "\n}", "", ""},
        {"selects in variant blocks", "{ 1 ->\n *[one]\n  ", "\n}", "", ""},
        {"function calls", "NUMBER(", ")", "{ ", " }"},
        {"term calls", "-t(", ")", "{ ", " }"},
        {"placeables in calls", "{ NUMBER(", ") }", "", ""},
    };
    for (const Case& road : roads) {
        for (int depth : {2000, 20000}) {
            SCOPED_TRACE(std::string(road.road) + " " + std::to_string(depth));
            ast::Resource resource = fluent::parse(nested(road.open, road.close, depth, road.before, road.after));
            // The thousands of closing braces and brackets left over must all fall into the same
            // junk; a parser that resumed among them would add errors of its own.
            ASSERT_EQ(resource.errors.size(), 1u) << fluent::to_debug_list(resource.errors);
            EXPECT_EQ(resource.errors[0].code(), "E0100");
            EXPECT_EQ(resource.errors[0].message, "Expressions are nested too deeply");
            EXPECT_EQ(std::get<ast::Message>(resource.body.back()).id, "after");
        }
    }
    // Nothing is ever closed here, so the code shows that the limit is met on the way down:
    // reading on to the end of the text would give another error.
    std::string unclosed = "key = " + std::string(100000, '{') + "\nafter = ok\n";
    ast::Resource resource = fluent::parse(unclosed);
    ASSERT_EQ(resource.errors.size(), 1u);
    EXPECT_EQ(resource.errors[0].code(), "E0100");
    EXPECT_EQ(std::get<ast::Message>(resource.body.back()).id, "after");
}

TEST(FluentParser, NestingWithinTheLimitIsKept)
{
    // Twenty selects deep is far more than any of our texts nests, and it still resolves to its innermost text.
    std::string source = nested("{ 1 ->\n *[other] ", "\n}", 20);
    EXPECT_EQ(value_text(source, "key"), "x");
}

} // namespace
