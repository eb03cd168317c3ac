// The page calls the page scripts make, in headless Chromium and (as the .WebKit tests) in WebKitGTK through
// browser/webkit_page.mjs: the checks are in browser/page_calls.mjs, which serves its own small site.
#include "core/launcher/tests/browser_script.h"

#include <gtest/gtest.h>

namespace {

TEST(PageCallsBrowser, TheCallsAnswerAsPlaywrightsDo)
{
    test::run_browser_script("page_calls.mjs", "http://page-calls.test/", "en", "page_calls");
}

} // namespace
