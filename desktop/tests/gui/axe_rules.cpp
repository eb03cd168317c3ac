/*
 * Runs axe-core in the page through one WebDriver script and turns its answer into plain counts
 * and lines of text. The script sums up the results in the page and returns a five-element array:
 * four node counts, from critical to minor, then the list of fault lines. run_axe checks that
 * shape and reads the counts through page_count.
 */
#include "desktop/tests/gui/axe_rules.h"

// Tries the number types a JSON value may hold in turn. A fractional value loses its fraction, so
// 2.7 gives 2, and text, a list or null gives none.
std::optional<long> desktop::testing::page_count(const base::json::Value& value)
{
    if (const auto* n = value.get_if<std::uint64_t>())
        return static_cast<long>(*n);
    if (const auto* n = value.get_if<std::int64_t>())
        return static_cast<long>(*n);
    if (const auto* n = value.get_if<double>())
        return static_cast<long>(*n);
    return std::nullopt;
}

desktop::testing::WebDriverResult<desktop::testing::AxeFindings>
desktop::testing::run_axe(Session& session, const std::string& axe_script)
{
    // The newline before the semicolon keeps a line comment at the end of `axe_script` from
    // swallowing the return. Counts are of nodes, not rules: one serious rule broken by four nodes
    // adds 4 to serious but a single line to the faults, naming three of them.
    auto found = session.execute(
        axe_script + "\n;return axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a',"
                     " 'wcag21aa', 'best-practice']}, resultTypes: ['violations']}).then((r) => {"
                     "  const count = {critical: 0, serious: 0, moderate: 0, minor: 0};"
                     "  const faults = [];"
                     "  for (const v of r.violations) {"
                     "    count[v.impact] += v.nodes.length;"
                     "    faults.push(v.impact + ' ' + v.id + ' (' + v.nodes.length + '): ' +"
                     "      v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(' | '));"
                     "  }"
                     "  return [count.critical, count.serious, count.moderate, count.minor, faults];"
                     "});");
    if (!found)
        return base::unexpected(found.error());
    const auto* list = found->get_if<base::json::Array>();
    const auto* faults = list && list->size() == 5 ? (*list)[4].get_if<base::json::Array>() : nullptr;
    if (!faults)
        return base::unexpected(WebDriverError{"axe gave no answer"});
    auto count = [&](std::size_t i) { return static_cast<int>(page_count((*list)[i]).value_or(0)); };
    AxeFindings findings{count(0), count(1), count(2), count(3), {}};
    for (const auto& fault : *faults)
        if (const auto* text = fault.get_if<std::string>())
            findings.faults.push_back(*text);
    return findings;
}
