/*
 * Turns posted pairs into a form, checks it and builds the request that files the ticket.
 * read_form takes the texts as they come apart from the body's line ends, check_form applies the
 * title and body rules, and ticket_request interprets kind, page, arena and set, falling back or
 * leaving out what does not read. Lengths are counted in code points through for_each_code_point,
 * so a letter of several bytes counts once.
 */
#include "core/support/tickets/form.h"

#include "core/support/records.h"

#include "base/white_space.h"

#include <array>
#include <cstdint>

namespace {

// In the order of the SupportPage enumerators: to_text indexes it by enumerator and ticket_context
// casts the index back, so index 2 is "arena" and SupportPage::arena. A new page has to be added
// at the same place in both.
constexpr std::array<std::string_view, 7> page_names{"tickets", "training", "arena", "set",
                                                     "local_server", "matches", "other"};

// The code points of well-formed UTF-8; an ill-formed byte counts as one U+FFFD.
template <typename Visit>
void for_each_code_point(std::string_view text, Visit visit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            visit(char32_t{0xFFFD});
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: for length 2 it is 0x1F, so C3 A9 starts as
        // 3 and becomes (3 << 6) | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        bool whole = true;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                whole = false;
                break;
            }
            point = (point << 6) | (next & 0x3F);
        }
        if (!whole) {
            visit(char32_t{0xFFFD});
            // Moves on by one byte, not by the whole length, so that a good character inside the
            // broken sequence is still read. E2 82 followed by "a" gives U+FFFD twice and then
            // "a", three characters.
            ++i;
            continue;
        }
        visit(point);
        i += length;
    }
}

std::size_t character_count(std::string_view text)
{
    std::size_t count = 0;
    for_each_code_point(text, [&](char32_t) { ++count; });
    return count;
}

bool is_line_break(char32_t c)
{
    // LF, VT, FF and CR, then NEL and the Unicode line and paragraph separators.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool is_control(char32_t c)
{
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

std::string first_value(const web::forms::Pairs& pairs, std::string_view name)
{
    for (const auto& [key, value] : pairs)
        if (key == name)
            return value;
    return {};
}

bool ticked(const web::forms::Pairs& pairs, std::string_view name)
{
    // Looks at all pairs of the name, unlike first_value, so a "1" counts even when another value
    // is posted before it.
    for (const auto& [key, value] : pairs)
        if (key == name && value == "1")
            return true;
    return false;
}

std::optional<std::string_view> title_failure(std::string_view title)
{
    // The rules run on the trimmed title, in order, and the first that fails is returned: 120
    // letters with spaces around them pass, and a title of blanks is empty rather than too long.
    std::string_view trimmed = base::trim_white_space(title);
    if (trimmed.empty())
        return "title.empty";
    if (character_count(trimmed) > tickets::title_limit)
        return "title.length";
    bool line_break = false;
    for_each_code_point(trimmed, [&](char32_t c) { line_break = line_break || is_line_break(c); });
    if (line_break)
        return "title.line";
    return std::nullopt;
}

// The length is counted on the text as it is sent: the service refuses what the trimmed count would let through.
std::optional<std::string_view> body_failure(std::string_view body)
{
    if (base::trim_white_space(body).empty())
        return "body.empty";
    if (character_count(body) > tickets::body_limit)
        return "body.length";
    return std::nullopt;
}

} // namespace

std::string_view tickets::to_text(SupportPage page)
{
    return page_names[static_cast<std::size_t>(page)];
}

contract::SupportKind tickets::read_kind(std::string_view text)
{
    for (auto kind : {contract::SupportKind::bug, contract::SupportKind::idea, contract::SupportKind::account,
                      contract::SupportKind::question})
        if (contract::to_text(kind) == text)
            return kind;
    return contract::SupportKind::bug;
}

tickets::TicketContext tickets::ticket_context(std::string_view page, std::string_view arena, std::string_view set)
{
    TicketContext context;
    // An unknown name matches nothing and leaves the default page, tickets. The three parts are
    // read independently, so a bad arena does not cost the set.
    for (std::size_t i = 0; i < page_names.size(); ++i)
        if (page_names[i] == page)
            context.page = static_cast<SupportPage>(i);
    std::size_t count = 0;
    bool control = false;
    for_each_code_point(arena, [&](char32_t c) {
        ++count;
        control = control || is_control(c);
    });
    if (count >= 1 && count <= 64 && !control)
        context.arena = std::string(arena);
    if (auto id = base::Uuid::parse(set))
        context.set = *id;
    return context;
}

std::string tickets::normalize_newlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

tickets::NewTicketForm tickets::read_form(const web::forms::Pairs& pairs)
{
    NewTicketForm form;
    form.kind = first_value(pairs, "kind");
    form.title = first_value(pairs, "title");
    form.body = normalize_newlines(first_value(pairs, "body"));
    form.page = first_value(pairs, "page");
    form.arena = first_value(pairs, "arena");
    form.set = first_value(pairs, "set");
    form.logs = ticked(pairs, "logs");
    form.diagnostics = ticked(pairs, "diagnostics");
    // A value that is not a UUID is skipped without an error; duplicates are kept.
    for (const auto& [key, value] : pairs)
        if (key == "attachment_ids")
            if (auto id = base::Uuid::parse(value))
                form.attachment_ids.push_back(*id);
    return form;
}

std::optional<web::error::FormErrors> tickets::check_form(const NewTicketForm& form, const i18n::Localizer& localizer)
{
    web::error::FormErrors errors;
    // The failure code is also the key of the message, so a new rule needs a text under its code.
    if (auto code = title_failure(form.title))
        web::error::add_field_error(errors, "title", i18n::localizer::error_text(localizer, *code));
    if (auto code = body_failure(form.body))
        web::error::add_field_error(errors, "body", i18n::localizer::error_text(localizer, *code));
    if (errors.fields.empty())
        return std::nullopt;
    return errors;
}

contract::client::NewTicketRequest tickets::ticket_request(const NewTicketForm& form, const config::CoreConfig& config,
                                                           std::vector<base::Uuid> attachment_ids)
{
    // The form holds these three as posted text, so they are read again here; what does not pass
    // never reaches the request.
    TicketContext where = ticket_context(form.page, form.arena, form.set);
    base::json::Object context;
    context.insert_or_assign("page", std::string(to_text(where.page)));
    // The key is written even without an arena, with an empty value; set_id does the same.
    context.insert_or_assign("arena_id", where.arena ? base::json::Value(*where.arena) : base::json::Value());
    context.insert_or_assign("set_id", where.set ? base::json::Value(where.set->to_string()) : base::json::Value());
    context.insert_or_assign("launcher_version", config.version);
    context.insert_or_assign("channel", std::string(support::to_text(support::support_channel(config.channel))));
    context.insert_or_assign("platform", std::string(support::to_text(support::built_platform())));
    // Sends the ids the caller passed in; form.attachment_ids is not looked at here.
    return {read_kind(form.kind), form.title, form.body, std::move(context), std::move(attachment_ids)};
}
