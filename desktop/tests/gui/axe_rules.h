#pragma once
// The rules the window's accessibility roads hold the pages to, in one place so that the sweep over every page and
// the road over the training pages judge alike: axe-core's WCAG 2.1 A and AA rules and its best practice, only the
// violations reported. `axe_run` is the page's call (a Promise of axe's results); the script that defines `axe` must
// run before it.
#include <string_view>

namespace desktop::testing {

inline constexpr std::string_view axe_run =
    "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', "
    "'best-practice']}, resultTypes: ['violations']})";

} // namespace desktop::testing
