/*
 * Runs the template compiler over folders held in memory as maps from path to text, so no case
 * touches the disk. A local compile() turns the map keys into the list of paths to build and hands
 * the compiler one loader for this folder and one for the shared folder. The error table then
 * checks the exact diagnostics of inputs that must be refused, while the Generate tests pick one
 * generated file by its path and search its text for the expected C++. The loaders refer to the
 * maps without copying them, so the maps have to live until the compile call returns.
 */
#include "tools/template_compiler/compiler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Files = std::map<std::string, std::string>;

// The two folders differ in each setting, so an expected string shows which one it came from:
// `t/`, `out/` and `::ns` belong to the folder being compiled, `k/`, `kernel/` and `::kns` to the
// shared one. Changing a value here means changing the expected strings throughout this test.
templatec::Options options()
{
    // Designated initializers must follow the order in which the members are declared, so
    // reordering the members of the options type stops this from compiling.
    return {.root = "t",
            .output_prefix = "out",
            .namespace_name = "ns",
            .shared = templatec::SharedFolder{.root = "k", .output_prefix = "kernel", .namespace_name = "kns"}};
}

// The returned loader holds a reference to `files`, so the map must outlive it. Inside compile()
// both maps are parameters, and even the default empty map lives until the full call expression
// ends.
templatec::Loader loader_of(const Files& files)
{
    // The return type is spelled out because the two returns have different types, from which a
    // lambda cannot deduce one.
    return [&files](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        // An unknown path gives an empty optional instead of an empty text, which keeps a template
        // that does not exist apart from one that has no content.
        if (found == files.end())
            return std::nullopt;
        return found->second;
    };
}

// Compiles every template of `files` and the paths of `also`; `shared` is the shared folder, whose own run is
// elsewhere.
auto compile(const Files& files, const Files& shared = {}, const std::vector<std::string>& also = {})
{
    // A map iterates in key order, so the paths arrive sorted whatever order a case lists them in.
    // That is how `a-b.html` comes before `a_b.html` in the SameFunction case, where the error
    // falls on the second: `-` sorts before `_`.
    std::vector<std::string> paths;
    for (const auto& [path, text] : files)
        paths.push_back(path);
    // These paths follow the sorted ones and need no entry in `files`, which lets a case ask for a
    // template that its own folder lacks.
    paths.insert(paths.end(), also.begin(), also.end());
    return templatec::compile(paths, options(), loader_of(files), loader_of(shared));
}

// An aggregate filled by position: the last two members have defaults so that most cases can stop
// after `errors`. A new member belongs at the end, with a default, or the existing rows would
// shift.
struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    Files files;
    // The complete list in the order reported, each entry as its to_string() text.
    std::vector<std::string> errors;
    Files shared = {};
    std::vector<std::string> also_compile = {};
};

