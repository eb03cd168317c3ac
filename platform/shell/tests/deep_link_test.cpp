#include "platform/shell/deep_link.h"

#include "platform/process.h"
#include "platform/unique_fd.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"
#include "test-support/read_to_end.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using platform::shell::UrlSchemeHandler;

const std::vector<std::string> schemes = {"tolvo", "quarro"};

TEST(DeepLinks, PicksTheProgramsLinksFromTheArguments)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"first start through a link", {"/opt/marrowfin/quarro_launcher", "tolvo://auth?code=abc"}, {"tolvo://auth?code=abc"}},
        {"earlier brand's scheme", {"quarro://team/join/ABCDEFGHIJKLMNOP"}, {"quarro://team/join/ABCDEFGHIJKLMNOP"}},
        {"scheme in capitals, text kept as given", {"TOLVO://auth?code=X"}, {"TOLVO://auth?code=X"}},
        {"several, in order", {"tolvo://creator/kick/callback", "--flag", "quarro://auth?code=1"},
         {"tolvo://creator/kick/callback", "quarro://auth?code=1"}},
        {"web address", {"https://auth?code=abc"}, {}},
        {"scheme as a prefix only", {"tolvox://auth?code=abc", "tolv://auth"}, {}},
        {"no scheme", {"auth?code=abc", "tolvo", ""}, {}},
        {"the render helper switch", {"--render-helper"}, {}},
        {"no arguments", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::shell::pick_deep_links(c.args, schemes), c.links);
    }
}

UrlSchemeHandler launcher(fs::path executable)
{
    return UrlSchemeHandler{"marrowfin-launcher", "Marrowfin", std::move(executable), schemes};
}

