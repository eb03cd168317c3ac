#pragma once
// Runs one of the page scripts in core/launcher/tests/browser (node with playwright-core driving headless Chromium, or
// WebKitWebDriver driving WebKitGTK on a virtual display) for a page language against a page server's boot address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace test {

inline std::string shell_quoted(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Runs core/launcher/tests/browser/<script> with the boot address and the language, after `on_display` (the
// command that gives it a display, or nothing); its screenshots go to <build>/artifacts/<folder>. A missing page
// tool, or a script that reports failures, fails the test.
inline void run_page_script(std::string_view script, std::string_view boot_url, std::string_view language,
                            std::string_view folder, std::string_view on_display)
{
    std::string source = MARROWFIN_SOURCE_DIR;
    std::string web = source + "/core/assets/web";
    if (!std::filesystem::exists(web + "/node_modules/playwright-core")) {
        ADD_FAILURE() << "playwright-core is missing: run scripts/setup";
        return;
    }
    std::string shots = std::string(MARROWFIN_BINARY_DIR) + "/artifacts/" + std::string(folder);
    std::string command = std::string(on_display) + "node " +
                          shell_quoted(source + "/core/launcher/tests/browser/" + std::string(script)) + " " +
                          shell_quoted(web) + " " + shell_quoted(boot_url) + " " + shell_quoted(language) + " " +
                          shell_quoted(shots);
    // The sanitizer runtime of this test must not be preloaded into node and Chromium.
    ::unsetenv("LD_PRELOAD");
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
}

// The window's engine and view a page script runs in when the test's environment names one in
// MARROWFIN_WEBKIT_VIEW ("<width>x<height>@<device scale>"): the page scripts take WebKitGTK's calls
// (browser/webkit_page.mjs) in place of headless Chromium's, at that viewport, on a virtual display of its own.
struct WebKitView {
    int width = 0;
    int height = 0;
    int scale = 1;
};

inline std::optional<WebKitView> webkit_view()
{
    const char* named = std::getenv("MARROWFIN_WEBKIT_VIEW");
    if (named == nullptr || *named == '\0')
        return std::nullopt;
    WebKitView view;
    char x = 0;
    char at = 0;
    std::istringstream in(named);
    if (!(in >> view.width >> x >> view.height >> at >> view.scale) || x != 'x' || at != '@' || view.width < 320 ||
        view.width > 4096 || view.height < 240 || view.height > 4096 || view.scale < 1 || view.scale > 3) {
        ADD_FAILURE() << "MARROWFIN_WEBKIT_VIEW is \"" << named << "\", not <width>x<height>@<scale>";
        return std::nullopt;
    }
    return view;
}

// The same for a page script: in headless Chromium, or in WebKitGTK at the view the environment names; a missing
// Chromium, WebKitWebDriver or Xvfb fails the test.
inline void run_browser_script(std::string_view script, std::string_view boot_url, std::string_view language,
                               std::string_view folder)
{
    if (auto view = webkit_view()) {
        if (!std::filesystem::exists("/usr/bin/WebKitWebDriver") || !std::filesystem::exists("/usr/bin/Xvfb")) {
            ADD_FAILURE() << "WebKitWebDriver or Xvfb is missing: run scripts/setup";
            return;
        }
        std::string size = std::to_string(view->width) + "x" + std::to_string(view->height);
        // The display holds the window at its size and scale, with the browser's own bar above the page.
        std::string screen = std::to_string((view->width + 640) * view->scale) + "x" +
                             std::to_string((view->height + 400) * view->scale) + "x24";
        std::string shots = std::string(folder) + "/webkit-" + size + "@" + std::to_string(view->scale);
        std::string on_display = "PAGE_ENGINE=webkit PAGE_VIEWPORT=" + size +
                                 " GDK_SCALE=" + std::to_string(view->scale) + " HEADLESS_SCREEN=" + screen + " " +
                                 shell_quoted(std::string(MARROWFIN_SOURCE_DIR) + "/platform/shell/tests/headless.sh") +
                                 " ";
        run_page_script(script, boot_url, language, shots, on_display);
        return;
    }
    if (!std::filesystem::exists("/usr/bin/chromium")) {
        ADD_FAILURE() << "/usr/bin/chromium is missing: run scripts/setup";
        return;
    }
    run_page_script(script, boot_url, language, folder, "");
}

// The same for a script that drives WebKitGTK (browser/webkit.mjs), on a virtual display of its own; a missing
// WebKitWebDriver or Xvfb fails the test.
inline void run_webkit_script(std::string_view script, std::string_view boot_url, std::string_view language,
                              std::string_view folder)
{
    if (!std::filesystem::exists("/usr/bin/WebKitWebDriver") || !std::filesystem::exists("/usr/bin/Xvfb")) {
        ADD_FAILURE() << "WebKitWebDriver or Xvfb is missing: run scripts/setup";
        return;
    }
    run_page_script(script, boot_url, language, folder,
                    shell_quoted(std::string(MARROWFIN_SOURCE_DIR) + "/platform/shell/tests/headless.sh") + " ");
}

} // namespace test
