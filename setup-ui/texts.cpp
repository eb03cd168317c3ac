/*
 * Turns the setup window's state into finished strings, looked up by id in a localizer and handed
 * over as key and text pairs. The language comes first: system_language reads the environment,
 * pick_language narrows the result to a supported code, and localizer joins that code to the
 * language rows and parsed resources, which are built on first use and then shared. The builders
 * take the localizer as an argument and keep no state between calls; where a screen or folder has
 * nothing to tell, its key is left out of the map. Text from outside is checked for UTF-8 last,
 * when the sentences are complete.
 */
#include "setup-ui/texts.h"

#include "setup-ui/embedded.h"

#include "i18n/texts.h"

#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

using namespace setup;
using setup::texts::TextsMap;
namespace s = setup::screens;

// Joins several lambdas into one object whose call operators overload each other, so std::visit
// picks the lambda by the type the variant holds. Where no generic lambda is among them, a new
// alternative in the variant fails to compile until it gets a branch of its own.
template <typename... F> struct Overload : F... {
    using F::operator()...;
};
// Lets Overload{...} be written without naming the closure types, which have no names to write.
template <typename... F> Overload(F...) -> Overload<F...>;

std::string text(const i18n::Localizer& l, std::string_view id)
{
    return i18n::localizer::text(l, id);
}

std::string with(const i18n::Localizer& l, std::string_view id, std::string_view name, std::string_view value)
{
    return i18n::localizer::text_with_args(l, id, {i18n::StringArg{name, value}});
}

std::string with_number(const i18n::Localizer& l, std::string_view id, std::string_view name, std::uint64_t value)
{
    // The localizer takes numbers as double, which holds whole numbers exactly up to 2^53, far
    // above a count of megabytes or seconds.
    return i18n::localizer::text_with_numbers(l, id, {i18n::NumberArg{name, static_cast<double>(value)}});
}

std::string megabytes_text(std::uint64_t megabytes, const i18n::Localizer& l)
{
    return with_number(l, "setup-size-mb", "value", megabytes);
}

// What a disk lacks, in whole MB rounded up, the unit of the figures it is the difference of: freeing that much is
// always enough.
std::string missing_text(std::uint64_t missing_bytes, const i18n::Localizer& l)
{
    constexpr std::uint64_t mib = std::uint64_t{1} << 20;
    // Dividing first and adding one for a remainder cannot overflow, as adding mib - 1 to a huge
    // byte count could. One missing byte gives 1 MB, 1,048,576 bytes give 1 and 1,048,577 give 2.
    return megabytes_text(missing_bytes / mib + (missing_bytes % mib != 0 ? 1 : 0), l);
}

std::string_view title_id(Operation operation)
{
    // Without a default label the compiler can warn when a new operation has no title here. The
    // return after the switch serves a value outside the enumerators, which the language allows.
    switch (operation) {
    case Operation::Install: return "setup-installing-title";
    case Operation::Update: return "setup-updating-title";
    case Operation::Repair: return "setup-repairing-title";
    case Operation::Uninstall: return "setup-uninstalling-title";
    }
    return "setup-installing-title";
}

// The operation matters only for EditorNotPlaced, where it chooses between "not installed" and
// "not updated"; the other errors read the same whatever was running. There is no catch-all
// branch, so each kind of error needs its own sentence before this compiles.
std::string error_body(const SetupError& error, Operation operation, const i18n::Localizer& l)
{
    return std::visit(Overload{
                          [&](const NoSpace& e) {
                              return with(l, "setup-error-no-space", "missing", missing_text(e.missing_bytes, l));
                          },
                          [&](const DiskFull&) { return text(l, "setup-error-disk-full"); },
                          [&](const NotWritable&) { return text(l, "setup-error-not-writable"); },
                          [&](const CorruptPayload&) { return text(l, "setup-error-corrupt"); },
                          [&](const InstallerFailed& e) {
                              // The code goes in as a ready string, so the localizer does not
                              // format it as a number. The installer's message follows on a line
                              // of its own, and an empty one adds no blank line.
                              auto body = with(l, "setup-error-installer", "code", texts::code_text(e.code));
                              // The installer's own words, as it wrote them.
                              return e.said.empty() ? body : body + "\n" + e.said;
                          },
                          [&](const UninstallFailed& e) {
                              return with(l, "setup-error-uninstaller", "code", texts::code_text(e.code));
                          },
                          [&](const TakeoverFailed&) { return text(l, "setup-error-takeover"); },
                          [&](const TakeoverLeft& e) { return with(l, "setup-error-takeover-left", "folder", e.folder); },
                          [&](const Io&) { return text(l, "setup-error-io"); },
                          [&](const EditorNotPlaced& e) {
                              using Cause = EditorNotPlaced::Cause;
                              // The cause is turned into an ordinary SetupError so that its
                              // sentence is written in one place. The call to error_body below
                              // goes one level deep at most, since the value built here is
                              // DiskFull, NotWritable or Io and never EditorNotPlaced again. A
                              // cause other than the two tested reads as Io.
                              SetupError cause = e.cause == Cause::DiskFull      ? SetupError(DiskFull{})
                                                 : e.cause == Cause::NotWritable ? SetupError(NotWritable{})
                                                                                 : SetupError(Io{});
                              // The cause's own sentence, then what stands in the folder now.
                              std::string_view placed = operation == Operation::Install
                                                            ? "setup-error-editor-not-installed"
                                                            : "setup-error-editor-not-updated";
                              return error_body(cause, operation, l) + "\n" +
                                     with(l, placed, "version", e.launcher_version);
                          },
                      },
                      error);
}

