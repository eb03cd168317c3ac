// Support tickets: the list, one ticket, new tickets and replies, the seen mark, and attachment uploads.
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"

#include <algorithm>
#include <array>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

constexpr std::array<std::string_view, 4> ticket_kinds { "bug", "idea", "account", "question" };
constexpr std::array<std::string_view, 3> attachment_kinds { "screenshot", "logs", "diagnostics" };
constexpr std::array<std::string_view, 3> ticket_only_members { "messages", "attachments", "can_answer" };
constexpr std::uint64_t max_attachment_bytes = 10 * 1024 * 1024;
constexpr std::size_t max_title_length = 120;
constexpr std::size_t max_body_length = 5000;
constexpr std::int64_t upload_lifetime_seconds = 15 * 60;

Object* find_ticket(devapi::State& state, std::string_view id)
{
    auto wanted = devapi::canonical_uuid(id);
    if (!wanted)
        return nullptr;
    for (auto& ticket : state.tickets) {
        if (devapi::canonical_uuid(*devapi::text_member(ticket, "id")) == wanted)
            return &ticket;
    }
    return nullptr;
}

// The ticket's row: the ticket without its conversation.
Object summary_of(const Object& ticket)
{
    Object row;
    for (const auto& [name, value] : ticket) {
        if (std::find(ticket_only_members.begin(), ticket_only_members.end(), name) == ticket_only_members.end())
            row.insert_or_assign(name, value);
    }
    return row;
}

Object player_message(std::string body)
{
    auto now = devapi::now_text();
    Object message;
    message.insert_or_assign("id", devapi::new_uuid());
    message.insert_or_assign("author", "player");
    message.insert_or_assign("body", std::move(body));
    message.insert_or_assign("created_at", now);
    message.insert_or_assign("updated_at", now);
    return message;
}

// Characters as the service counts them: the code points of UTF-8 text (a continuation byte starts none).
std::size_t character_count(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The 422 problem for an empty or overlong text, or none.
std::optional<devapi::Response> check_text(
    const devapi::Call& call, const std::string* text, std::string_view field, std::size_t max_length)
{
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos)
        return call.field_problem(422, std::string(field) + ".empty", std::string(field), std::string(field) + ".empty");
    if (character_count(*text) > max_length)
        return call.field_problem(
            422, std::string(field) + ".length", std::string(field), std::string(field) + ".length");
    return std::nullopt;
}

} // namespace

devapi::Response devapi::list_tickets(Call& call)
{
    std::vector<const Object*> tickets;
    for (const auto& ticket : call.state.tickets)
        tickets.push_back(&ticket);
    std::stable_sort(tickets.begin(), tickets.end(), [](const Object* a, const Object* b) {
        return *text_member(*a, "updated_at") > *text_member(*b, "updated_at");
    });
    Array rows;
    std::uint32_t unread = 0;
    for (const auto* ticket : tickets) {
        if (bool_member(*ticket, "has_unread").value_or(false))
            ++unread;
        rows.emplace_back(summary_of(*ticket));
    }
    Object answer;
    answer.insert_or_assign("unread_count", unread);
    answer.insert_or_assign("tickets", std::move(rows));
    return json_response(200, Value(std::move(answer)));
}

bool devapi::add_staff_answer(State& state, std::string_view ticket_id, std::string body)
{
    auto* ticket = find_ticket(state, ticket_id);
    if (!ticket)
        return false;
    auto message = player_message(std::move(body));
    message.insert_or_assign("author", "staff");
    Array messages;
    if (const auto* existing = array_member(*ticket, "messages"))
        messages = *existing;
    messages.emplace_back(message);
    ticket->insert_or_assign("messages", std::move(messages));
    ticket->insert_or_assign("updated_at", *text_member(message, "created_at"));
    ticket->insert_or_assign("status", "waiting_for_player");
    ticket->insert_or_assign("has_unread", true);
    return true;
}

devapi::Response devapi::get_ticket(Call& call)
{
    const auto* ticket = find_ticket(call.state, call.param("ticket"));
    if (!ticket)
        return call.problem(404, "support.ticket_not_found");
    return json_response(200, Value(*ticket));
}

