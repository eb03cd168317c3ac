// marrowfin_templatec: compiles the page templates of one folder into C++ render functions at build time.
//
//   marrowfin_templatec --root <folder> --out <folder> [--prefix <path>] [--namespace <ns>]
//                       [--shared-root <folder> --shared-prefix <path> --shared-namespace <ns>] <template>...
//
// Each <template> is a path below --root; its header and source go to <out>/<prefix>/<path without .html>.{h,cpp}.
// The --shared-* folder is one whose generated code lives elsewhere (the kernel's layouts and components): paths
// --root lacks are read from it, and its render functions are called by its prefix and namespace.
// A file whose text would not change is left alone, so the build recompiles only what a template edit touched.
// Errors go to stderr as "file:line: message"; the exit status is then 1 and nothing is written.
#include "tools/template_compiler/compiler.h"
#include "base/file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The most read of one template: a page's markup, some KB.
constexpr std::uintmax_t template_file_limit = std::uintmax_t{16} << 20;

struct Arguments {
    std::filesystem::path root;
    std::filesystem::path out;
    templatec::SharedFolder shared;
    templatec::Options options;
    std::vector<std::string> templates;
};

bool parse_arguments(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--root" && has_value)
            arguments.root = argv[++i];
        else if (arg == "--out" && has_value)
            arguments.out = argv[++i];
        else if (arg == "--prefix" && has_value)
            arguments.options.output_prefix = argv[++i];
        else if (arg == "--namespace" && has_value)
            arguments.options.namespace_name = argv[++i];
        else if (arg == "--shared-root" && has_value)
            arguments.shared.root = argv[++i];
        else if (arg == "--shared-prefix" && has_value)
            arguments.shared.output_prefix = argv[++i];
        else if (arg == "--shared-namespace" && has_value)
            arguments.shared.namespace_name = argv[++i];
        else if (arg.starts_with("--"))
            return false;
        else
            arguments.templates.emplace_back(arg);
    }
    const bool some_shared = !arguments.shared.root.empty() || !arguments.shared.output_prefix.empty() ||
                             !arguments.shared.namespace_name.empty();
    const bool all_shared = !arguments.shared.root.empty() && !arguments.shared.output_prefix.empty() &&
                            !arguments.shared.namespace_name.empty();
    if (some_shared != all_shared)
        return false;
    if (all_shared)
        arguments.options.shared = arguments.shared;
    return !arguments.root.empty() && !arguments.out.empty();
}

// Reads the templates below `root`; a file that cannot be read counts as missing, after its error is printed.
templatec::Loader folder_loader(const std::filesystem::path& root)
{
    return [root](const std::string& path) -> std::optional<std::string> {
        const std::filesystem::path file = root / path;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            return std::nullopt;
        auto text = base::read_file(file, template_file_limit);
        if (!text) {
            std::fprintf(stderr, "%s\n", text.error().to_string().c_str());
            return std::nullopt;
        }
        return std::move(text).release_value();
    };
}

// Writes the file unless it already holds exactly `text`.
bool write_if_changed(const std::filesystem::path& path, const std::string& text)
{
    // A file longer than the text differs from it: it is not read at all.
    if (auto current = base::read_file(path, text.size()); current && *current == text)
        return true;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "%s: could not create the folder: %s\n", path.parent_path().c_str(),
                     error.message().c_str());
        return false;
    }
    if (auto written = base::write_file_atomic(path, text, path.filename().string() + ".tmp"); !written) {
        std::fprintf(stderr, "%s\n", written.error().to_string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parse_arguments(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: marrowfin_templatec --root <folder> --out <folder> [--prefix <path>] "
                             "[--namespace <ns>] [--shared-root <folder> --shared-prefix <path> "
                             "--shared-namespace <ns>] <template>...\n");
        return 2;
    }
    arguments.options.root = arguments.root.string();
    templatec::Loader shared_loader;
    if (arguments.options.shared)
        shared_loader = folder_loader(arguments.options.shared->root);
    auto files = templatec::compile(arguments.templates, arguments.options, folder_loader(arguments.root),
                                    std::move(shared_loader));
    if (!files) {
        for (const templatec::Diagnostic& diagnostic : files.error())
            std::fprintf(stderr, "%s\n", diagnostic.to_string().c_str());
        return 1;
    }
    for (const templatec::GeneratedFile& file : *files) {
        if (!write_if_changed(arguments.out / file.path, file.text))
            return 1;
    }
    return 0;
}
