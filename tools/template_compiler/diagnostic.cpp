/*
 * Formats errors, drops repeats as they are added and sorts them when taken.
 */
#include "tools/template_compiler/diagnostic.h"

#include <algorithm>
#include <utility>

std::string templatec::Diagnostic::to_string() const
{
    if (line <= 0)
        return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

void templatec::Diagnostics::add(Diagnostic diagnostic)
{
    // The set copies the fields, so the diagnostic can still be moved below.
    if (!seen_.emplace(diagnostic.file, diagnostic.line, diagnostic.message).second)
        return;
    list_.push_back(std::move(diagnostic));
}

std::vector<templatec::Diagnostic> templatec::Diagnostics::take()
{
    std::stable_sort(list_.begin(), list_.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    seen_.clear();
    return std::exchange(list_, {});
}