// The expected line is one more than the number of newlines before the place reported: in
// UnknownTag one newline precedes the tag, hence `:2`. In the cycle cases the tag reported is the
// one that closes the loop, so the error in a.html, which names b.html, carries the chain that
// starts and ends at b.html.
const ErrorCase error_cases[] = {
    {"UnknownTag", {{"a.html", "a\n{% fi x %}"}}, {"t/a.html:2: unknown tag `fi`"}},
    {"UnclosedIf", {{"a.html", "{% if x %}\n{% for i in v %}{% endfor %}\n"}}, {"t/a.html:1: `if` is not closed"}},
    // Long enough texts that a node left half built on the error path would show as a leak.
    {"UnclosedForWithLongTexts",
     {{"a.html", "{% for an_item_with_a_long_name in v.a_range_with_a_name_longer_than_short_strings %}"}},
     {"t/a.html:1: `for` is not closed"}},
    {"UnclosedIfWithLongCondition",
     {{"a.html", "{% if v.a_condition_with_a_name_longer_than_short_strings %}"}},
     {"t/a.html:1: `if` is not closed"}},
    {"UnclosedBlockWithLongName",
     {{"a.html", "{% block a_block_with_a_name_longer_than_short_strings %}"}},
     {"t/a.html:1: `block` is not closed"}},
    {"UnclosedBlock", {{"a.html", "x\n{% block b %}"}}, {"t/a.html:2: `block` is not closed"}},
    {"MismatchedEnd",
     {{"a.html", "{% for i in v %}\n{% endif %}"}},
     {"t/a.html:2: `endif` does not close the `for` opened at line 1"}},
    {"EndWithoutOpen", {{"a.html", "a\n{% endfor %}"}}, {"t/a.html:2: `endfor` without an open `for`"}},
    {"ElifAfterElse",
     {{"a.html", "{% if a %}{% else %}\n{% elif b %}{% endif %}"}},
     {"t/a.html:2: `elif` after the `else` of line 1"}},
    {"EndTagArguments", {{"a.html", "{% if a %}{% endif a %}"}}, {"t/a.html:1: `endif` takes no arguments"}},
    {"UnclosedOutput", {{"a.html", "a\n{{ x"}}, {"t/a.html:2: unclosed `{{`"}},
    {"UnclosedComment", {{"a.html", "{# x"}}, {"t/a.html:1: unclosed `{#`"}},
    {"UnterminatedString", {{"a.html", "\n{% if s == \"x %}\n"}}, {"t/a.html:2: unterminated string literal"}},
    {"EmptyOutput", {{"a.html", "{{ }}"}}, {"t/a.html:1: empty `{{ }}`"}},
    {"ForSyntax", {{"a.html", "{% for x of v %}{% endfor %}"}}, {"t/a.html:1: expected `{% for name in range %}`"}},
    {"SetSyntax", {{"a.html", "{% set x == 1 %}"}}, {"t/a.html:1: expected `{% set name = expression %}`"}},
    {"ExtendsNotFirst",
     {{"a.html", "<p>\n{% extends \"b.html\" %}"}, {"b.html", ""}},
     {"t/a.html:2: `extends` must be the first tag of the template"}},
    {"TextOutsideBlocks",
     {{"a.html", "{% extends \"b.html\" %}\n\nstray\n{% block x %}{% endblock %}"}, {"b.html", "{% block x %}{% endblock %}"}},
     {"t/a.html:3: text outside a block in a template that extends another"}},
    {"DuplicateBlock",
     {{"a.html", "{% block a %}{% endblock %}\n{% block a %}{% endblock %}"}},
     {"t/a.html:2: block `a` is defined twice (first at line 1)"}},
    {"MissingInclude",
     {{"a.html", "x\n{% include \"c/none.html\" %}"}},
     {"t/a.html:2: template \"c/none.html\" not found"}},
    {"MissingParent", {{"a.html", "{% extends \"none.html\" %}"}}, {"t/a.html:1: template \"none.html\" not found"}},
    {"PathOutsideTheFolder",
     {{"a.html", "{% include \"../x.html\" %}"}},
     {"t/a.html:1: template paths are relative to the template folder, without `.` or `..` parts"}},
    {"BlockOverridesNothing",
     {{"a.html", "{% extends \"b.html\" %}\n{% block titel %}{% endblock %}"}, {"b.html", "{% block title %}{% endblock %}"}},
     {"t/a.html:2: block `titel` is not in \"b.html\" or the templates it extends, so it would never be written"}},
    {"SuperOutsideBlock", {{"a.html", "{{ super() }}"}}, {"t/a.html:1: super() outside a block"}},
    {"SuperWithoutParent",
     {{"a.html", "{% block a %}\n{{ super() }}{% endblock %}"}},
     {"t/a.html:2: super(): no template above this one defines block `a`"}},
    {"IncludeCycle",
     {{"a.html", "{% include \"b.html\" %}"}, {"b.html", "x\n{% include \"a.html\" %}"}},
     {"t/a.html:1: `include` cycle: b.html -> a.html -> b.html",
      "t/b.html:2: `include` cycle: a.html -> b.html -> a.html"}},
    {"ExtendsCycle",
     {{"a.html", "{% extends \"b.html\" %}"}, {"b.html", "{% extends \"a.html\" %}"}},
     {"t/a.html:1: `extends` cycle: b.html -> a.html -> b.html", "t/b.html:1: `extends` cycle: a.html -> b.html -> a.html"}},
    {"WithIncludeNeedsAView",
     {{"a.html", "{% include \"b.html\" with v.b %}"}, {"b.html", "x"}},
     {"t/a.html:1: \"b.html\" declares no view: `include ... with` calls its render function, so it needs a "
      "`{# view: Type #}` line"}},
    {"ViewAfterContent",
     {{"a.html", "<p>\n{# view: V #}"}},
     {"t/a.html:2: `view:` must stand at the top of the template, before any other tag or text"}},
    {"ViewTwice", {{"a.html", "{# view: V #}\n{# view: W #}"}}, {"t/a.html:2: the template declares its view twice"}},
    {"InvalidUtf8", {{"a.html", "ok\nbad \xff\n"}}, {"t/a.html:2: the template is not valid UTF-8"}},
    {"KeywordFolder", {{"class/a.html", "x"}}, {"t/class/a.html: the folder name `class` cannot be a C++ namespace"}},
    {"SameFunction",
     {{"a-b.html", "x"}, {"a_b.html", "y"}},
     {"t/a_b.html: gives the same function ::ns::render_a_b as a-b.html"}},
    // The shared folder's templates are named by their own folder.
    {"SharedTemplateError",
     {{"a.html", "{% extends \"layouts/base.html\" %}"}},
     {"k/layouts/base.html:2: unknown tag `x`"},
     {{"layouts/base.html", "<p>\n{% x %}"}}},
    {"SharedWithIncludeNeedsAView",
     {{"a.html", "\n{% include \"components/b.html\" with v.b %}"}},
     {"t/a.html:2: \"components/b.html\" declares no view: `include ... with` calls its render function, so it "
      "needs a `{# view: Type #}` line"},
     {{"components/b.html", "x"}}},
    // Another run writes the shared template's files; this run must not give it a second definition.
    {"SharedPathIsNotThisFolders",
     {{"a.html", "x"}},
     {"t/layouts/base.html: template not found"},
     {{"layouts/base.html", "{% block b %}{% endblock %}"}},
     {"layouts/base.html"}},
    // Errors of different files are all reported, in file order, each once however often it is reached.
    {"SeveralFiles",
     {{"a.html", "{% include \"c.html\" %}{% include \"c.html\" %}"}, {"b.html", "{{ }}"}, {"c.html", "{% x %}"}},
     {"t/b.html:1: empty `{{ }}`", "t/c.html:1: unknown tag `x`"}},
};

