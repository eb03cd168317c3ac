/*
 * Builds the entries of the problem list and turns them into words: a severity, the settings page
 * to open, the label of the fix and a one-line text form. Both problem_entry overloads end in the
 * one that takes a number, so each message passes through finding_text there. problem_line puts
 * the rest together from severity_word, fix_label and debug_form.
 */
#include "tolvo-editor/document/problem_entry.h"

#include "arena-format/validate/findings.h"

#include <array>

namespace editor::validate {

std::string_view severity_word(std::uint8_t level)
{
    // Any level from 2 up reads as Error, so an unexpected 7 is shown as the gravest kind and not
    // hidden.
    switch (level) {
    case 0:
        return "Info";
    case 1:
        return "Warning";
    default:
        return "Error";
    }
}

ProblemEntry problem_entry(ProblemSeverity severity, std::string_view code, std::optional<std::string_view> object_id,
                           std::string message)
{
    // The cast ties the enum to severity_word: its enumerators must keep the numbers used there, 0
    // for Info and 1 for Warning.
    return problem_entry(static_cast<std::uint8_t>(severity), code, object_id, std::move(message));
}

ProblemEntry problem_entry(std::uint8_t level, std::string_view code, std::optional<std::string_view> object_id,
                           std::string message)
{
    ProblemEntry entry;
    // A text quotes the document's ids and references, which may run on; every line is cut to what a line holds.
    entry.message = ::arena::validate::finding_text(std::move(message));
    // An absent id stays absent and is not turned into an empty text: settings_page and debug_form
    // treat the two differently.
    if (object_id)
        entry.object_id = std::string(*object_id);
    entry.code = std::string(code);
    entry.level = level;
    return entry;
}

std::optional<SettingsPage> settings_page(const ProblemEntry& problem)
{
    // A problem that names an object belongs to that object, so it gets no page even when its code
    // is in the table. An empty id counts as named.
    if (problem.object_id)
        return std::nullopt;
    // The array's size is written out, so it must change along with the rows. One row too many
    // does not compile; one too few leaves a blank row whose empty code would match a problem with
    // an empty code.
    struct RulePage {
        std::string_view code;
        SettingsPage page;
    };
    // A rule about a setting is mended on the page of the row that holds it: the wins, fails and time limit on Win &
    // lose, how many bots are out on Pacing, the player's spawns and weapon on Player.
    static constexpr std::array<RulePage, 24> rule_pages { {
        { "targets_no_elo", SettingsPage::General },
        { "spawns_unused", SettingsPage::Player },
        { "spray_weapon", SettingsPage::Player },
        { "bomb_team", SettingsPage::Player },
        { "time_limit_ignored", SettingsPage::WinAndLose },
        { "timeup_no_clock", SettingsPage::WinAndLose },
        { "unwinnable", SettingsPage::WinAndLose },
        { "no_checkpoint", SettingsPage::WinAndLose },
        { "spray_bots", SettingsPage::WinAndLose },
        { "targets_win", SettingsPage::WinAndLose },
        { "bomb_none_win", SettingsPage::WinAndLose },
        { "bomb_none_fail", SettingsPage::WinAndLose },
        { "bomb_win", SettingsPage::WinAndLose },
        { "bomb_after_fail", SettingsPage::WinAndLose },
        { "bomb_time_limit", SettingsPage::WinAndLose },
        { "slots", SettingsPage::Pacing },
        { "out_at_once", SettingsPage::Pacing },
        { "pacing_wait", SettingsPage::Pacing },
        { "solution_error", SettingsPage::Solutions },
        { "solution_stale", SettingsPage::Solutions },
        { "solution_warning", SettingsPage::Solutions },
        { "lock_difficulty_default", SettingsPage::Locks },
        { "lock_ammo_infinite", SettingsPage::Locks },
        { "lock_showpath_nothing", SettingsPage::Locks },
    } };
    // Codes are compared exactly and the first match wins, so a code listed twice would only ever
    // give its first page.
    for (const RulePage& rule : rule_pages)
        if (rule.code == problem.code)
            return rule.page;
    return std::nullopt;
}

std::string fix_label(const ProblemAction& action)
{
    // One overload for each kind of action. std::visit needs a match for every alternative, so a
    // new kind with no overload that accepts it stops the build here. MoveTo alone brings its own
    // label; the others have fixed words.
    struct Label {
        std::string operator()(const PlaceSpawn&) const { return "Place it"; }
        std::string operator()(const MoveTo& move) const { return move.label; }
        std::string operator()(const ChooseRelease&) const { return "Pick another"; }
        std::string operator()(const SetReleaseTarget&) const { return "Pick"; }
        std::string operator()(const RemoveRelease&) const { return "Clear it"; }
        std::string operator()(const SelectFirst&) const { return "Show which"; }
        std::string operator()(const SetOffset&) const { return "Shrink to fit"; }
        std::string operator()(const UseTool&) const { return "Draw one"; }
        std::string operator()(const PickWakeBots&) const { return "Pick bots"; }
        std::string operator()(const PreviewAt&) const { return "Show where"; }
        std::string operator()(const LookFrom&) const { return "Show where"; }
        std::string operator()(const RecordInGame&) const { return "Record in game"; }
        std::string operator()(const CheckThrows&) const { return "Check in game"; }
    };
    return std::visit(Label {}, action);
}

namespace {

// Keeps a missing text apart from an empty one: None against Some(""). Quotes and backslashes get
// a backslash in front, so a"b becomes Some("a\"b"); other characters, line breaks included, go
// through unchanged.
std::string debug_form(const std::optional<std::string>& text)
{
    if (!text)
        return "None";
    std::string out = "Some(\"";
    for (char c : *text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\")";
}

} // namespace

std::string problem_line(const ProblemEntry& entry)
{
    // Stays none when the entry has no action, which prints as "(fix: None)".
    std::optional<std::string> label;
    if (entry.action)
        label = fix_label(*entry.action);
    // The message is put in as it is, without quotes or escapes. An entry at level 1 with code
    // slots, no object, no action, on_key false and the message "Too many" gives: problem: Warning
    // slots None Main: Too many (fix: None).
    return "problem: " + std::string(severity_word(entry.level)) + " " + entry.code + " " + debug_form(entry.object_id)
        + " " + (entry.on_key ? "End" : "Main") + ": " + entry.message + " (fix: " + debug_form(label) + ")";
}

} // namespace editor::validate
