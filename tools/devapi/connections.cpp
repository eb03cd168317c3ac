// The player's links to FACEIT and to the Valve match history, and the creator programme's overview with its
// channel connections and the application. Links stay made until they are removed, so a page shows the state the
// last request left (removing what is not there is no error); refusals name the form fields they are about.
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"

#include <cctype>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// The member `name` of a fixture object, or null.
Value fixture_member(const devapi::Fixtures& fixtures, const std::string& file, std::string_view name)
{
    // An unreadable file, a value that is not an object and a missing member all end as null, so
    // callers cannot tell these cases apart.
    auto value = fixtures.read_json(file);
    const auto* object = value ? value->get_if<Object>() : nullptr;
    const auto* member = object ? object->find(name) : nullptr;
    return member ? *member : Value(nullptr);
}

bool linked(const Object& overview, std::string_view member)
{
    // An absent member and a null one both mean "not linked": unlinking erases the member, while
    // an overview may also spell it out as null.
    const auto* value = overview.find(member);
    return value && !value->is_null();
}

// Groups of upper-case letters and digits of the given lengths, joined by "-" ("XXXX-XXXXX-XXXX").
bool code_shaped(std::string_view text, std::initializer_list<std::size_t> groups, bool any_case)
{
    // `at` walks the whole text once. For groups 4, 5, 4 and "AB12-CD345-EF67" it takes four
    // characters, the dash at 4, five characters, the dash at 10 and four more, ending at 15, the
    // size of the text.
    std::size_t at = 0;
    bool first = true;
    for (std::size_t length : groups) {
        if (!first) {
            if (at >= text.size() || text[at] != '-')
                return false;
            ++at;
        }
        first = false;
        for (std::size_t i = 0; i < length; ++i, ++at) {
            if (at >= text.size())
                return false;
            // The character tests are undefined for negative values, which a plain char can hold
            // for bytes outside ASCII.
            auto c = static_cast<unsigned char>(text[at]);
            bool fits = std::isdigit(c) || std::isupper(c) || (any_case && std::islower(c));
            if (!fits)
                return false;
        }
    }
    // Text left over after the last group makes the code unfit, so one character too many fails
    // just as one too few does.
    return at == text.size();
}

bool share_code_shaped(std::string_view text)
{
    // The prefix takes 5 characters and the groups with their dashes 29, so only a text of 34 can
    // fit. Lower-case letters pass here, unlike in the authentication code.
    return text.starts_with("CSGO-") && code_shaped(text.substr(5), {5, 5, 5, 5, 5}, true);
}