TEST(DeepLinks, DesktopEntryQuotesTheProgramPathOnlyWhenItMust)
{
    struct Case {
        const char* name;
        const char* program;
        const char* exec;
    };
    const Case cases[] = {
        {"a plain path, bare: the first word is the program to every reader", "/home/nova/marrowfin/quarro_launcher",
         "Exec=/home/nova/marrowfin/quarro_launcher %u"},
        {"reserved characters, quoted and escaped", R"(/opt/my apps/100% "real"/$HOME/a\b/quarro_launcher)",
         R"(Exec="/opt/my apps/100%% \\"real\\"/\\$HOME/a\\\\b/quarro_launcher" %u)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto entry = platform::shell::desktop_entry(launcher(c.program));
        ASSERT_TRUE(entry.has_value()) << platform::shell::to_string(entry.error());
        EXPECT_EQ(*entry, "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Marrowfin\n" +
                              std::string(c.exec) +
                              "\n"
                              "Terminal=false\n"
                              "NoDisplay=true\n"
                              "MimeType=x-scheme-handler/tolvo;x-scheme-handler/quarro;\n");
    }
}

TEST(DeepLinks, TheDesktopStartsTheProgramWithTheLinkAsItsOneArgument)
{
    // GLib's own launcher reads the entry as the desktop would; the program records what it was given. (GLib looks
    // for the program before it undoes "%%", so a "%" in the path is left out here.)
    platform::testing::TempFolder root;
    fs::path folder = root.path() / R"(odd "name" $PATH \ `x`)";
    fs::create_directory(folder);
    fs::path record = root.path() / "received";
    fs::path program = folder / "quarro launcher";
    ASSERT_TRUE(base::write_file_atomic(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record.string() + "'\n",
                                        "program.tmp", {.mode = 0755})
                    .has_value());
    fs::path entry_file = root.path() / "marrowfin-launcher.desktop";
    ASSERT_TRUE(base::write_file_atomic(entry_file, platform::shell::desktop_entry(launcher(program)).value(),
                                        "entry.tmp")
                    .has_value());

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry_file.c_str());
    ASSERT_NE(info, nullptr);
    const std::string link = "tolvo://auth?code=a b&state=%41";
    GList uris{const_cast<char*>(link.c_str()), nullptr, nullptr};
    GError* error = nullptr;
    ASSERT_TRUE(g_app_info_launch_uris(G_APP_INFO(info), &uris, nullptr, &error)) << (error ? error->message : "");
    g_object_unref(info);
    for (int i = 0; i < 500 && base::read_file(record, test_file_limit).value_or("").empty(); ++i)
        usleep(10'000);
    EXPECT_EQ(base::read_file(record, test_file_limit).value_or(""), link + std::string(1, '\0'));
}

// A program that writes the arguments it was started with, each ended by a zero byte, to `record`.
void write_recorder(const fs::path& program, const fs::path& record)
{
    fs::create_directories(program.parent_path());
    ASSERT_TRUE(base::write_file_atomic(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record.string() + "'\n",
                                        "program.tmp", {.mode = 0755})
                    .has_value());
}

// The desktop's own openers, as a player without a desktop session has them: the machine's xdg-open (which then
// takes its generic road: the default handler from mimeapps.list, the entry's Exec line read by its shell code) and
// GLib's gio. The entry is registered as the launcher does it, xdg-mime included, in private XDG folders.
TEST(DeepLinks, TheMachinesOpenersStartTheRegisteredProgramWithTheLink)
{
    struct Case {
        const char* name;
        std::vector<std::string> opener;
        const char* folder;
    };
    const Case cases[] = {
        {"xdg-open, plain path", {"/usr/bin/xdg-open"}, "marrowfin"},
        {"xdg-open, characters the format leaves alone", {"/usr/bin/xdg-open"}, "mar+row@fin,1=2_é"},
        {"gio open, plain path", {"/usr/bin/gio", "open"}, "marrowfin"},
        {"gio open, a space and reserved characters", {"/usr/bin/gio", "open"}, R"(My Games "x" $PATH \ `y` (1))"},
    };
    // A sign-in link with shell syntax in it: it must arrive as one argument, as it was, and nothing of it runs.
    const std::string link = "tolvo://auth?code=Zx9-_a b$(touch pwned)`touch pwned`;&state=%41";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder root;
        platform::testing::ScopedEnv env;
        for (const char* session : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                    "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS",
                                    "BROWSER", "WAYLAND_DISPLAY"})
            env.unset(session);
        fs::create_directories(root.path() / "system");
        fs::create_directories(root.path() / "home");
        // xdg-open looks for a scheme's handler only with a display named; it never opens one here.
        env.set("PATH", "/usr/bin:/bin")
            .set("HOME", (root.path() / "home").string())
            .set("XDG_DATA_HOME", (root.path() / "data").string())
            .set("XDG_CONFIG_HOME", (root.path() / "config").string())
            .set("XDG_DATA_DIRS", (root.path() / "system").string())
            .set("DISPLAY", ":65000");
        fs::path program = root.path() / c.folder / "quarro_launcher";
        fs::path record = root.path() / "received";
        write_recorder(program, record);

        auto folder = platform::shell::applications_folder();
        ASSERT_TRUE(folder.has_value());
        auto registered = platform::shell::register_url_schemes(launcher(program), *folder);
        ASSERT_TRUE(registered.has_value()) << platform::shell::to_string(registered.error());
        ASSERT_TRUE(registered->made_default) << "the machine's xdg-mime named the entry";

        std::vector<std::string> args(c.opener.begin() + 1, c.opener.end());
        args.push_back(link);
        auto opener = platform::Process::start(c.opener.front(), {.args = args,
                                                                  .working_folder = root.path(),
                                                                  .stdin_mode = platform::Stdio::null,
                                                                  .stderr_mode = platform::Stdio::pipe});
        ASSERT_TRUE(opener.has_value()) << opener.error().to_string();
        auto errors = read_to_end(opener->stderr_pipe().get());
        auto status = opener->wait();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(status->success()) << status->to_string() << ": " << errors.value_or("");
        for (int i = 0; i < 500 && base::read_file(record, test_file_limit).value_or("").empty(); ++i)
            usleep(10'000);
        EXPECT_EQ(base::read_file(record, test_file_limit).value_or(""), link + std::string(1, '\0'));
        EXPECT_FALSE(fs::exists(root.path() / "pwned"));
    }
}