// Adds nothing to the fixture but the parameter type, which gives the test body access to its row
// through GetParam().
class CompileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CompileErrors, NameFileAndLine)
{
    // The three arguments keep the roles apart: templates to compile, templates that can only be
    // read through the shared loader, and extra paths to compile.
    auto result = compile(GetParam().files, GetParam().shared, GetParam().also_compile);
    // An assertion that returns, since reading error() below makes sense only when the compile has
    // failed.
    ASSERT_FALSE(result.has_value());
    std::vector<std::string> errors;
    for (const templatec::Diagnostic& diagnostic : result.error())
        errors.push_back(diagnostic.to_string());
    // Compares whole vectors, so an extra, missing, repeated or reordered diagnostic fails the
    // case. In SeveralFiles c.html is included twice and also compiled itself, yet one entry is
    // expected for it.
    EXPECT_EQ(errors, GetParam().errors);
}

// Without the lambda the tests would be numbered; with it a single row can be chosen by name, as
// in Templates/CompileErrors.NameFileAndLine/UnknownTag.
INSTANTIATE_TEST_SUITE_P(Templates, CompileErrors, testing::ValuesIn(error_cases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Returns a reference into `files`, so the vector must outlive its use. A path that was not
// generated marks the test as failed but does not stop it, and the caller goes on with an empty
// text.
const std::string& file_text(const std::vector<templatec::GeneratedFile>& files, const std::string& path)
{
    for (const templatec::GeneratedFile& file : files) {
        if (file.path == path)
            return file.text;
    }
    ADD_FAILURE() << "no generated file " << path;
    // Static because the function returns a reference, which a local string would leave dangling.
    static const std::string none;
    return none;
}

// The #line directive standing right before the statement that holds `expression`.
std::string line_directive_before(const std::string& code, const std::string& expression)
{
    // Only the first match counts, and the parentheses make it a match of the whole expression:
    // `item` finds `(item)` but not `(v.items)`.
    const std::size_t at = code.find("(" + expression + ")");
    // No directive reads like this, so the caller's comparison fails and prints the word in place
    // of a line.
    if (at == std::string::npos)
        return "missing";
    const std::size_t line_start = code.rfind('\n', at);
    // Starts one character before the newline already found, or the search would return the same
    // one. If the directive is the very first line the search gives npos; npos + 1 wraps to 0 and
    // the length below comes out as line_start, so the first line is still returned whole.
    const std::size_t previous = code.rfind('\n', line_start - 1);
    return code.substr(previous + 1, line_start - previous - 1);
}

TEST(Generate, ExpressionsPointAtTheirTemplateLines)
{
    // One page made of three templates: page.html extends base.html, which includes part.html.
    // Their expressions all land in page.cpp, and each must still point at its own file.
    auto files = compile({
        {"base.html", "<title>\n{% block t %}{{ v.base_title }}{% endblock %}</title>\n{% include \"part.html\" %}\n{{ v.lang }}"},
        {"part.html", "<p>\n\n{% for item in v.items %}{{ item }}{% endfor %}</p>"},
        {"page.html", "{# view: V #}\n{% extends \"base.html\" %}\n{% block t %}\n{{ v.page_title }}{% endblock %}"},
    });
    // The streamed message is evaluated only if the assertion fails, so error() is not touched on
    // a successful result.
    ASSERT_TRUE(files.has_value()) << files.error().front().to_string();
    const std::string& code = file_text(*files, "out/page.cpp");
    EXPECT_EQ(line_directive_before(code, "v.page_title"), "#line 4 \"t/page.html\"");
    EXPECT_EQ(line_directive_before(code, "v.lang"), "#line 4 \"t/base.html\"");
    EXPECT_EQ(line_directive_before(code, "item"), "#line 3 \"t/part.html\"");
    EXPECT_EQ(line_directive_before(code, "v.items"), "#line 3 \"t/part.html\"");
    // The overridden block of the layout is not compiled into the page.
    EXPECT_EQ(code.find("v.base_title"), std::string::npos);
}

TEST(Generate, NamesFollowFoldersAndFiles)
{
    auto files = compile({
        {"pages/my-page.html",
         "{# view: web::MyView #}\n{# include: \"web/my_view.h\" #}\n{% include \"components/icon.html\" with Icon{\"x\"} %}"},
        {"components/icon.html", "{# view: Icon #}\n{# include: \"web/icon.h\" #}\n<svg>{{ v.name }}</svg>"},
        {"layouts/base.html", "{% block b %}{% endblock %}"},
    });
    ASSERT_TRUE(files.has_value()) << files.error().front().to_string();
    // Three templates with a header and a source each; the layout without a view counts too.
    ASSERT_EQ(files->size(), 6u);
    const std::string& header = file_text(*files, "out/pages/my-page.h");
    EXPECT_NE(header.find("#include \"web/my_view.h\"\n"), std::string::npos);
    EXPECT_NE(header.find("namespace ns::pages {"), std::string::npos);
    // The dash of the file name becomes an underscore in the function name but stays in the output
    // path.
    EXPECT_NE(header.find("void render_my_page(const web::MyView& v, html::HtmlOut& out);"), std::string::npos);
    const std::string& source = file_text(*files, "out/pages/my-page.cpp");
    EXPECT_NE(source.find("#include \"out/components/icon.h\"\n"), std::string::npos);
    // The check after the call ends the page's function as soon as the component has failed.
    EXPECT_NE(source.find("::ns::components::render_icon((Icon{\"x\"}), out); if (out.failed()) return;"),
              std::string::npos);
    // A layout without a view has no function of its own.
    EXPECT_EQ(file_text(*files, "out/layouts/base.h").find("render_"), std::string::npos);
}

TEST(Generate, SharedTemplatesAreReadButNotCompiled)
{
    // The first map is compiled, the second only read. Both hold components/part.html, with
    // different texts, to show which one the include in the shared layout picks.
    auto files = compile(
        {
            {"page.html",
             "{# view: V #}\n{% extends \"layouts/base.html\" %}\n{% block t %}{{ v.title }}"
             "{% include \"components/icon.html\" with Icon{\"x\"} %}{% endblock %}"},
            {"components/part.html", "<own>"},
        },
        {
            {"layouts/base.html",
             "{# include: \"frame.h\" #}\n<title>{% block t %}{% endblock %}</title>\n{{ v.lang }}"
             "{% include \"components/part.html\" %}"},
            {"components/icon.html", "{# view: Icon #}\n<svg>{{ v.name }}</svg>"},
            {"components/part.html", "<shared>"},
        });
    ASSERT_TRUE(files.has_value()) << files.error().front().to_string();
    // Only this folder's templates get files; the shared ones are compiled by their folder's own run.
    std::vector<std::string> paths;
    for (const templatec::GeneratedFile& file : *files)
        paths.push_back(file.path);
    // Follows the sorted template paths, with the header before the source for each.
    EXPECT_EQ(paths, (std::vector<std::string>{"out/components/part.h", "out/components/part.cpp", "out/page.h",
                                               "out/page.cpp"}));
    const std::string& code = file_text(*files, "out/page.cpp");
    // The layout's text is compiled into the page, with its lines and headers; the component with a view is the
    // shared folder's function; this folder's component of the same path hides the shared one.
    EXPECT_EQ(line_directive_before(code, "v.lang"), "#line 3 \"k/layouts/base.html\"");
    EXPECT_NE(code.find("#include \"frame.h\"\n"), std::string::npos);
    EXPECT_NE(code.find("#include \"kernel/components/icon.h\"\n"), std::string::npos);
    EXPECT_NE(code.find("::kns::components::render_icon((Icon{\"x\"}), out); if (out.failed()) return;"),
              std::string::npos);
    EXPECT_NE(code.find("<own>"), std::string::npos);
    EXPECT_EQ(code.find("<shared>"), std::string::npos);
}

} // namespace