// The damage, one sentence for each part of the install it concerns.
std::string damage_text(const damage::Damage& found, const i18n::Localizer& l)
{
    // Stays empty when neither part is damaged, so callers ask damage.any() before they join this
    // to other sentences.
    std::string out;
    // The space goes in front of a sentence only when one is already there. A damaged launcher
    // with a missing editor gives two sentences with one space between them and none at either
    // end.
    auto add = [&](std::string_view id) { out += (out.empty() ? "" : " ") + text(l, id); };
    if (found.launcher)
        add("setup-damage-launcher");
    // The editor has one state at a time, so it adds at most one sentence: damaged or missing, not
    // both.
    if (found.editor == damage::EditorState::Damaged)
        add("setup-damage-editor");
    else if (found.editor == damage::EditorState::Missing)
        add("setup-damage-editor-missing");
    return out;
}

std::string launch_failed_text(const std::string& error, const i18n::Localizer& l)
{
    // An empty error still means that the launch failed, only without a reason to quote; whether
    // it failed at all is the caller's test on the optional.
    return error.empty() ? text(l, "setup-launch-failed") : with(l, "setup-launch-failed-error", "error", error);
}

std::string_view error_action(const s::Failed& failed)
{
    // Tested before the retry operation is looked at, so a corrupt payload offers the download for
    // an install, an update and a repair alike.
    if (std::holds_alternative<CorruptPayload>(failed.error))
        return "setup-download";
    // Another folder helps only where the folder is still open to choice, which is a new install.
    // NoSpace with retry Install gives "setup-choose-folder"; NoSpace with retry Update gives
    // "setup-retry". DiskFull is not counted here and also gives "setup-retry".
    bool folder_fault = std::holds_alternative<NoSpace>(failed.error) || std::holds_alternative<NotWritable>(failed.error);
    if (folder_fault && failed.retry == Operation::Install)
        return "setup-choose-folder";
    return "setup-retry";
}

} // namespace

// The size is written here and in the header, so adding or removing an id means changing both. Too
// many ids fail to compile, but too few leave empty entries at the end, which page_texts would
// then look up as ids.
const std::array<std::string_view, 57> setup::texts::PAGE_TEXT_IDS = {
    "setup-window-title", "setup-minimize", "setup-close", "setup-steps", "setup-step-1", "setup-step-2",
    "setup-step-3", "setup-welcome-title", "setup-welcome-body", "setup-feature-overlay",
    "setup-feature-overlay-body", "setup-feature-team", "setup-feature-team-body", "setup-feature-academy",
    "setup-feature-academy-body", "setup-legal-link", "setup-next", "setup-back", "setup-options-title",
    "setup-options-body", "setup-folder-label", "setup-folder-change", "setup-shortcut-desktop",
    "setup-shortcut-desktop-body", "setup-editor-label", "setup-editor-body", "setup-install", "setup-tip-label",
    "setup-tip-overlay", "setup-tip-deeplink", "setup-tip-academy", "setup-tip-steam", "setup-done-title",
    "setup-launch", "setup-manage-title", "setup-fact-installed", "setup-fact-payload", "setup-manage-repair",
    "setup-manage-uninstall", "setup-running-title", "setup-running-body", "setup-running-close", "setup-cancel",
    "setup-uninstall-eyebrow", "setup-uninstall-title", "setup-uninstall-body", "setup-uninstall-confirm",
    "setup-uninstalled-title", "setup-uninstalled-body", "setup-not-installed-title", "setup-not-installed-body",
    "setup-error-title", "setup-open-log", "setup-legal-title", "setup-legal-body", "setup-legal-terms",
    "setup-legal-privacy",
};

