// The compiler program as the build runs it: errors on stderr with a failing status, files rewritten only when
// their text changes.
#include "base/file.h"
#include "base/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own, with the templates, the shared templates, the
// output and the captured stderr side by side in it.
class Cli : public testing::Test {
protected:
    void write(const std::string& path, const std::string& text, const fs::path& folder)
    {
        fs::create_directories((folder / path).parent_path());
        // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(base::write_file_atomic(folder / path, text, "template.tmp").has_value());
    }
    void write(const std::string& path, const std::string& text) { write(path, text, root()); }

    // Runs the compiler over `templates` (and any options before them); returns its exit status, with its stderr
    // in `errors`.
    int run(const std::string& templates, std::string& errors)
    {
        const fs::path stderr_file = folder_.path() / "stderr.txt";
        // `templates` is not quoted, so the shell splits it into several arguments and a test can
        // put options in front of the paths.
        const std::string command = std::string("'") + TEMPLATEC_PROGRAM + "' --root '" + root().string() +
                                    "' --out '" + out().string() + "' --prefix gen --namespace pages " + templates +
                                    " 2> '" + stderr_file.string() + "'";
        const int status = std::system(command.c_str());
        errors = base::read_file(stderr_file, test_file_limit).value_or("");
        // A run that did not exit normally, for example one killed by a signal, gives -1, which
        // matches no expected status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root() const { return folder_.path() / "templates"; }
    fs::path shared_root() const { return folder_.path() / "kernel"; }
    fs::path out() const { return folder_.path() / "out"; }

    base::testing::TempFolder folder_{"templatec"};
};

TEST_F(Cli, TemplateErrorsFailTheRunAndWriteNothing)
{
    write("ok.html", "{# view: int #}\n{{ v }}");
    write("pages/bad.html", "<p>\n{% x %}\n");
    std::string errors;
    EXPECT_EQ(run("ok.html pages/bad.html", errors), 1);
    EXPECT_EQ(errors, (root() / "pages/bad.html").string() + ":2: unknown tag `x`\n");
    // `ok.html` is valid and comes first, yet not even the output folder exists, so one bad
    // template keeps the whole run from writing.
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(Cli, RewritesOnlyChangedFiles)
{
    write("a.html", "{# view: int #}\n<b>{{ v }}</b>");
    write("b.html", "{# view: int #}\n<i>{{ v }}</i>");
    std::string errors;
    ASSERT_EQ(run("a.html b.html", errors), 0) << errors;
    const fs::path a = out() / "gen/a.cpp";
    const fs::path b = out() / "gen/b.cpp";
    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(fs::exists(out() / "gen/a.h"));
    // Both files are set back an hour so that a rewrite shows clearly, even where file times are
    // coarse or the runs are close together.
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(a, old_time);
    fs::last_write_time(b, old_time);

    write("b.html", "{# view: int #}\n<em>{{ v }}</em>");
    ASSERT_EQ(run("a.html b.html", errors), 0) << errors;
    // `a.html` was compiled again with the same result, so its file must keep the old time, while
    // the changed `b.html` must lose it.
    EXPECT_EQ(fs::last_write_time(a), old_time);
    EXPECT_NE(fs::last_write_time(b), old_time);
    // The element's start tag is written up to its ">", which the value it holds alone writes.
    EXPECT_NE(base::read_file(b, test_file_limit).value_or("").find("<em"), std::string::npos);
}

TEST_F(Cli, SharedFolderIsReadButGetsNoFiles)
{
    // The shared folder lies outside the main one, so these two templates can be found only
    // through the fallback.
    write("layouts/base.html", "<main>\n{% block body %}{% endblock %}\n{{ v }}</main>", shared_root());
    write("components/icon.html", "{# view: int #}\n<i>{{ v }}</i>", shared_root());
    write("page.html",
          "{# view: int #}\n{% extends \"layouts/base.html\" %}\n"
          "{% block body %}{% include \"components/icon.html\" with 1 %}{% endblock %}");
    std::string errors;
    ASSERT_EQ(run("--shared-root '" + shared_root().string() +
                      "' --shared-prefix core/templates --shared-namespace web::templates page.html",
                  errors),
              0)
        << errors;
    const std::string page = base::read_file(out() / "gen/page.cpp", test_file_limit).value_or("");
    EXPECT_NE(page.find("#line 3 \"" + (shared_root() / "layouts/base.html").string() + "\""), std::string::npos);
    EXPECT_NE(page.find("#include \"core/templates/components/icon.h\""), std::string::npos);
    // The included template is called through the shared namespace plus its folder, and the `with`
    // expression 1 arrives in parentheses.
    EXPECT_NE(page.find("::web::templates::components::render_icon((1), out);"), std::string::npos);
    // Neither the shared prefix nor the layout's folder may appear in the output, since shared
    // templates are only read.
    EXPECT_FALSE(fs::exists(out() / "core"));
    EXPECT_FALSE(fs::exists(out() / "gen/layouts"));
}

TEST_F(Cli, WrongArgumentsShowTheUsage)
{
    // An unknown option, and a shared folder without the names of its code.
    for (const char* arguments : {"--bogus", "--root r --out o --shared-root k a.html"}) {
        SCOPED_TRACE(arguments);
        const fs::path stderr_file = folder_.path() / "stderr.txt";
        const int status = std::system(
            (std::string("'") + TEMPLATEC_PROGRAM + "' " + arguments + " 2> '" + stderr_file.string() + "'").c_str());
        // Usage errors exit with 2, which sets them apart from the 1 of a template error.
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_TRUE(
            base::read_file(stderr_file, test_file_limit).value_or("").starts_with("usage: marrowfin_templatec"));
    }
}

} // namespace
