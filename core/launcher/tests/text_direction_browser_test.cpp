// Every text of the service takes its direction from its own letters, in headless Chromium (and WebKitGTK): a
// stand-in whose every free text is led by Arabic (with a Latin word, an emoji and digits) or by a Latin word, in
// turns, serves every page that shows them; the checks are in browser/text_direction.mjs. Screenshots go to
// <build>/artifacts/text-direction.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/right_to_left_pages.h"

#include <gtest/gtest.h>

namespace {

TEST(TextDirectionBrowser, EveryServiceTextLedByArabicReadsRightToLeft)
{
    test::RightToLeftPages pages;
    test::run_browser_script("text_direction.mjs", pages.server().bridge().boot_url, "en", "text-direction");
}

} // namespace
