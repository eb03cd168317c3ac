#pragma once
// One navigation's figures in the driven window, from the page's own Navigation, Paint and Resource Timing: the
// server's answer, the first contentful paint, the DOMContentLoaded and load events, and a mark the page sets when
// its own data is drawn; with a profile also its subresources, its marks and the size of what it parsed.
#include "desktop/bench/driven_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace desktop::bench {

struct Load {
    double server_ms = 0;  // request start to the answer's first byte
    double content_ms = 0; // first contentful paint; its load event when the page reported none
    double dom_ms = 0;     // DOMContentLoaded ended
    double load_ms = 0;    // the load event ended: the page and everything it waits for
    double ready_ms = -1;  // the page's own data drawn, for the pages that load it after their load event
    std::string parts;     // the profile's lines

    // Drawn and usable: painted, parsed with its scripts run, and its own data shown.
    double shown_ms() const { return std::max({content_ms, dom_ms, ready_ms}); }
    double loaded_ms() const { return std::max(load_ms, ready_ms); }
};

// How long after the load event the first contentful paint is waited for: a page that loads quickly is painted
// in the rendering update after its load event; a page that reports none by then counts as painted at its load.
constexpr int paint_wait_ms = 3000;

// The navigation's figures once its load event has ended, and with `profile` the resources' lines.
inline Load measure(DrivenWindow& window, const std::string& ready_mark, bool profile)
{
    std::string script =
        "const readyMark = arguments[0];"
        "const paintWait = " + std::to_string(paint_wait_ms) + ";"
        "return new Promise((done) => {"
        "  let ready = -1;"
        "  const report = () => {"
        "    const n = performance.getEntriesByType('navigation')[0];"
        "    if (!n || n.loadEventEnd === 0) { setTimeout(report, 10); return; }"
        "    if (readyMark && ready < 0) {"
        "      const mark = performance.getEntriesByName(readyMark, 'mark')[0];"
        "      if (!mark) { setTimeout(report, 10); return; }"
        "      ready = mark.startTime; }"
        "    const paint = performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint');"
        "    if (!paint && performance.now() < n.loadEventEnd + paintWait) { setTimeout(report, 10); return; }"
        "    const parts = performance.getEntriesByType('resource').sort((a, b) => b.duration - a.duration)"
        "      .map((r) => '    ' + r.initiatorType.padEnd(10) + ' start ' + r.startTime.toFixed(0).padStart(5) +"
        "        ' ms  took ' + r.duration.toFixed(0).padStart(5) + ' ms ' +"
        "        (r.encodedBodySize / 1024).toFixed(0).padStart(5) + ' KiB  ' + r.name.replace(location.origin, ''))"
        "      .concat(performance.getEntriesByType('mark').map((m) => '    mark       at    ' +"
        "        m.startTime.toFixed(0).padStart(5) + ' ms  ' + m.name));"
        "    parts.unshift('    answer ended ' + n.responseEnd.toFixed(0) + ' ms, parsed ' +"
        "      n.domInteractive.toFixed(0) + ' ms, deferred scripts run ' + n.domContentLoadedEventStart.toFixed(0) +"
        "      ' ms; page ' + document.documentElement.outerHTML.length + ' characters, ' +"
        "      document.getElementsByTagName('*').length + ' elements (' +"
        "      ['img', 'button', 'form', 'details', 'li'].map((t) => document.getElementsByTagName(t).length + ' ' + t)"
        "        .join(', ') + '), painted ' + (paint ? paint.startTime.toFixed(0) : '-') + ' ms, loaded ' +"
        "      n.loadEventEnd.toFixed(0) + ' ms');"
        "    done([n.responseStart - n.requestStart, paint ? paint.startTime : n.loadEventEnd,"
        "          n.domContentLoadedEventEnd, n.loadEventEnd, ready].map((v) => v.toFixed(1)).join(' ') + '\\n' +"
        "         parts.join('\\n'));"
        "  };"
        "  report();"
        "});";
    base::json::Array args;
    args.push_back(base::json::Value(ready_mark));
    auto value = must("the page's timing", window.session().execute(script, std::move(args)));
    const auto* text = value.get_if<std::string>();
    if (text == nullptr)
        fail("the page's timing", "no text");
    Load load;
    if (std::sscanf(text->c_str(), "%lf %lf %lf %lf %lf", &load.server_ms, &load.content_ms, &load.dom_ms,
                    &load.load_ms, &load.ready_ms) != 5)
        fail("the page's timing", *text);
    if (profile)
        load.parts = text->substr(text->find('\n') + 1);
    return load;
}

} // namespace desktop::bench