// Whether a link comes back is told as the machine's own xdg-open has it without a desktop session: a blank in
// the data folders (a home folder with a space, XDG_DATA_HOME unset) or in the program's path loses the link, a
// plain home keeps it. Each prediction is checked against that xdg-open; with a desktop named, xdg-open hands the
// link to the desktop's opener, which reads the folders whole, and nothing is said.
TEST(DeepLinks, TellsWhetherXdgOpenFindsTheRegisteredEntry)
{
    struct Case {
        const char* name;
        const char* home;
        bool data_home_set; // XDG_DATA_HOME below the test folder (no blank), else HOME's own
        const char* program_folder;
        const char* desktop; // XDG_CURRENT_DESKTOP; empty: none
        const char* said;    // the start of the reason; empty: none
    };
    const Case cases[] = {
        {"plain home", "home", false, "marrowfin", "", ""},
        {"home with a space", "my home", false, "marrowfin", "", "xdg-open splits the data folders \""},
        {"home with a space but a plain data folder", "my home", true, "marrowfin", "", ""},
        {"program path with a space", "home", true, "My Games", "", "xdg-open splits the program's path \""},
        {"home with a space on a named desktop", "my home", false, "marrowfin", "GNOME", ""},
    };
    const std::string link = "tolvo://auth?code=Zx9";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder root;
        platform::testing::ScopedEnv env;
        for (const char* session : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                    "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS",
                                    "WAYLAND_DISPLAY", "XDG_DATA_HOME"})
            env.unset(session);
        fs::create_directories(root.path() / "system");
        fs::create_directories(root.path() / c.home);
        // A browser that fails at once: xdg-open tries it when it finds no handler, and no real one may start.
        env.set("PATH", "/usr/bin:/bin")
            .set("BROWSER", "/bin/false")
            .set("HOME", (root.path() / c.home).string())
            .set("XDG_CONFIG_HOME", (root.path() / "config").string())
            .set("XDG_DATA_DIRS", (root.path() / "system").string())
            .set("DISPLAY", ":65000");
        if (c.data_home_set)
            env.set("XDG_DATA_HOME", (root.path() / "data").string());
        fs::path program = root.path() / c.program_folder / "quarro_launcher";
        fs::path record = root.path() / "received";
        write_recorder(program, record);
        auto folder = platform::shell::applications_folder();
        ASSERT_TRUE(folder.has_value());
        auto registered = platform::shell::register_url_schemes(launcher(program), *folder);
        ASSERT_TRUE(registered.has_value()) << platform::shell::to_string(registered.error());

        if (*c.desktop)
            env.set("XDG_CURRENT_DESKTOP", c.desktop);
        auto said = platform::shell::why_links_miss_the_entry(registered->entry, program);
        if (*c.said) {
            ASSERT_TRUE(said.has_value());
            EXPECT_TRUE(said->starts_with(c.said)) << *said;
        } else {
            EXPECT_EQ(said, std::nullopt);
        }
        if (*c.desktop)
            continue;
        auto opener = platform::Process::start("/usr/bin/xdg-open", {.args = {link},
                                                                     .working_folder = root.path(),
                                                                     .stdin_mode = platform::Stdio::null,
                                                                     .stdout_mode = platform::Stdio::null,
                                                                     .stderr_mode = platform::Stdio::null});
        ASSERT_TRUE(opener.has_value()) << opener.error().to_string();
        auto status = opener->wait();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->success(), !said.has_value()) << status->to_string();
        for (int i = 0; i < 200 && status->success() && !fs::exists(record); ++i)
            usleep(10'000);
        EXPECT_EQ(base::read_file(record, test_file_limit).value_or(""),
                  said ? std::string() : link + std::string(1, '\0'));
    }
}

