/*
 * Runs each template path through naming, lookup and generation. All paths share one TemplateSet
 * and one Diagnostics, and a failing path is skipped so that the rest are still checked. A single
 * error makes the result the error list, without files.
 */
#include "tools/template_compiler/compiler.h"

#include <map>
#include <utility>

base::Result<std::vector<templatec::GeneratedFile>, std::vector<templatec::Diagnostic>>
templatec::compile(const std::vector<std::string>& paths, const Options& options, Loader loader,
                   Loader shared_loader)
{
    TemplateSet templates(options, std::move(loader), std::move(shared_loader));
    Diagnostics diagnostics;
    std::vector<GeneratedFile> files;
    std::map<std::string, std::string> owners; // qualified function -> template path
    for (const std::string& path : paths) {
        const std::string file = file_in(options.root, path);
        auto names = template_names(path, options.output_prefix, options.namespace_name);
        if (!names) {
            diagnostics.add({file, 0, names.error()});
            continue;
        }
        // emplace keeps the first path for a function, so the later one is reported; a path listed
        // twice collides with itself.
        const auto [owner, added] = owners.emplace(names->qualified_function(), path);
        if (!added) {
            diagnostics.add({file, 0, "gives the same function " + names->qualified_function() + " as " + owner->second});
            continue;
        }
        const Template* tmpl = templates.find(path, diagnostics);
        if (tmpl == nullptr || templates.shared(path)) {
            // A template that comes from the shared folder counts as not found; a null one that is
            // not missing adds nothing here.
            if (tmpl != nullptr || templates.missing(path))
                diagnostics.add({file, 0, "template not found"});
            continue;
        }
        GeneratedTemplate generated = generate(*tmpl, *names, templates, diagnostics);
        files.push_back(std::move(generated.header));
        files.push_back(std::move(generated.source));
    }
    if (!diagnostics.empty())
        return base::unexpected(diagnostics.take());
    return files;
}