std::string_view setup::texts::pick_language(std::optional<std::string_view> system_language)
{
    // No language known and a language not supported end in the same answer, so callers need no
    // error path.
    if (!system_language)
        return "en";
    auto name = *system_language;
    // Cuts at the first separator of either style: "de-AT" and "de_AT.UTF-8" both give "de".
    // Without a separator find_first_of returns npos, and substr then keeps the whole name.
    auto cut = name.find_first_of("-._");
    std::string code(name.substr(0, cut));
    // Lowers ASCII letters by hand, so the result does not depend on the C locale the process runs
    // in, as std::tolower would. "SV" becomes "sv".
    for (auto& c : code)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Names such as "C.UTF-8", cut to "C", and three-letter codes end here.
    if (code.size() != 2)
        return "en";
    // Returns the entry from LOCALES and not the local string: the result is a view, and one into
    // code would dangle after the return.
    for (auto known : LOCALES)
        if (known == code)
            return known;
    return "en";
}

std::optional<std::string> setup::texts::system_language()
{
    // LANGUAGE is a list in order of preference; the others name one locale.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The text belongs to the environment and a later change to it may invalidate the pointer,
        // so it is copied into a string before use.
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string first(value);
        // Keeps the first entry of a list: "sv:de:en" gives "sv". A value without a colon stays
        // whole, because find returns npos.
        first = first.substr(0, first.find(':'));
        // "C" and "POSIX" name no language, so the search moves on: LC_ALL=C with LANG=de_DE.UTF-8
        // gives "de_DE.UTF-8". The result is still a raw locale name; pick_language does the
        // cutting and matching.
        if (first.empty() || first == "C" || first == "POSIX")
            continue;
        return first;
    }
    return std::nullopt;
}

const std::vector<i18n::LocaleInfo>& setup::texts::language_rows()
{
    // A function-local static is built by the first caller, and the language makes other threads
    // wait until it is complete. The returned reference therefore stays valid and unchanged while
    // the program runs.
    static const std::vector<i18n::LocaleInfo> rows = [] {
        std::vector<i18n::LocaleInfo> built;
        // Sort orders follow the order of LANGUAGES in steps of ten: "en" gets 10, "de" 20 and the
        // last, "sk", 100. Moving an entry in that array moves its row.
        std::int32_t position = 1;
        for (const auto& language : LANGUAGES) {
            std::string code(language.code);
            // English is the exception twice: it formats as "en-GB" and falls back to "pl". The
            // other rows use their own code for formats and fall back to "en".
            built.push_back({.code = code,
                             .native_name = std::string(language.native_name),
                             .format_locale = code == "en" ? "en-GB" : code,
                             .status = i18n::LocaleStatus::public_,
                             .fallback = std::string(code == "en" ? "pl" : "en"),
                             .sort_order = 10 * position++});
        }
        return i18n::texts::with_base_language(std::move(built));
    }();
    return rows;
}

const i18n::ResourceMap& setup::texts::resources()
{
    // Parsed once, on first use, for the languages together. A bad file in one language therefore
    // stops the program even when another language was picked.
    static const i18n::ResourceMap parsed = [] {
        // Holds one source per locale in the order of LOCALES. The loop that fills the table
        // relies on this, pairing LOCALES[i] with sources[i].
        std::vector<i18n::FtlSource> sources;
        sources.reserve(LOCALES.size());
        for (auto code : LOCALES) {
            // A locale without an embedded file gets an empty source instead of being skipped,
            // which keeps the two lists at the same length.
            auto file = base::find_embedded_file(ui::locale_files(), std::string(code) + "/setup.ftl");
            sources.push_back({"setup", file.value_or(std::string_view())});
        }
        // Each row points into sources with a span of length one. The rows are made only after
        // sources is full, since growth could move its elements, and sources must live until
        // parsing is over.
        std::vector<i18n::LocaleSource> table;
        for (std::size_t i = 0; i < LOCALES.size(); ++i)
            table.push_back({LOCALES[i], std::span<const i18n::FtlSource>(&sources[i], 1)});
        auto result = i18n::parse_resources(table);
        if (!result) {
            // Written to stderr as well as to the log, so the reason can be seen even where no log
            // has been set up yet.
            std::fprintf(stderr, "locales/*/setup.ftl must be valid Fluent: %s\n", i18n::to_string(result.error()).c_str());
            spdlog::critical("setup.texts: locales/*/setup.ftl must be valid Fluent error={}", i18n::to_string(result.error()));
            std::abort();
        }
        return std::move(*result);
    }();
    return parsed;
}