TEST(DeepLinks, RefusesHandlersThatWouldBreakTheEntry)
{
    std::vector<UrlSchemeHandler> bad;
    bad.push_back(launcher("relative/quarro_launcher"));
    bad.push_back(launcher("/opt/x\nExec=/bin/evil"));
    bad.push_back(launcher("/opt/quarro_launcher"));
    bad.back().desktop_id = "../escape";
    bad.push_back(launcher("/opt/quarro_launcher"));
    bad.back().schemes = {"Tolvo"};
    bad.push_back(launcher("/opt/quarro_launcher"));
    bad.back().schemes = {"tolvo;x-scheme-handler/https"};
    bad.push_back(launcher("/opt/quarro_launcher"));
    bad.back().name = "Marrowfin\nHidden=true";
    bad.push_back(launcher("/opt/quarro_launcher"));
    bad.back().schemes = {};
    // The entry's file is named by the id: no hidden file, none longer than the most a name is given.
    bad.push_back(launcher("/opt/quarro_launcher"));
    bad.back().desktop_id = ".marrowfin";
    bad.push_back(launcher("/opt/quarro_launcher"));
    bad.back().desktop_id = std::string(201, 'm');
    bad.push_back(launcher("/opt/quarro\x7f_launcher"));
    for (const UrlSchemeHandler& handler : bad) {
        SCOPED_TRACE(handler.executable.string() + " " + handler.desktop_id + " " + handler.name);
        auto entry = platform::shell::desktop_entry(handler);
        ASSERT_FALSE(entry.has_value());
        EXPECT_TRUE(std::holds_alternative<platform::shell::InvalidHandler>(entry.error()));
    }
    UrlSchemeHandler longest = launcher("/opt/quarro_launcher");
    longest.desktop_id = std::string(200, 'm');
    EXPECT_TRUE(platform::shell::desktop_entry(longest).has_value());
}

TEST(DeepLinks, RegistersTheEntryAndMakesItTheDefaultHandler)
{
    platform::testing::TempFolder root;
    platform::testing::ScopedEnv env;
    fs::path bin = root.path() / "bin";
    fs::create_directory(bin);
    env.set("PATH", bin.string()).set("XDG_DATA_HOME", (root.path() / "data").string());
    auto folder = platform::shell::applications_folder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, root.path() / "data" / "applications");

    // Without xdg-mime the entry is still written; the desktop reads it on its own.
    auto plain = platform::shell::register_url_schemes(launcher("/opt/quarro_launcher"), *folder);
    ASSERT_TRUE(plain.has_value()) << platform::shell::to_string(plain.error());
    EXPECT_FALSE(plain->made_default);
    EXPECT_EQ(plain->entry, *folder / "marrowfin-launcher.desktop");
    EXPECT_EQ(base::read_file(plain->entry, test_file_limit).value(),
        platform::shell::desktop_entry(launcher("/opt/quarro_launcher")).value());

    fs::path record = root.path() / "xdg-mime-args";
    ASSERT_TRUE(base::write_file_atomic(bin / "xdg-mime", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + "'\n",
                                        "xdg-mime.tmp", {.mode = 0755})
                    .has_value());
    auto registered = platform::shell::register_url_schemes(launcher("/opt/quarro_launcher"), *folder);
    ASSERT_TRUE(registered.has_value()) << platform::shell::to_string(registered.error());
    EXPECT_TRUE(registered->made_default);
    EXPECT_EQ(base::read_file(record, test_file_limit).value(),
              "default\nmarrowfin-launcher.desktop\nx-scheme-handler/tolvo\nx-scheme-handler/quarro\n");

    ASSERT_TRUE(base::write_file_atomic(bin / "xdg-mime", "#!/bin/sh\nexit 5\n", "xdg-mime.tmp", {.mode = 0755}).has_value());
    auto failed = platform::shell::register_url_schemes(launcher("/opt/quarro_launcher"), *folder);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(platform::shell::to_string(failed.error()), (bin / "xdg-mime").string() + " failed: exit code 5");
}