devapi::Response devapi::create_ticket(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* kind = text_member(*body, "kind");
    if (!kind || std::find(ticket_kinds.begin(), ticket_kinds.end(), *kind) == ticket_kinds.end())
        return call.field_problem(422, "validation.failed", "kind", "unknown ticket kind");
    const auto* title = text_member(*body, "title");
    if (auto refused = check_text(call, title, "title", max_title_length))
        return std::move(*refused);
    if (title->find('\n') != std::string::npos)
        return call.field_problem(422, "title.line", "title", "title.line");
    const auto* text = text_member(*body, "body");
    if (auto refused = check_text(call, text, "body", max_body_length))
        return std::move(*refused);
    if (!object_member(*body, "context"))
        return call.field_problem(422, "validation.failed", "context", "must be an object");

    Array attachments;
    for (const auto& id : text_list(*body, "attachment_ids")) {
        auto canonical = canonical_uuid(id);
        auto upload = canonical ? call.state.uploads.find(*canonical) : call.state.uploads.end();
        if (upload == call.state.uploads.end())
            return call.field_problem(422, "support.attachment_invalid", "attachment_ids", "support.attachment_invalid");
        Object attachment;
        attachment.insert_or_assign("id", *canonical);
        attachment.insert_or_assign("kind", upload->second.kind);
        attachment.insert_or_assign("size_bytes", upload->second.received.value_or(upload->second.size_bytes));
        attachments.emplace_back(std::move(attachment));
    }

    auto now = now_text();
    Object ticket;
    ticket.insert_or_assign("id", new_uuid());
    ticket.insert_or_assign("kind", *kind);
    ticket.insert_or_assign("title", *title);
    ticket.insert_or_assign("status", "open");
    ticket.insert_or_assign("fixed_in", Value());
    ticket.insert_or_assign("has_unread", false);
    ticket.insert_or_assign("created_at", now);
    ticket.insert_or_assign("updated_at", now);
    ticket.insert_or_assign("messages", Array { Value(player_message(*text)) });
    ticket.insert_or_assign("attachments", std::move(attachments));
    ticket.insert_or_assign("can_answer", true);
    call.state.tickets.push_back(ticket);
    return json_response(201, Value(std::move(ticket)));
}

devapi::Response devapi::reply_to_ticket(Call& call)
{
    auto* ticket = find_ticket(call.state, call.param("ticket"));
    if (!ticket)
        return call.problem(404, "support.ticket_not_found");
    if (!bool_member(*ticket, "can_answer").value_or(false))
        return call.problem(409, "support.ticket_locked");
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* text = text_member(*body, "body");
    if (auto refused = check_text(call, text, "body", max_body_length))
        return std::move(*refused);
    auto message = player_message(*text);
    Array messages;
    if (const auto* existing = array_member(*ticket, "messages"))
        messages = *existing;
    messages.emplace_back(message);
    ticket->insert_or_assign("messages", std::move(messages));
    ticket->insert_or_assign("updated_at", *text_member(message, "created_at"));
    if (const auto* status = text_member(*ticket, "status"); status && *status == "waiting_for_player")
        ticket->insert_or_assign("status", "open");
    return json_response(201, Value(std::move(message)));
}

devapi::Response devapi::mark_ticket_seen(Call& call)
{
    auto* ticket = find_ticket(call.state, call.param("ticket"));
    if (!ticket)
        return call.problem(404, "support.ticket_not_found");
    ticket->insert_or_assign("has_unread", false);
    return no_content();
}

devapi::Response devapi::request_upload(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* kind = text_member(*body, "kind");
    if (!kind || std::find(attachment_kinds.begin(), attachment_kinds.end(), *kind) == attachment_kinds.end())
        return call.field_problem(422, "support.attachment_type", "kind", "support.attachment_type");
    const auto* content_type = text_member(*body, "content_type");
    if (!content_type || content_type->empty())
        return call.field_problem(422, "support.attachment_type", "content_type", "support.attachment_type");
    const auto* size = body->find("size_bytes");
    const auto* bytes = size ? size->get_if<std::uint64_t>() : nullptr;
    if (!bytes)
        return call.field_problem(422, "validation.failed", "size_bytes", "must be a whole number");
    if (*bytes > max_attachment_bytes) {
        Object meta;
        meta.insert_or_assign("max", max_attachment_bytes);
        return call.problem(422, "support.attachment_too_large", { .meta = std::move(meta) });
    }
    auto id = new_uuid();
    call.state.uploads.insert_or_assign(id, Upload { *kind, *content_type, *bytes, std::nullopt, {} });
    Object answer;
    answer.insert_or_assign("id", id);
    answer.insert_or_assign("upload_url", call.state.origin + "/_upload/" + id);
    answer.insert_or_assign("expires_at", later_text(upload_lifetime_seconds));
    return json_response(200, Value(std::move(answer)));
}
