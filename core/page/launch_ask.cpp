/*
 * Turns a play request into the hidden form fields and translated sentences of the launch
 * question, with one branch for each kind of item.
 */
#include "core/page/launch_ask.h"

#include "base/uuid.h"


namespace {

// The set id as the form posts it: the lower-case hyphenated form when it is a UUID.
std::string set_field(const std::string& id)
{
    auto uuid = base::Uuid::parse(id);
    // An id that does not parse as a UUID is passed on unchanged.
    return uuid ? uuid->to_string() : id;
}

} // namespace

web::page::LaunchAskView web::page::launch_ask_view(const state::LaunchAsk& ask, bool by_command,
                                                    const i18n::Localizer& localizer)
{
    LaunchAskView view;
    // Holds a message id until the text is looked up after the branches.
    std::string_view sentence;
    if (const auto* set = std::get_if<state::AskSet>(&ask)) {
        view.fields.emplace_back("set", set_field(set->set_id));
        sentence = "launch-ask-set";
    } else if (const auto* arena = std::get_if<state::AskArena>(&ask)) {
        view.fields.emplace_back("arena", arena->arena_id);
        sentence = "launch-ask-arena";
    } else {
        // std::get throws for any other alternative, so a new kind of ask needs its own branch
        // before this one.
        const auto& zeduva = std::get<state::AskZeduva>(ask);
        view.fields.emplace_back("arena", zeduva.arena_id);
        view.fields.emplace_back("zeduva", zeduva.zeduva_id);
        sentence = "launch-ask-zeduva";
    }
    view.sentence = i18n::localizer::text(localizer, sentence);
    if (by_command)
        view.extra = i18n::localizer::text(localizer, "launch-ask-command");
    return view;
}