bool referral_code_shaped(std::string_view text)
{
    if (text.size() < 3 || text.size() > 20)
        return false;
    for (char c : text) {
        // `isalnum` follows the C locale and may accept bytes above ASCII; the second test rules
        // those out whatever the locale.
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

base::json::Object* devapi::creator_platform(State& state, std::string_view platform)
{
    auto* platforms = state.creator.find("platforms");
    auto* rows = platforms ? platforms->get_if<Array>() : nullptr;
    if (!rows)
        return nullptr;
    // The first row with the asked platform wins, and the pointer leads into the state itself, so
    // remove_creator_connection changes the overview by writing through it. Rows that are not
    // objects or have no text `platform` are passed over.
    for (auto& row : *rows) {
        auto* entry = row.get_if<Object>();
        const auto* word = entry ? devapi::text_member(*entry, "platform") : nullptr;
        if (word && *word == platform)
            return entry;
    }
    return nullptr;
}

devapi::Response devapi::get_faceit(Call& call)
{
    return json_response(200, Value(call.state.faceit));
}

devapi::Response devapi::link_faceit(Call& call)
{
    if (linked(call.state.faceit, "account"))
        return call.problem(409, "faceit.already_linked");
    // A null account would look like no link at all, so it is reported as an error instead of
    // being stored.
    auto account = fixture_member(call.fixtures, "account/faceit.json", "account");
    if (account.is_null())
        return call.problem(500, "internal", { .detail = "account/faceit.json holds no account" });
    call.state.faceit.insert_or_assign("account", std::move(account));
    return json_response(200, Value(call.state.faceit));
}

devapi::Response devapi::unlink_faceit(Call& call)
{
    call.state.faceit.erase("account");
    return no_content();
}

devapi::Response devapi::get_valve(Call& call)
{
    return json_response(200, Value(call.state.valve));
}

devapi::Response devapi::link_valve(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* auth_code = text_member(*body, "auth_code");
    const auto* share_code = text_member(*body, "share_code");
    // Both fields are checked before answering, so a form with two bad codes gets both messages at
    // once. Past the 422 both pointers are known to be set.
    ProblemDetails details;
    if (!auth_code || !code_shaped(*auth_code, {4, 5, 4}, false))
        details.errors["auth_code"].push_back("valve.auth_code_format");
    if (!share_code || !share_code_shaped(*share_code))
        details.errors["share_code"].push_back("valve.share_code_format");
    if (!details.errors.empty())
        return call.problem(422, "validation.failed", std::move(details));
    // Steam's refusal of a well-formed code, for the pages' message under the field.
    if (*auth_code == "0000-00000-0000")
        return call.problem(422, "valve.code_rejected");
    // There is no refusal of a second link here, unlike link_faceit: linking again replaces the
    // earlier link.
    auto link = fixture_member(call.fixtures, "account/valve.json", "link");
    call.state.valve.insert_or_assign("link", std::move(link));
    return json_response(200, Value(call.state.valve));
}

devapi::Response devapi::unlink_valve(Call& call)
{
    call.state.valve.erase("link");
    return no_content();
}

devapi::Response devapi::get_creator(Call& call)
{
    return json_response(200, Value(call.state.creator));
}

devapi::Response devapi::remove_creator_connection(Call& call)
{
    auto* entry = creator_platform(call.state, call.param("platform"));
    if (!entry)
        return call.problem(404, "creator.platform_not_found");
    // The member is set to null rather than erased, so the platform's entry keeps its shape in the
    // overview.
    entry->insert_or_assign("connection", Value(nullptr));
    return no_content();
}

devapi::Response devapi::apply_creator(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* last = call.state.creator.find("application");
    const auto* earlier = last ? last->get_if<Object>() : nullptr;
    const auto* status = earlier ? text_member(*earlier, "status") : nullptr;
    // Only these two states block a new application. After "rejected" or "revoked" the player may
    // apply again, and the new application replaces the old one.
    if (status && (*status == "pending" || *status == "approved"))
        return call.problem(409, "creator.already_applied");
    const auto* code = text_member(*body, "code");
    if (!code || !referral_code_shaped(*code))
        return call.field_problem(422, "validation.failed", "code", "code.invalid");
    // A well-formed code the service keeps for itself.
    if (*code == "ADMIN")
        return call.field_problem(422, "validation.failed", "code", "code.reserved");
    const auto* message = body->find("message");
    // The message is optional, and absent and null are both stored as null. The limit counts
    // bytes: 500 pass, 501 do not, and a letter outside ASCII takes more than one.
    if (message && !message->is_null()) {
        const auto* text = message->get_if<std::string>();
        if (!text || text->size() > 500)
            return call.field_problem(422, "validation.failed", "message", "message.length");
    }
    // The fixture is the template: members not overwritten below, the status among them, come from
    // the file. It is read anew for each application, so earlier edits do not leak in.
    auto application = call.fixtures.read_json("creator/application.json");
    auto* object = application ? application->get_if<Object>() : nullptr;
    if (!object)
        return call.problem(500, "internal", { .detail = "creator/application.json is not an object" });
    object->insert_or_assign("requested_code", *code);
    object->insert_or_assign("message", message ? *message : Value(nullptr));
    object->insert_or_assign("applied_at", now_text());
    // The state takes its copy before the next line moves the object into the answer; in the other
    // order it would keep an emptied object.
    call.state.creator.insert_or_assign("application", Value(*object));
    return json_response(201, Value(std::move(*object)));
}

devapi::Response devapi::decide_against_creator_application(State& state, std::string_view status,
                                                           const std::string* reason)
{
    auto* application = state.creator.find("application");
    auto* object = application ? application->get_if<Object>() : nullptr;
    if (!object)
        return problem(404, "creator.application_not_found", "");
    // Only a pending application is refused and only an approved one withdrawn.
    const auto* now = text_member(*object, "status");
    // The target status decides which current one is required: "rejected" needs "pending", and any
    // other target needs "approved". Rejecting an approved application therefore gives 409, as
    // does an application without a text `status`.
    if (!now || *now != (status == "rejected" ? "pending" : "approved"))
        return problem(409, "creator.application_not_decidable", "");
    object->insert_or_assign("status", std::string(status));
    object->insert_or_assign("decided_at", now_text());
    object->insert_or_assign("decision_reason", reason ? Value(*reason) : Value(nullptr));
    // The discount goes with the approval that granted it; the `code` member stays.
    if (status == "revoked")
        object->erase("discount");
    // `object` points into `*application`, so the value returned already shows the changes made
    // above.
    return json_response(200, *application);
}

devapi::Response devapi::approve_creator_application(State& state, const Fixtures& fixtures)
{
    auto* application = state.creator.find("application");
    auto* object = application ? application->get_if<Object>() : nullptr;
    if (!object)
        return problem(404, "creator.application_not_found", "");
    // The administrator takes the proposed code and grants the discount the programme's fixture gives.
    auto decided = fixture_member(fixtures, "creator/overview.json", "application");
    // `granted` points into `decided`, which has to stay alive until the discount is copied. If
    // the fixture gives no discount, the application is approved without touching that member.
    const auto* granted = decided.get_if<Object>();
    object->insert_or_assign("status", "approved");
    // This relies on the text `requested_code`, which apply_creator writes into each application
    // it stores.
    object->insert_or_assign("code", *text_member(*object, "requested_code"));
    object->insert_or_assign("decided_at", now_text());
    if (const auto* discount = granted ? granted->find("discount") : nullptr)
        object->insert_or_assign("discount", *discount);
    return json_response(200, *application);
}