// An installed launcher's menu entry already names the link schemes: writing the hidden handler entry over it would
// take the launcher out of the menu. Any other entry under the same name is replaced as before.
TEST(DeepLinks, AShownEntryThatAlreadyHandlesTheLinksIsKept)
{
    const std::string menu_entry = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Marrowfin\n"
                                   "Exec=\"/opt/my apps/quarro_launcher\" %u\nPath=/opt/my apps\nTerminal=false\n"
                                   "Categories=Game;\nMimeType=x-scheme-handler/tolvo;x-scheme-handler/quarro;\n";
    auto replace = [&](std::string_view from, std::string_view to) {
        std::string text = menu_entry;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string there;
        bool kept;
    };
    const Case cases[] = {
        {"the installer's menu entry", menu_entry, true},
        {"the same with Windows line ends", replace("Terminal=false\n", "Terminal=false\r\n"), true},
        {"schemes in another order", replace("tolvo;x-scheme-handler/quarro;", "quarro;x-scheme-handler/tolvo;"), true},
        {"a hidden entry", menu_entry + "NoDisplay=true\n", false},
        {"a removed entry", menu_entry + "Hidden=true\n", false},
        {"another program", replace("/opt/my apps/quarro_launcher", "/opt/old/quarro_launcher"), false},
        {"started without the link", replace(" %u\n", "\n"), false},
        {"one scheme missing", replace("x-scheme-handler/quarro;", ""), false},
        {"a scheme that only starts alike", replace("x-scheme-handler/tolvo;", "x-scheme-handler/tolvox;"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder root;
        platform::testing::ScopedEnv env;
        env.set("PATH", (root.path() / "bin").string());
        fs::path folder = root.path() / "applications";
        fs::create_directory(folder);
        fs::path entry = folder / "marrowfin-launcher.desktop";
        ASSERT_TRUE(base::write_file_atomic(entry, c.there, "entry.tmp").has_value());

        auto registered = platform::shell::register_url_schemes(launcher("/opt/my apps/quarro_launcher"), folder);
        ASSERT_TRUE(registered.has_value()) << platform::shell::to_string(registered.error());
        EXPECT_EQ(registered->kept, c.kept);
        EXPECT_EQ(base::read_file(entry, test_file_limit).value(),
                  c.kept ? c.there : platform::shell::desktop_entry(launcher("/opt/my apps/quarro_launcher")).value());
    }
}

// Earlier launchers and installers quoted every program path; xdg-open without a desktop session cannot run such a
// line. A menu entry of this program written that way keeps its place in the menu and gets the line it can run.
TEST(DeepLinks, AShownEntryWithTheEarlierQuotedLineGetsTheLineEveryOpenerRuns)
{
    const std::string earlier = "[Desktop Entry]\nType=Application\nName=Marrowfin\n"
                                "Exec=\"/opt/marrowfin/quarro_launcher\" %u\r\nPath=/opt/marrowfin\nCategories=Game;\n"
                                "MimeType=x-scheme-handler/tolvo;x-scheme-handler/quarro;\n";
    platform::testing::TempFolder root;
    platform::testing::ScopedEnv env;
    env.set("PATH", (root.path() / "bin").string());
    fs::path folder = root.path() / "applications";
    fs::create_directory(folder);
    fs::path entry = folder / "marrowfin-launcher.desktop";
    ASSERT_TRUE(base::write_file_atomic(entry, earlier, "entry.tmp").has_value());

    auto registered = platform::shell::register_url_schemes(launcher("/opt/marrowfin/quarro_launcher"), folder);
    ASSERT_TRUE(registered.has_value()) << platform::shell::to_string(registered.error());
    EXPECT_TRUE(registered->kept);
    EXPECT_EQ(base::read_file(entry, test_file_limit).value(),
              "[Desktop Entry]\nType=Application\nName=Marrowfin\n"
              "Exec=/opt/marrowfin/quarro_launcher %u\r\nPath=/opt/marrowfin\nCategories=Game;\n"
              "MimeType=x-scheme-handler/tolvo;x-scheme-handler/quarro;\n");
}

} // namespace