std::shared_ptr<const i18n::Localizer> setup::texts::localizer(std::string_view code)
{
    // Resources and rows are both statics, so what is passed here outlives the call and is the
    // same for every language asked for.
    return i18n::localizer::new_localizer(resources(), language_rows(), code);
}

TextsMap setup::texts::page_texts(const i18n::Localizer& localizer)
{
    TextsMap map;
    // Each listed id becomes a key with its own text. emplace keeps the first entry, so an id
    // listed twice would do no harm to the map.
    for (auto id : PAGE_TEXT_IDS)
        map.emplace(std::string(id), text(localizer, id));
    return map;
}

TextsMap setup::texts::check_texts(const FolderCheck& check, std::uint64_t needed_bytes, const i18n::Localizer& l)
{
    constexpr std::uint64_t mib = std::uint64_t{1} << 20;
    constexpr std::uint64_t gib = std::uint64_t{1} << 30;
    TextsMap map;
    // counted_need has already rounded up to whole MB, so this division is meant to lose nothing.
    // Dividing needed_bytes directly would round down and break the sum the space line shows.
    const std::uint64_t needed_mb = install::counted_need(needed_bytes) / mib;
    const std::uint64_t kept_mb = install::space_margin / mib;
    auto needed = megabytes_text(needed_mb, l);
    auto kept = megabytes_text(kept_mb, l);
    if (check.free_bytes) {
        const std::uint64_t free = *check.free_bytes;
        // Whole GB read more easily, where the figure rounded down still shows the room the install finds.
        const bool short_of_room = check.problem && std::holds_alternative<FolderNoSpace>(*check.problem);
        // GB are shown only if the rounded figure still covers need and margin. With 1,100 MB
        // wanted in all, 1.5 GiB free would read as 1 GB, that is 1,024 MB, and look too small, so
        // 1,536 MB is shown; 2.5 GiB reads as 2 GB, that is 2,048 MB, and is enough. When room is
        // short the figure stays in MB, so that it adds up with the missing amount.
        const bool in_gb = !short_of_room && free >= gib && (free / gib) * (gib / mib) >= needed_mb + kept_mb;
        auto shown_free = in_gb ? size_text(free, l) : megabytes_text(free / mib, l);
        map["folder-space"] = i18n::localizer::text_with_args(
            l, "setup-folder-space",
            {i18n::StringArg{"needed", needed}, i18n::StringArg{"kept", kept}, i18n::StringArg{"free", shown_free}});
    } else {
        // With the free space unknown the line still tells the need and the margin. This does not
        // rule out a problem below, which is looked at separately.
        map["folder-space"] = i18n::localizer::text_with_args(
            l, "setup-folder-space-unknown", {i18n::StringArg{"needed", needed}, i18n::StringArg{"kept", kept}});
    }
    if (check.appended)
        map["folder-note"] = text(l, "setup-folder-appended");
    if (check.problem) {
        // Only the shortage carries a figure, rounded up by missing_text to match the MB in the
        // space line.
        map["folder-problem"] = std::visit(
            Overload{
                [&](const NotAbsolute&) { return text(l, "setup-folder-not-absolute"); },
                [&](const FolderNotWritable&) { return text(l, "setup-folder-not-writable"); },
                [&](const FolderNoSpace& p) { return with(l, "setup-folder-no-space", "missing", missing_text(p.missing_bytes, l)); },
            },
            *check.problem);
    }
    return map;
}

