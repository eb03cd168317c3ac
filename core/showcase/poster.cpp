/*
 * Turns a card into an ask for the showcase, and the showcase's answers into what the card shows.
 * The answer is found by the card's own ask, and its state becomes a picture link or the id of a
 * status line. The slot carries the ask's text along, so the page can post the same question
 * again.
 */
#include "core/showcase/poster.h"

#include "base/percent_encoding.h"

#include <algorithm>

showcase::ShowcaseAsk showcase::poster_ask(std::string arena, std::optional<std::string> zeduva,
                                           std::optional<std::int32_t> revision)
{
    return ShowcaseAsk{std::move(arena), std::move(zeduva), Part::poster, revision};
}

std::string showcase::ask_text(const ShowcaseAsk& ask)
{
    base::json::Writer writer;
    write_json(writer, ask);
    // An ask holds ids that came from the service as JSON text, so they are UTF-8 and the write cannot fail.
    return std::move(writer).finish().value_or("{}");
}

std::optional<showcase::PosterSlot> showcase::poster_slot(AskAnswers answers, const ShowcaseAsk& ask, std::string slot,
                                                          std::string label)
{
    // When two answers fit the ask, the first one wins.
    auto found = std::find_if(answers.begin(), answers.end(), [&](const auto& pair) {
        return pair.first.arena == ask.arena && pair.first.zeduva == ask.zeduva &&
               pair.first.revision == ask.revision;
    });
    if (found == answers.end())
        return std::nullopt;
    const ShowcaseEntryState& answer = found->second;
    PosterSlot poster{std::move(slot), ask_text(ask), std::string(to_text(answer.status)), std::nullopt,
                      std::move(label), std::nullopt};
    // The status plays no part here: a finished poster is shown even while other stills of the
    // entry are still being drawn. The key is needed because it is a segment of the link.
    bool drawn = answer.key && answer.poster &&
                 std::any_of(answer.stills.begin(), answer.stills.end(),
                             [&](const ShowcaseStill& still) { return still.id == *answer.poster && still.done; });
    if (drawn) {
        // The link ends at the still's id, with no file suffix: arena "a1", key "k1" and poster
        // "p1" give "/showcase/arena/a1/k1/p1". Encoding the segments one by one keeps a slash
        // inside an id from splitting the path.
        std::string link = ask.zeduva ? "/showcase/zeduva/" : "/showcase/arena/";
        link += base::encode_path_segment(ask.arena) + "/";
        if (ask.zeduva)
            link += base::encode_path_segment(*ask.zeduva) + "/";
        link += base::encode_path_segment(*answer.key) + "/" + base::encode_path_segment(*answer.poster);
        poster.picture = std::move(link);
    } else if (answer.status != ShowcaseStatus::ready && answer.status != ShowcaseStatus::off) {
        poster.line = std::string(state_line_id(answer.status, answer.reason));
    }
    return poster;
}
