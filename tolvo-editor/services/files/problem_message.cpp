/*
 * Picks one sentence for a failed call by trying the most specific knowledge first: no answer at
 * all, then the problem's code, then the status, and last the bare code and number.
 * coded_sentence() returns nothing for a code it doesn't know, which is what lets
 * problem_message() go on to the status checks. with_reasons() builds the texts that carry the
 * service's own list of reasons.
 */
#include "tolvo-editor/services/files/problem_message.h"

#include <array>
#include <utility>

namespace {

using editor::api::ApiFailure;
using editor::api::FailureDetails;

// Codes whose sentence needs nothing from the failure.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> fixed_sentences = {{
    {"auth.banned", "This account is banned."},
    {"arena.exists", "An arena with this id already exists."},
    {"run.too_large", "The run log is too large for the server."},
    {"run.not_yours", "The run is another player's."},
    {"team.not_found", "That team no longer exists, or you are no longer on it."},
    {"arena.format_1", "The arena is in the old format (Format 1): it can't be saved or published."},
    {"arena.not_found", "The arena isn't there: it was deleted, or it is another player's private arena."},
    {"arena.not_owner", "You can't change this arena: it is another player's, or a team's you may not change."},
    {"arena.not_author", "Your account has no Steam account linked: link one on the site to make arenas."},
    {"auth.handoff_invalid",
     "The sign-in code was refused (it expired or was used): sign in again from the editor."},
    {"arena.format_mismatch", "The server holds this arena in another format."},
    {"arena.in_team_library",
     "An arena in a team's library can't be published. Copy it to your library and publish the copy."},
    {"arena.changes_required",
     "Staff unpublished this revision of the arena: change the arena and save it, then publish it again."},
    {"arena.if_match_required", "The save didn't name the revision it was made on."},
    {"arena.revision_not_found", "That revision of the arena doesn't exist."},
}};

std::optional<std::string> coded_sentence(const ApiFailure& failure)
{
    // Missing details become an empty set, so the branches below need to test single fields only.
    const FailureDetails details = failure.details.value_or(FailureDetails{});
    const std::string& code = failure.code;
    if (code == "run.invalid")
        return editor::api::with_reasons("The server refused the run log", details.errors);
    if (code == "body.invalid" || code == "validation.failed")
        return editor::api::with_reasons("The server refused the request", details.errors);
    if (code == "arena.invalid") {
        // The size limit wins over the reasons: with max_bytes 1000 the sentence ends in "(at most
        // 1000 bytes)." and errors isn't shown.
        if (details.max_bytes)
            return "The arena is too large for the server (at most " + std::to_string(*details.max_bytes) +
                   " bytes).";
        return editor::api::with_reasons("The server refused the arena", details.errors);
    }
    if (code == "arena.revision_moved_on") {
        if (details.revision)
            return "It changed elsewhere: the server is at revision " + std::to_string(*details.revision) + ".";
        return "It changed elsewhere.";
    }
    if (code == "run.player_session_required")
        return "Runs need a player's sign-in with a Steam account.";
    if (code == "run.rules_revision_mismatch") {
        if (details.rules_revision)
            return "The arena's rules changed since the run (now " + *details.rules_revision + ").";
        return "The arena's rules changed since the run.";
    }
    // The array's length has to match its entries: a spare slot would hold an empty code, match a
    // failure that has no code and return an empty sentence before the status checks are reached.
    for (const auto& [known, sentence] : fixed_sentences) {
        if (code == known)
            return std::string(sentence);
    }
    return std::nullopt;
}

} // namespace

std::string editor::api::with_reasons(std::string_view headline, const std::vector<std::string>& reasons)
{
    std::string text(headline);
    if (reasons.empty())
        return text;
    text += ":";
    // The break goes before each reason, so the text doesn't end in one: "Refused" with "a" and
    // "b" gives the lines "Refused:", "a" and "b".
    for (const std::string& reason : reasons)
        text += "\n" + reason;
    return text;
}

std::string editor::api::problem_message(const ApiFailure& failure)
{
    // Without this test a call that got no answer could end as "HTTP 0" and lose the transport's
    // text.
    if (failure.status == 0)
        return failure.message.empty() ? "No answer from the server." : "No answer from the server (" + failure.message + ").";
    if (auto sentence = coded_sentence(failure))
        return std::move(*sentence);
    // Comes after the known codes, so auth.banned keeps its own sentence even with status 401,
    // while an unlisted code starting with "auth." reads as an expired sign-in whatever its
    // status.
    if (failure.status == 401 || failure.code.starts_with("auth."))
        return "Sign-in expired";
    if (failure.status == 429) {
        if (failure.retry_after)
            return "Too many attempts: try again in " + std::to_string(*failure.retry_after) + " s.";
        return "Too many attempts: try again in a moment.";
    }
    if (failure.status == 426) {
        if (failure.min_version)
            return "This editor is too old for the server: update to " + *failure.min_version + " or newer";
        return "This editor is too old for the server: update it";
    }
    // A 503 without a code gives "HTTP 503"; with the code "x.y" it gives "x.y (HTTP 503)".
    const std::string status = "HTTP " + std::to_string(failure.status);
    return failure.code.empty() ? status : failure.code + " (" + status + ")";
}
