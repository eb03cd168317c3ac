// The setup texts: every language holds the same ids with the same placeables, the language choice, sizes, times
// and codes as text, and the texts of the screens, folder checks and progress reports.
#include "setup-ui/texts.h"

#include "setup-ui/embedded.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <set>

namespace {

using namespace setup;
namespace s = setup::screens;
using setup::texts::TextsMap;

// The static keeps the localizer alive for the whole run, so the returned reference stays valid
// after the call. It is built at the first call, inside a test, and each later call returns the
// same one.
const i18n::Localizer& en()
{
    static auto l = texts::localizer("en");
    return *l;
}
// Works like en() with its own static. The Polish texts let the tests below check word order and
// grammar that English alone would not show.
const i18n::Localizer& pl()
{
    static auto l = texts::localizer("pl");
    return *l;
}

// Each message id with the names of its placeables, in file order.
std::vector<std::pair<std::string, std::set<std::string>>> messages_of(std::string_view text)
{
    // A vector of pairs and not a map, so that comparing two files also compares the order of
    // their messages, and an id written twice shows up as an extra entry.
    std::vector<std::pair<std::string, std::set<std::string>>> messages;
    // The whole row must match: an id at the very start, then " = ", then the value. Blank rows,
    // comment rows and indented rows match nothing and are skipped, so a placeable on a
    // continuation row would not be compared.
    std::regex line(R"(^([a-z0-9-]+) = (.*)$)");
    // Matches just the plain form with one space on each side of the name, such as "{ $version }",
    // and captures "version". A placeable written in another form would not be collected.
    std::regex placeable(R"(\{ \$([a-z]+) \})");
    std::string all(text);
    std::istringstream in(all);
    for (std::string row; std::getline(in, row);) {
        std::smatch m;
        if (!std::regex_match(row, m, line))
            continue;
        std::set<std::string> names;
        // The value needs a string of its own that outlives the loop below, because the regex
        // iterator keeps pointing into the text it searches; a temporary would be gone after the
        // loop's first statement.
        std::string value = m[2];
        // A value such as "{ $needed } of { $free }" gives the set "free", "needed". As a set
        // drops order and repeats, a translation may move a placeable or use it twice and still
        // compare equal.
        for (std::sregex_iterator it(value.begin(), value.end(), placeable), end; it != end; ++it)
            names.insert((*it)[1]);
        // The match points into the current row, so the id is copied into the list here, before
        // the next getline overwrites that row.
        messages.emplace_back(m[1], names);
    }
    return messages;
}

// English is the reference: the other files are compared with its list of ids and placeable names,
// not with its wording.
TEST(SetupTexts, EveryLanguageHoldsTheSameIdsWithTheSamePlaceables)
{
    auto english = messages_of(*base::find_embedded_file(ui::locale_files(), "en/setup.ftl"));
    // Guards the comparisons below: if the pattern stopped matching, all the lists would be empty
    // and would compare equal. A message added to or removed from the English file changes this
    // number too.
    ASSERT_EQ(english.size(), 113u);
    for (auto code : texts::LOCALES) {
        SCOPED_TRACE(std::string(code));
        auto file = base::find_embedded_file(ui::locale_files(), std::string(code) + "/setup.ftl");
        // An ASSERT and not an EXPECT, since the next line reads through the optional and must not
        // run when the file was not found.
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(messages_of(*file), english);
        EXPECT_TRUE(texts::resources().contains(code));
    }
    // Looking in the English list is enough, because the loop above has compared the other
    // languages with that list.
    for (auto id : texts::PAGE_TEXT_IDS)
        EXPECT_TRUE(std::any_of(english.begin(), english.end(), [&](const auto& m) { return m.first == id; })) << id;
}

// The window's titles name the product; the sentences under them name the app by its short name, in every
// language alike.
TEST(SetupTexts, TitlesNameTheProductAndTheSentencesTheApp)
{
    // The same row pattern as in messages_of; here the second group, the text itself, is what the
    // test keeps.
    std::regex line(R"(^([a-z0-9-]+) = (.*)$)");
    const char* titles[] = {"setup-window-title", "setup-welcome-title", "setup-running-title", "setup-uninstall-title"};
    // These messages must hold the short name and must not hold the product name. A new sentence
    // that names the app is checked only once its id is added here.
    const char* sentences[] = {"setup-options-body", "setup-folder-appended", "setup-tip-overlay",
                               "setup-done-installed", "setup-done-updated", "setup-done-repaired", "setup-launch",
                               "setup-manage-title", "setup-running-body", "setup-running-close",
                               "setup-not-installed-body", "setup-error-corrupt", "setup-legal-body",
                               "setup-uninstalled-folder-left", "setup-uninstalled-folder-kept"};
    for (auto code : texts::LOCALES) {
        SCOPED_TRACE(std::string(code));
        std::istringstream in(std::string(*base::find_embedded_file(ui::locale_files(), std::string(code) + "/setup.ftl")));
        // Reading an unknown id with [] adds an empty string. That fails the search for the
        // expected name, so an id missing from a file is reported and does not slip through.
        std::map<std::string, std::string> values;
        for (std::string row; std::getline(in, row);) {
            std::smatch m;
            if (std::regex_match(row, m, line))
                values[m[1]] = m[2];
        }
        for (const char* id : titles)
            EXPECT_NE(values[id].find("Marrowfin"), std::string::npos) << id << " = " << values[id];
        for (const char* id : sentences) {
            // Both checks are needed: the second alone would pass for a sentence that names
            // nothing at all, or for a missing id.
            EXPECT_NE(values[id].find("tolvo"), std::string::npos) << id << " = " << values[id];
            EXPECT_EQ(values[id].find("Marrowfin"), std::string::npos) << id << " = " << values[id];
        }
    }
}

// The English texts of the rows that tell the player something, word for word.
TEST(SetupTexts, EnglishTellingTexts)
{
    // These rows take no arguments, so text() gives them as they stand. The message for a finished
    // update has a version placeable and is therefore checked on its own below the loop.
    const std::pair<const char*, const char*> rows[] = {
        {"setup-window-title", "Marrowfin installer"},
        {"setup-welcome-title", "Welcome to Marrowfin"},
        {"setup-options-body", "tolvo installs for you only, without administrator rights."},
        {"setup-folder-appended", "This folder holds other files, so tolvo goes into a “tolvo” subfolder."},
        {"setup-tip-overlay", "In game, Ctrl+Shift+CapsLock opens the tolvo overlay over CS2."},
        {"setup-done-installed", "tolvo is installed."},
        {"setup-done-repaired", "tolvo is repaired."},
        {"setup-launch", "Launch tolvo"},
        {"setup-manage-title", "tolvo is installed"},
        {"setup-running-title", "Marrowfin is running"},
        {"setup-running-body", "Close tolvo to continue. The installer goes on by itself once the app closes."},
        {"setup-running-close", "Close tolvo for me"},
        {"setup-uninstall-title", "Uninstall Marrowfin?"},
        {"setup-not-installed-body", "tolvo isn't installed on this computer."},
        {"setup-error-corrupt", "This installer is damaged. Download it again from the tolvo website."},
        {"setup-legal-body", "By installing tolvo, you accept the tolvo terms of service and privacy policy."},
    };
    for (const auto& [id, text] : rows)
        EXPECT_EQ(i18n::localizer::text(en(), id), text) << id;
    // The argument's name must equal the placeable's name in the message, here "version", for the
    // value to land in the sentence.
    EXPECT_EQ(i18n::localizer::text_with_args(en(), "setup-done-updated", {i18n::StringArg{"version", "0.3.0"}}),
              "tolvo is updated to version 0.3.0.");
}

// The chain is the order in which languages are asked for a text: the language itself, then
// English, then Polish. For "de" that is de, en, pl.
TEST(SetupTexts, LanguageRowsChainEachLanguageToEnglishThenPolish)
{
    const auto& rows = texts::language_rows();
    // Stops the test if the table is empty or has changed size, as a loop over no rows would pass
    // without checking a chain.
    ASSERT_EQ(rows.size(), 11u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        auto chain = i18n::localizer::fallback_chain(rows, row.code);
        // Polish ends the chain, so it stands alone in its own. English needs only Polish behind
        // it, and neither language appears twice in a chain.
        if (row.code == "pl")
            EXPECT_EQ(chain, (std::vector<std::string>{"pl"}));
        else if (row.code == "en")
            EXPECT_EQ(chain, (std::vector<std::string>{"en", "pl"}));
        else
            EXPECT_EQ(chain, (std::vector<std::string>{row.code, "en", "pl"}));
    }
}

// The language is what stands before the first "-", "_" or ".": "pl-PL", "sv_SE", "de.UTF-8" and
// "cs_CZ.UTF-8" give pl, sv, de and cs. Script and region play no part, and a language without
// setup texts, as in "sr-Latn-RS", gives English.
TEST(SetupTexts, PickLanguageTable)
{
    struct Case {
        // No value stands for a system that names no language; the expected choice is then
        // English.
        std::optional<std::string_view> system;
        std::string_view code;
    };
    const Case cases[] = {{std::nullopt, "en"}, {"pl-PL", "pl"},  {"EN-us", "en"},      {"PT-br", "en"},
                          {"pt-BR", "en"},      {"sr-Latn-RS", "en"}, {"zh-Hans-CN", "en"}, {"", "en"},
                          {"uk-UA", "uk"},      {"sv_SE", "sv"},  {"de.UTF-8", "de"},   {"fil", "en"},
                          {"cs_CZ.UTF-8", "cs"}};
    for (const auto& c : cases) {
        // Labels the case without a value, so that a failure's trace shows which row it came from.
        SCOPED_TRACE(std::string(c.system.value_or("(none)")));
        EXPECT_EQ(texts::pick_language(c.system), c.code);
    }
}

TEST(SetupTexts, TheSpaceFiguresUseBinaryUnitsWholeAndTheLocalesGrouping)
{
    // The need rounded up to whole MB and the free space rounded down, each written in the page's language; free
    // space in whole GB where that figure still covers the need and the space kept free.
    struct Case {
        std::uint64_t needed;
        std::uint64_t free;
        std::string english;
        std::string french;
    };
    const Case cases[] = {
        {1, 1'073'741'823, "Needs 1 MB plus 50 MB kept free · 1,023 MB free",
         "Nécessite 1 Mo plus 50 Mo de réserve · 1\u202f023 Mo libres"},
        {1'048'577, 5'000'000'000, "Needs 2 MB plus 50 MB kept free · 4 GB free",
         "Nécessite 2 Mo plus 50 Mo de réserve · 4 Go libres"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        FolderCheck check;
        check.free_bytes = c.free;
        EXPECT_EQ(texts::check_texts(check, c.needed, en()).at("folder-space"), c.english);
        EXPECT_EQ(texts::check_texts(check, c.needed, *texts::localizer("fr")).at("folder-space"), c.french);
    }
}

TEST(SetupTexts, ProgressTextsAndCodes)
{
    // Varies only the remaining seconds and the done flag. The result is a pair: the phase's text,
    // and the time text, which is absent when there is nothing to tell.
    auto eta = [](std::optional<std::uint32_t> seconds, bool done) {
        return texts::progress_texts({.eta_seconds = seconds, .target = 0.5, .done = done, .phase = Phase::Copying}, en());
    };
    // An estimate of zero seconds still reads as one second while the work is not done.
    EXPECT_EQ(eta(0, false), std::make_pair(std::string("Copying files…"), std::optional<std::string>("about 1 s")));
    // Long times stay in seconds and are not turned into minutes or hours; the number is grouped
    // as the language does it, hence the comma.
    EXPECT_EQ(eta(3600, false).second, "about 3,600 s");
    // Being done wins over an estimate that is still set, so a finished run shows no remaining
    // time.
    EXPECT_EQ(eta(3600, true).second, std::nullopt);
    EXPECT_EQ(eta(std::nullopt, false).second, std::nullopt);
    EXPECT_EQ(texts::progress_texts({.phase = Phase::Cleaning}, en()).first, "Cleaning up…");

    for (auto code : texts::LOCALES) {
        auto l = texts::localizer(code);
        // A failure carries the error, the operation to try again and the screen to go back to.
        // The code has four digits on purpose for this check: written as a grouped number it would
        // read "1,223" in English, and the search for "1223" would fail.
        Screen failed{s::Failed{InstallerFailed{1223}, Operation::Install, BackScreen(Screen{s::Options{}})}};
        auto body = texts::view_texts(failed, {}, *l).at("error-body");
        EXPECT_NE(body.find("1223"), std::string::npos) << code << ": " << body;
        // The minus must stay the plain hyphen character. Number formats of some languages,
        // Swedish among them, write a different minus sign, which this search would not find.
        Screen negative{s::Failed{UninstallFailed{-1}, Operation::Uninstall, BackScreen(Screen{s::Options{}})}};
        EXPECT_NE(texts::view_texts(negative, {}, *l).at("error-body").find("-1"), std::string::npos) << code;
    }
}

// The sections share one set of facts; a section that needs another state copies it and changes
// the copy, so the later sections still see the plain install. Comparing a whole TextsMap also
// proves that the screen has no further rows, while at() checks a single row and throws when it is
// missing.
TEST(SetupTexts, ViewTextsPerScreen)
{
    Installation installed{"0.2.0", "/home/a/.local/share/Programs/tolvo", "tolvo"};
    texts::ViewFacts facts{.payload_version = "0.3.0", .installed = installed, .unsent_runs = 1234};
    auto back = BackScreen(Screen{s::Options{}});
    // Builds the failure screen for one error; the second argument is the operation that failed,
    // which can change both the button and the sentence.
    auto failed = [&](SetupError error, Operation retry) {
        return texts::view_texts(Screen{s::Failed{error, retry, back}}, facts, en());
    };
    // The error carries the missing bytes: 3 << 20 is 3 MB. A first install can still go
    // elsewhere, so the button leads to the folder choice.
    EXPECT_EQ(failed(NoSpace{3ull << 20}, Operation::Install),
              (TextsMap{{"error-action", "Pick a folder"},
                        {"error-body", "This disk needs 3 MB more. Free up space or pick another folder."}}));
    // The same error during an update offers another try, not a folder, because the install
    // already has its place.
    EXPECT_EQ(failed(NoSpace{1}, Operation::Update).at("error-action"), "Try again");
    // The log's place is on the failure screen, so that it can be found where no program opens it.
    auto with_log = facts;
    with_log.log_path = "/tmp/tolvo-setup.log";
    EXPECT_EQ(texts::view_texts(Screen{s::Failed{Io{}, Operation::Install, back}}, with_log, en()).at("error-log"),
              "The log is at /tmp/tolvo-setup.log");
    EXPECT_EQ(texts::log_not_opened_text("/tmp/tolvo-setup.log", en()),
              "No program on this computer opens the log. Open it with a text editor: /tmp/tolvo-setup.log");
    EXPECT_EQ(failed(NotWritable{}, Operation::Install).at("error-action"), "Pick a folder");
    EXPECT_EQ(failed(CorruptPayload{}, Operation::Install).at("error-action"), "Download the installer");
    EXPECT_EQ(failed(Io{}, Operation::Install),
              (TextsMap{{"error-action", "Try again"}, {"error-body", "Something went wrong. The log has the details."}}));
    // The folder that was left behind must be named in the sentence; the rest of the wording is
    // left open here.
    EXPECT_NE(failed(TakeoverLeft{"/old/quarro"}, Operation::Install).at("error-body").find("/old/quarro"), std::string::npos);
    // A failure after the launcher's installer says what is in place and what is not.
    EXPECT_EQ(failed(EditorNotPlaced{"0.3.0", EditorNotPlaced::Cause::DiskFull}, Operation::Update),
              (TextsMap{{"error-action", "Try again"},
                        {"error-body", "The disk filled up during the install. Free up space and try again.\n"
                                       "The launcher is updated to 0.3.0, but the arena editor stays as it was."}}));
    // The cause picks the first sentence and the operation the second: after an install the editor
    // "is not" there, after an update it "stays as it was".
    EXPECT_EQ(failed(EditorNotPlaced{"0.3.0", EditorNotPlaced::Cause::Io}, Operation::Install).at("error-body"),
              "Something went wrong. The log has the details.\n"
              "The launcher 0.3.0 is installed, but the arena editor is not.");
    EXPECT_EQ(failed(EditorNotPlaced{"0.3.0", EditorNotPlaced::Cause::NotWritable}, Operation::Install)
                  .at("error-action"),
              "Try again")
        << "the launcher is in its folder already: the folder is kept";
    // The installer's own last line goes under the sentence.
    EXPECT_EQ(failed(InstallerFailed{2, "launcher installer: could not create /x: Permission denied"}, Operation::Install)
                  .at("error-body"),
              "The install didn't finish (code 2). Try again or open the log.\n"
              "launcher installer: could not create /x: Permission denied");
    // What an outside program wrote, or a folder's name, may hold bytes that are not UTF-8; the page's texts must
    // be sendable all the same, so each such byte shows as a replacement character.
    EXPECT_EQ(failed(InstallerFailed{2, "kein Zugriff auf /x/\xe4nderungen"}, Operation::Install).at("error-body"),
              "The install didn't finish (code 2). Try again or open the log.\n"
              "kein Zugriff auf /x/\xef\xbf\xbdnderungen");
    {
        auto odd = facts;
        odd.installed = Installation{"0.2.0\xff", "/home/a/\xe9t\xe9/tolvo", "tolvo"};
        // The variable may share the namespace's name: before "::" only namespaces and types are
        // looked up, so the call still finds the function.
        auto texts = texts::view_texts(Screen{s::Manage{Relation::Same}}, odd, en());
        EXPECT_EQ(texts.at("manage-folder"), "/home/a/\xef\xbf\xbdt\xef\xbf\xbd/tolvo");
        EXPECT_EQ(texts.at("manage-installed"), "0.2.0\xef\xbf\xbd");
    }

    // The relation comes from the screen and is not worked out from the versions in the facts.
    // That is why all three relations can be checked with the same 0.2.0 and 0.3.0.
    auto manage = [&](Relation relation) { return texts::view_texts(Screen{s::Manage{relation}}, facts, en()); };
    EXPECT_EQ(manage(Relation::Newer), (TextsMap{{"manage-folder", "/home/a/.local/share/Programs/tolvo"},
                                                 {"manage-installed", "0.2.0"},
                                                 {"manage-payload", "0.3.0"},
                                                 {"manage-primary", "Update to 0.3.0"},
                                                 {"manage-title", "tolvo is installed"}}));
    EXPECT_EQ(manage(Relation::Same).at("manage-primary"), "Launch");
    EXPECT_FALSE(manage(Relation::Same).contains("manage-note"));
    // With an older payload the main button launches what is installed, and a note tells why no
    // update is offered.
    EXPECT_EQ(manage(Relation::Older).at("manage-primary"), "Launch");
    EXPECT_EQ(manage(Relation::Older).at("manage-note"), "You have a newer version than this installer.");

    // A cut-off install is told on the screen with the way that mends it here.
    auto cut_off = [&](Relation relation) {
        auto with = facts;
        with.last_install_cut_off = true;
        return texts::view_texts(Screen{s::Manage{relation}}, with, en());
    };
    EXPECT_EQ(cut_off(Relation::Same).at("manage-cut-off"),
              "The last install was cut off before it finished. Repair mends it.");
    EXPECT_EQ(cut_off(Relation::Newer).at("manage-cut-off"),
              "The last install was cut off before it finished. The update mends it.");
    // An older setup offers neither repair nor update, so the sentence ends without naming a way
    // to mend the install. The note about the newer version stays beside it.
    EXPECT_EQ(cut_off(Relation::Older).at("manage-cut-off"), "The last install was cut off before it finished.");
    EXPECT_EQ(cut_off(Relation::Older).at("manage-note"), "You have a newer version than this installer.");
    EXPECT_FALSE(manage(Relation::Same).contains("manage-cut-off"));
    EXPECT_EQ(manage(Relation::Same).at("manage-title"), "tolvo is installed");

    // A damaged install: the damage with the way that mends it here; at this setup's version Repair comes first and
    // Launch second; a launch that started nothing says so, on the done screen with the way back to a repair.
    auto damaged = facts;
    // Both parts are faulty at once, so the texts below must name each of them, the launcher
    // before the editor, and put the remedy last.
    damaged.damage = {.launcher = true, .editor = damage::EditorState::Missing};
    // Takes the facts by reference, so the failed launch set further down is seen by the calls
    // that follow it.
    auto damaged_manage = [&](Relation relation) {
        return texts::view_texts(Screen{s::Manage{relation}}, damaged, en());
    };
    // Its headline says the install is damaged, whatever this setup does about it.
    for (Relation relation : {Relation::Same, Relation::Newer, Relation::Older})
        EXPECT_EQ(damaged_manage(relation).at("manage-title"), "The tolvo install is damaged");
    EXPECT_EQ(damaged_manage(Relation::Same).at("manage-damage"),
              "The launcher of this install is damaged. The editor of this install is missing. Repair mends it.");
    EXPECT_EQ(damaged_manage(Relation::Same).at("manage-repair-first"), "Repair");
    EXPECT_EQ(damaged_manage(Relation::Same).at("manage-launch"), "Launch");
    // With damage at the same version the two buttons have ids of their own, and the usual main
    // button must be gone, or the page would get texts for both layouts.
    EXPECT_FALSE(damaged_manage(Relation::Same).contains("manage-primary"));
    EXPECT_EQ(damaged_manage(Relation::Newer).at("manage-damage"),
              "The launcher of this install is damaged. The editor of this install is missing. The update mends it.");
    EXPECT_EQ(damaged_manage(Relation::Newer).at("manage-primary"), "Update to 0.3.0");
    EXPECT_EQ(damaged_manage(Relation::Older).at("manage-damage"),
              "The launcher of this install is damaged. The editor of this install is missing.");
    EXPECT_EQ(manage(Relation::Same).at("manage-repair"), "Repair");
    // Repair is offered only where the payload has the installed version; with a newer payload the
    // update takes its place.
    EXPECT_FALSE(manage(Relation::Newer).contains("manage-repair"));
    damaged.launch_failed = "";
    EXPECT_EQ(damaged_manage(Relation::Same).at("launch-problem"), "tolvo did not start.");
    // The Manage screen has its own row for the damage, so its launch message stays short. The
    // done screen has none, so there the damage and the way back to a repair are joined to the
    // message.
    EXPECT_EQ(texts::view_texts(Screen{s::Done{Operation::Install}}, damaged, en()).at("launch-problem"),
              "tolvo did not start. The launcher of this install is damaged. The editor of this install is missing. "
              "Start this installer again and repair it.");
    // An install without known damage whose launch failed with a reason: the reason follows a
    // colon and stays as the system gave it, while the sentence around it is translated.
    auto not_started = facts;
    not_started.launch_failed = "could not start /x/tolvo: Permission denied";
    EXPECT_EQ(texts::view_texts(Screen{s::Manage{Relation::Same}}, not_started, pl()).at("launch-problem"),
              "tolvo się nie uruchomił: could not start /x/tolvo: Permission denied");

    // The flag says that the editor was kept at its old version during the run; only then does the
    // done screen get the extra editor row.
    auto done = [&](Operation operation, bool kept) {
        auto with = facts;
        with.editor_kept = kept;
        return texts::view_texts(Screen{s::Done{operation}}, with, en());
    };
    EXPECT_EQ(done(Operation::Update, true),
              (TextsMap{{"done-body", "tolvo is updated to version 0.3.0."},
                        {"done-editor", "The arena editor was open, so it stays at its previous version. The launcher "
                                        "updates it later."}}));
    EXPECT_EQ(done(Operation::Repair, false), (TextsMap{{"done-body", "tolvo is repaired."}}));
    EXPECT_EQ(done(Operation::Install, false), (TextsMap{{"done-body", "tolvo is installed."}}));

    // The count of unsent results is a quantity and is grouped as "1,234", unlike the error codes,
    // which are shown without grouping.
    EXPECT_EQ(texts::view_texts(Screen{s::ConfirmUninstall{}}, facts, en()).at("uninstall-purge"),
              "Also remove my data: the sign-in, the setup and the server's data. Training results not yet "
              "uploaded: 1,234.");
    // The title follows the operation carried by the screen, so one running screen serves both
    // installing and uninstalling.
    EXPECT_EQ(texts::view_texts(Screen{s::Installing{Operation::Uninstall, back}}, facts, en()),
              (TextsMap{{"installing-title", "Uninstalling"}}));
    // An uninstall that had to leave the folder says which folder, what is in it and why it stays.
    auto uninstalled = [&](std::optional<FolderLeft> left, const i18n::Localizer& l) {
        auto with = facts;
        with.folder_left = std::move(left);
        return texts::view_texts(Screen{s::Uninstalled{}}, with, l);
    };
    EXPECT_TRUE(uninstalled(std::nullopt, en()).empty());
    // The flag for more names adds ", ..." after the listed ones, so the two names here read
    // "a.txt, b.txt, ...".
    const FolderLeft held{.folder = "/home/a/Programs/tolvo",
                          .names = {"a.txt", "b.txt"},
                          .more = true,
                          .error = std::make_error_code(std::errc::directory_not_empty)};
    EXPECT_EQ(uninstalled(held, en()),
              (TextsMap{{"uninstalled-left", "tolvo's folder /home/a/Programs/tolvo stays: it holds files the install "
                                             "did not place (a.txt, b.txt, ...). Delete them yourself if you no "
                                             "longer need them."}}));
    EXPECT_EQ(uninstalled(held, pl()).at("uninstalled-left"),
              "Folder tolvo /home/a/Programs/tolvo zostaje: są w nim pliki, których instalacja nie umieściła (a.txt, "
              "b.txt, ...). Usuń je sam, jeśli nie są ci już potrzebne.");
    auto refused = held;
    // The names are still set, but the error decides the sentence: unless the folder was refused
    // for not being empty, the files in it are not the reason and are not listed.
    refused.error = std::make_error_code(std::errc::permission_denied);
    EXPECT_EQ(uninstalled(refused, en()).at("uninstalled-left"),
              "tolvo's folder /home/a/Programs/tolvo could not be removed, so it stays. The log has the details.");
    // The welcome screen depends on no facts and so has no rows here; its fixed wording is among
    // the page's messages.
    EXPECT_TRUE(texts::view_texts(Screen{s::Welcome{}}, facts, en()).empty());
    // The page's fixed texts are keyed by message id. The count changes with each id that is added
    // to or taken from the page.
    EXPECT_EQ(texts::page_texts(pl()).size(), 57u);
    EXPECT_EQ(texts::page_texts(pl()).at("setup-close"), "Zamknij");
}

TEST(SetupTexts, FolderCheckTexts)
{
    // 10 << 30 bytes are 10 GB, far more than the 350 MB asked for, so the space shows in GB. The
    // note appears because the check added the subfolder to the chosen path.
    FolderCheck check{.path = "/x/tolvo", .appended = true, .free_bytes = 10ull << 30, .problem = std::nullopt};
    EXPECT_EQ(texts::check_texts(check, 300ull << 20, en()),
              (TextsMap{{"folder-note", "This folder holds other files, so tolvo goes into a “tolvo” subfolder."},
                        {"folder-space", "Needs 300 MB plus 50 MB kept free · 10 GB free"}}));
    // What the disk lacks is the need and the space kept free beside it, less the free space.
    FolderCheck short_of{.path = "/x", .free_bytes = 40ull << 20, .problem = FolderNoSpace{70ull << 20}};
    EXPECT_EQ(texts::check_texts(short_of, 60ull << 20, en()),
              (TextsMap{{"folder-problem", "This disk needs 70 MB more. Free up space or pick another folder."},
                        {"folder-space", "Needs 60 MB plus 50 MB kept free · 40 MB free"}}));
    EXPECT_EQ(texts::check_texts(short_of, 60ull << 20, *texts::localizer("fr")).at("folder-space"),
              "Nécessite 60 Mo plus 50 Mo de réserve · 40 Mo libres");
    // Fractions of a MB: the need rounds up (as the check counts it), the free space down, and so does not add up
    // to a disk that has the room.
    const std::uint64_t needed = (61ull << 20) + (1ull << 18);
    const std::uint64_t free = (40ull << 20) + (3ull << 18);
    FolderCheck fractions{.path = "/x", .free_bytes = free,
                          .problem = FolderNoSpace{install::counted_need(needed) + install::space_margin - free}};
    EXPECT_EQ(texts::check_texts(fractions, needed, en()),
              (TextsMap{{"folder-problem", "This disk needs 72 MB more. Free up space or pick another folder."},
                        {"folder-space", "Needs 62 MB plus 50 MB kept free · 40 MB free"}}));
    // Free space of whole GB is shown in GB only where the whole GB still hold the need and the space kept free;
    // else in MB, so that a disk with room never reads as one without.
    const std::uint64_t large_need = 1200ull << 20;
    // 3 << 29 bytes are 1.5 GB, or 1,536 MB. Cut to 1 GB, that is 1,024 MB, which would look too
    // small for 1,200 + 50, so the row stays in MB. For 900 + 50 it is enough, and the next check
    // gets "1 GB".
    FolderCheck roomy{.path = "/x", .free_bytes = 3ull << 29, .problem = std::nullopt};
    EXPECT_EQ(texts::check_texts(roomy, large_need, en()).at("folder-space"),
              "Needs 1,200 MB plus 50 MB kept free · 1,536 MB free");
    EXPECT_EQ(texts::check_texts(roomy, 900ull << 20, en()).at("folder-space"),
              "Needs 900 MB plus 50 MB kept free · 1 GB free");
    // No free space was measured for this path, so the space row ends after the need and leaves
    // the free part out.
    FolderCheck plain{.path = "relative", .problem = NotAbsolute{}};
    EXPECT_EQ(texts::check_texts(plain, 1, en()),
              (TextsMap{{"folder-problem", "Pick a full folder path."}, {"folder-space", "Needs 1 MB plus 50 MB kept free"}}));
}

// Slashes at the end of the base address are dropped before the path is joined. Polish pages have
// no language part while the others carry their code; the privacy and terms pages lie below
// "legal", the download page does not. A page name that is not known gives no address.
TEST(SetupTexts, PageAddressesFollowTheLanguage)
{
    EXPECT_EQ(texts::page_url("https://tolvo.example//", "en", "privacy"), "https://tolvo.example/en/legal/privacy");
    EXPECT_EQ(texts::page_url("https://tolvo.example", "pl", "download"), "https://tolvo.example/download");
    EXPECT_EQ(texts::page_url("https://tolvo.example", "de", "terms"), "https://tolvo.example/de/legal/terms");
    EXPECT_EQ(texts::page_url("https://tolvo.example", "de", "help"), std::nullopt);
}

} // namespace