TextsMap setup::texts::view_texts(const Screen& screen, const ViewFacts& facts, const i18n::Localizer& l)
{
    TextsMap map;
    // An unknown version becomes an empty text, so the sentences and keys that use it are still
    // set.
    std::string payload = facts.payload_version.value_or("");
    // The generic lambda at the end takes the screens without texts of their own and leaves the
    // map empty. A lambda that names the screen's type wins over it, so a new screen compiles
    // without a branch but shows nothing from here.
    std::visit(Overload{
                   [&](const s::Installing& i) { map["installing-title"] = text(l, title_id(i.operation)); },
                   [&](const s::Done& d) {
                       if (d.operation == Operation::Update)
                           map["done-body"] = with(l, "setup-done-updated", "version", payload);
                       else if (d.operation == Operation::Repair)
                           map["done-body"] = text(l, "setup-done-repaired");
                       else
                           map["done-body"] = text(l, "setup-done-installed");
                       if (facts.editor_kept)
                           map["done-editor"] = text(l, "setup-done-editor-kept");
                       // The done screen has no repair of its own: the setup started again offers it.
                       if (facts.launch_failed) {
                           // This screen has no key for damage, so the damage and the advice are
                           // joined to the launch problem. The Manage screen has "manage-damage"
                           // for that and leaves its launch problem short.
                           std::string problem = launch_failed_text(*facts.launch_failed, l);
                           if (facts.damage.any())
                               problem += " " + damage_text(facts.damage, l) + " " + text(l, "setup-mend-again");
                           map["launch-problem"] = problem;
                       }
                   },
                   [&](const s::Manage& m) {
                       // The headline says what the player finds: a damaged install is not named whole above its damage.
                       map["manage-title"] = text(l, facts.damage.any() ? "setup-manage-damaged-title" : "setup-manage-title");
                       if (facts.installed) {
                           // Without a known install both keys stay out, while "manage-payload"
                           // below is set either way.
                           map["manage-installed"] = facts.installed->version;
                           map["manage-folder"] = facts.installed->folder.string();
                       }
                       map["manage-payload"] = payload;
                       // A damaged install at this setup's version is repaired before anything else; Launch stays,
                       // second. An update mends it too and stays first; an older setup mends nothing.
                       if (facts.damage.any()) {
                           // The advice depends on the relation: the same version points to the
                           // repair, a newer payload to the update, and an older one gets the
                           // damage alone.
                           std::string note = damage_text(facts.damage, l);
                           if (m.relation == Relation::Same)
                               note += " " + text(l, "setup-mend-repair");
                           else if (m.relation == Relation::Newer)
                               note += " " + text(l, "setup-mend-update");
                           map["manage-damage"] = note;
                       }
                       // The buttons come in two sets that never mix. Damaged at the same version
                       // gives "manage-repair-first" and "manage-launch". Otherwise there is
                       // "manage-primary", an update for a newer payload and a launch for the
                       // rest, with "manage-repair" beside it only at the same version.
                       if (facts.damage.any() && m.relation == Relation::Same) {
                           map["manage-repair-first"] = text(l, "setup-manage-repair");
                           map["manage-launch"] = text(l, "setup-manage-launch");
                       } else {
                           map["manage-primary"] = m.relation == Relation::Newer
                                                       ? with(l, "setup-manage-update", "version", payload)
                                                       : text(l, "setup-manage-launch");
                           if (m.relation == Relation::Same)
                               map["manage-repair"] = text(l, "setup-manage-repair");
                       }
                       if (facts.launch_failed)
                           map["launch-problem"] = launch_failed_text(*facts.launch_failed, l);
                       if (m.relation == Relation::Older)
                           map["manage-note"] = text(l, "setup-manage-older");
                       // Repair is offered only for the same version and an update installs over it; an older
                       // setup has neither.
                       if (facts.last_install_cut_off)
                           map["manage-cut-off"] = text(l, m.relation == Relation::Same    ? "setup-manage-cut-off-repair"
                                                           : m.relation == Relation::Newer ? "setup-manage-cut-off-update"
                                                                                           : "setup-manage-cut-off");
                   },
                   [&](const s::Uninstalled&) {
                       if (!facts.folder_left)
                           return;
                       const auto& left = *facts.folder_left;
                       // Names the files only when there are some that kept the folder from being
                       // removed; a folder left for another reason gets the sentence without a
                       // list.
                       if (left.not_empty())
                           map["uninstalled-left"] = i18n::localizer::text_with_args(
                               l, "setup-uninstalled-folder-left",
                               {i18n::StringArg{"folder", left.folder.string()},
                                i18n::StringArg{"files", left.names_text()}});
                       else
                           map["uninstalled-left"] = with(l, "setup-uninstalled-folder-kept", "folder",
                                                          left.folder.string());
                   },
                   [&](const s::ConfirmUninstall&) {
                       map["uninstall-purge"] = with_number(l, "setup-uninstall-purge", "runs", facts.unsent_runs);
                   },
                   [&](const s::Failed& f) {
                       // The operation a retry would run also words the error, so an editor not
                       // placed during an install reads differently from one during an update.
                       map["error-body"] = error_body(f.error, f.retry, l);
                       map["error-action"] = text(l, error_action(f));
                       if (!facts.log_path.empty())
                           map["error-log"] = with(l, "setup-log-place", "path", facts.log_path);
                   },
                   [](const auto&) {},
               },
               screen.value);
    // Versions, folders and the installer's own words come from outside and may hold bytes that are not UTF-8; a
    // view that cannot be encoded would never reach the page.
    for (auto& [key, value] : map) {
        // Done once over the finished map, so a value added in a branch above is covered without a
        // check of its own. Only values are repaired; the keys are literals from this function.
        if (!base::is_valid_utf8(value))
            value = base::utf8_replace_invalid(value);
    }
    return map;
}

