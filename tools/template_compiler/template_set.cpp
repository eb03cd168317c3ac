/*
 * Derives the C++ names and output paths of a template from its path, and loads and parses
 * templates on demand with a fallback to a shared folder. find() fills three records: parsed
 * trees, failed paths and the paths that came from the shared folder. file_of, names_of and
 * missing only read those records, so they give a settled answer for a path only after find() has
 * been called with it.
 */
#include "tools/template_compiler/template_set.h"

#include "tools/template_compiler/parser.h"

#include <utility>

namespace {

// Folder names become namespaces, so they must not be keywords.
constexpr std::string_view keywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do",
    "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend",
    "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
    "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires",
    "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template",
    "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq", "std", "html", "final", "override",
    "import", "module"};

// Makes file names usable in C++ names: `sign-in.v2` becomes `sign_in_v2`. Other unsuitable
// characters are kept, and is_identifier refuses them afterwards.
std::string to_name(std::string_view part)
{
    std::string name(part);
    for (char& c : name) {
        if (c == '-' || c == '.')
            c = '_';
    }
    return name;
}

// The match is exact and case-sensitive, so `Class` is allowed. The list also holds names that are
// not keywords, such as `std` and `final`.
bool is_keyword(std::string_view name)
{
    for (std::string_view keyword : keywords) {
        if (keyword == name)
            return true;
    }
    return false;
}

} // namespace

base::Result<templatec::TemplateNames, std::string>
templatec::template_names(std::string_view path, std::string_view output_prefix, std::string_view namespace_name)
{
    constexpr std::string_view extension = ".html";
    // The second test refuses a path that is nothing but the extension, which would leave no name.
    if (!path.ends_with(extension) || path.size() == extension.size())
        return base::unexpected(std::string("template file names end in .html"));
    const std::string_view stem_path = path.substr(0, path.size() - extension.size());
    TemplateNames names;
    names.namespace_name = namespace_name;
    std::string_view rest = stem_path;
    // Each folder adds one namespace: with the namespace `web::templates`, `pages/sign-in.html`
    // gives `web::templates::pages` and the function `render_sign_in`.
    for (std::size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        const std::string folder = to_name(rest.substr(0, slash));
        // The converted name is tested, so a folder `and-eq` is refused as the keyword `and_eq`.
        // An empty folder name fails as well.
        if (!is_identifier(folder) || is_keyword(folder))
            return base::unexpected("the folder name `" + std::string(rest.substr(0, slash)) +
                                    "` cannot be a C++ namespace");
        names.namespace_name += "::" + folder;
        rest.remove_prefix(slash + 1);
    }
    const std::string stem = to_name(rest);
    // No keyword test is needed, since the prefix turns `class` into `render_class`. A stem that
    // starts with a digit, such as `404`, is still refused.
    if (!is_identifier(stem))
        return base::unexpected("the file name `" + std::string(rest) + "` cannot form a C++ function name");
    names.function = "render_" + stem;
    // Output paths keep the original spelling, so `pages/sign-in.html` gives `pages/sign-in.h`
    // with its hyphen. An empty prefix adds no leading slash.
    const std::string base = output_prefix.empty() ? std::string(stem_path)
                                                    : std::string(output_prefix) + "/" + std::string(stem_path);
    names.header = base + ".h";
    names.source = base + ".cpp";
    return names;
}

templatec::TemplateSet::TemplateSet(Options options, Loader loader, Loader shared_loader)
    : options_(std::move(options)), loader_(std::move(loader)), shared_loader_(std::move(shared_loader))
{
}

std::string templatec::file_in(std::string_view root, std::string_view path)
{
    if (root.empty())
        return std::string(path);
    return std::string(root) + "/" + std::string(path);
}

std::string templatec::TemplateSet::file_of(std::string_view path) const
{
    // Reading `options_.shared` is valid here because find() records a path as shared only when
    // that option is set. A path not yet looked up counts as belonging to the main folder.
    return file_in(shared(path) ? options_.shared->root : options_.root, path);
}

base::Result<templatec::TemplateNames, std::string> templatec::TemplateSet::names_of(std::string_view path) const
{
    if (shared(path))
        return template_names(path, options_.shared->output_prefix, options_.shared->namespace_name);
    return template_names(path, options_.output_prefix, options_.namespace_name);
}

bool templatec::TemplateSet::shared(std::string_view path) const
{
    return from_shared_.contains(path);
}

const templatec::Template* templatec::TemplateSet::find(const std::string& path, Diagnostics& diagnostics)
{
    if (auto parsed = parsed_.find(path); parsed != parsed_.end())
        return parsed->second.get();
    // A failed path is not loaded again, so its parse error is reported once however often it is
    // asked for.
    if (failed_.contains(path))
        return nullptr;
    // The main folder is asked first, so a template there hides a shared one with the same path.
    std::optional<std::string> source = loader_(path);
    if (!source && shared_loader_ && options_.shared) {
        source = shared_loader_(path);
        // Must come before the call of file_of below, which would otherwise name the main folder
        // in this template's diagnostics.
        if (source)
            from_shared_.insert(path);
    }
    if (!source) {
        // No diagnostic is added for a missing file; the false value lets missing() tell this case
        // from a parse error.
        failed_.emplace(path, false);
        return nullptr;
    }
    auto parsed = parse_template(path, file_of(path), *source);
    if (!parsed) {
        diagnostics.add(parsed.error());
        failed_.emplace(path, true);
        return nullptr;
    }
    auto owned = std::make_unique<Template>(std::move(parsed).release_value());
    // The tree lives on the heap under the map's ownership, so the pointer stays valid when later
    // templates are added.
    const Template* result = owned.get();
    parsed_.emplace(path, std::move(owned));
    return result;
}

bool templatec::TemplateSet::missing(std::string_view path) const
{
    const auto failed = failed_.find(path);
    // False for a path that was never looked up, as well as for one that failed to parse.
    return failed != failed_.end() && !failed->second;
}