std::pair<std::string, std::optional<std::string>> setup::texts::progress_texts(const Progress& progress,
                                                                                const i18n::Localizer& l)
{
    std::string_view id = "setup-phase-preparing";
    switch (progress.phase) {
    case Phase::Preparing: id = "setup-phase-preparing"; break;
    case Phase::Copying: id = "setup-phase-copying"; break;
    case Phase::Finishing: id = "setup-phase-finishing"; break;
    case Phase::Removing: id = "setup-phase-removing"; break;
    case Phase::Cleaning: id = "setup-phase-cleaning"; break;
    }
    std::optional<std::string> eta;
    // An estimate of 0 seconds is shown as 1, because the run is still going on. Once done is set
    // the time is dropped even if an estimate is still there.
    if (progress.eta_seconds && !progress.done)
        eta = with_number(l, "setup-eta", "seconds", std::max<std::uint32_t>(*progress.eta_seconds, 1));
    return {text(l, id), eta};
}

std::string setup::texts::log_not_opened_text(const std::string& log_path, const i18n::Localizer& l)
{
    // This note does not pass through view_texts, so it needs its own UTF-8 check: the path may
    // hold other bytes.
    auto note = with(l, "setup-log-not-opened", "path", log_path);
    return base::is_valid_utf8(note) ? note : base::utf8_replace_invalid(note);
}

std::string setup::texts::size_text(std::uint64_t bytes, const i18n::Localizer& l)
{
    constexpr std::uint64_t gib = 1ull << 30;
    constexpr std::uint64_t mib = 1ull << 20;
    // GB are rounded down, so 1.9 GiB reads as 1 GB. check_texts allows for this before it asks
    // for GB.
    if (bytes >= gib)
        return with_number(l, "setup-size-gb", "value", bytes / gib);
    // Below 1 GiB the addition cannot overflow. 1,500,000 bytes give 2 MB, 0 bytes give 1, and one
    // byte short of 1 GiB gives 1,024 MB.
    return with_number(l, "setup-size-mb", "value", std::max<std::uint64_t>((bytes + mib - 1) / mib, 1));
}

std::string setup::texts::code_text(std::int32_t code)
{
    // Skips the localizer's number formats, so 1602 stays "1602" in every language and a negative
    // code keeps its sign.
    return std::to_string(code);
}

std::optional<std::string> setup::texts::page_url(std::string_view site, std::string_view language, std::string_view key)
{
    std::string_view path;
    if (key == "download")
        path = "/download";
    else if (key == "privacy")
        path = "/legal/privacy";
    else if (key == "terms")
        path = "/legal/terms";
    else
        return std::nullopt;
    // Removes every trailing slash, since the parts added below begin with one and the address
    // would otherwise hold a double slash.
    while (!site.empty() && site.back() == '/')
        site.remove_suffix(1);
    // Polish pages have no language part. The key "terms" adds "/legal/terms" for "pl" and
    // "/de/legal/terms" for "de". The language is used as given, so callers pass a code the site
    // knows.
    std::string prefix = language == "pl" ? "" : "/" + std::string(language);
    return std::string(site) + prefix + std::string(path);
}
