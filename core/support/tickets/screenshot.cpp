/*
 * Takes one picture per request, checks it locally and hands it to the ticket upload. add_picture
 * runs the checks in a fixed order and returns at the first that fails, so the order decides which
 * answer a picture with several problems gets. Once the body has been read, each outcome becomes a
 * ShotAnswer that json_answer writes out.
 */
#include "core/support/tickets/screenshot.h"

#include "core/support/tickets/upload.h"

#include "core/error/api_errors.h"
#include "core/page/language_context.h"
#include "core/page/loading.h"
#include "core/state/app_state.h"

#include "base/json/writer.h"
#include "i18n/localizer.h"
#include "i18n/texts.h"

#include <algorithm>

namespace {

// Holds either an id alone or a code with its message; a field left unset is omitted from the
// JSON.
struct ShotAnswer {
    unsigned status = 200;
    std::optional<std::string> id;
    std::optional<std::string> code;
    std::optional<std::string> message;
};

web::Response json_answer(const ShotAnswer& answer)
{
    base::json::Writer out;
    out.begin_object();
    if (answer.id)
        out.key("id").string(*answer.id);
    if (answer.code)
        out.key("code").string(*answer.code);
    if (answer.message)
        out.key("message").string(*answer.message);
    out.end_object();
    web::Response response;
    response.status = answer.status;
    response.headers.set("content-type", "application/json");
    // The texts come from the resources and the service's problem, both UTF-8; a failure leaves an empty object.
    response.body = web::Body(std::move(out).finish().value_or("{}"));
    return response;
}

ShotAnswer refusal(unsigned status, std::string code, const i18n::Localizer& localizer, std::string_view message_id)
{
    return {status, std::nullopt, std::move(code), i18n::localizer::text(localizer, message_id)};
}

// Only a refusal that came from the API itself keeps its own status and code. Any other upload
// error, a storage failure included, falls through to the general 502.
ShotAnswer upload_refusal(const tickets::UploadError& error, const i18n::Localizer& localizer)
{
    if (const auto* api = std::get_if<tickets::UploadApiFailed>(&error)) {
        if (const auto* refused = std::get_if<contract::ApiError::Api>(&api->error.value)) {
            // A status outside three digits is replaced: 0 becomes 502, while 422 passes
            // unchanged.
            unsigned status = refused->status >= 100 && refused->status <= 999 ? refused->status : 502;
            return {status, std::nullopt, refused->problem.code,
                    web::error::problem_message(refused->problem, refused->retry_after, localizer)};
        }
    }
    return refusal(502, "tickets.upload_failed", localizer, "tickets-shots-failed");
}

bool is_visible_ascii_or_tab(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it is
    // unsigned they fail the upper one.
    return c == '\t' || (c >= 0x20 && c <= 0x7E);
}

} // namespace

bool routes::tickets::bytes_are(std::string_view bytes, std::string_view type)
{
    // The page names a file's type after its name, so a text file called .png arrives as "image/png": the type
    // is taken only when the bytes open with that format's signature.
    constexpr std::string_view png_signature("\x89PNG\r\n\x1a\n", 8);
    // Only the opening bytes are compared, nothing is decoded. Input shorter than the signature
    // does not match.
    constexpr std::string_view jpeg_signature("\xFF\xD8\xFF", 3);
    if (type == "image/png")
        return bytes.starts_with(png_signature);
    if (type == "image/jpeg")
        return bytes.starts_with(jpeg_signature);
    return false;
}

std::optional<std::string> routes::tickets::screenshot_type(std::optional<std::string_view> header)
{
    if (!header || !std::all_of(header->begin(), header->end(), is_visible_ascii_or_tab))
        return std::nullopt;
    // An empty header passes the character test above, since all_of holds for no characters, and
    // is turned away here together with one made of blanks.
    auto first = header->find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    auto last = header->find_last_not_of(" \t");
    std::string type(header->substr(first, last - first + 1));
    // Lowers ASCII letters by hand, so the result does not depend on the locale: "image/PNG"
    // becomes "image/png".
    std::transform(type.begin(), type.end(), type.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // The whole value must match, so "image/png; q=1" is refused.
    if (type != "image/png" && type != "image/jpeg")
        return std::nullopt;
    return type;
}

web::Response routes::tickets::add_picture(const state::AppState& state, web::Request& request)
{
    // Loaded apart from the page context, because the refusals below need a localizer even when
    // that context could not be loaded.
    auto language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    const i18n::Localizer& localizer = *language.localizer;
    // A failure here is only held; it is answered after the checks on the picture itself.
    auto context = web::page::load_context(request, state);
    auto body = request.body();
    if (!body)
        return web::body_rejection(body.error());
    // Type, size, emptiness and the bytes' own format are answered before the sign-in, and all before any network call.
    auto type = screenshot_type(request.headers().get("content-type"));
    if (!type)
        return json_answer(refusal(415, "tickets.screenshot_type", localizer, "tickets-shots-type"));
    // The limit itself is allowed: 5,242,880 bytes pass and 5,242,881 get the 413.
    if (body->size() > screenshot_limit)
        return json_answer(refusal(413, "tickets.screenshot_size", localizer, "tickets-shots-size"));
    // Must come before the signature test, which an empty body would also fail, turning this 422
    // into a 415.
    if (body->empty())
        return json_answer(refusal(422, "tickets.screenshot_empty", localizer, "tickets-shots-failed"));
    if (!bytes_are(*body, *type))
        return json_answer(refusal(415, "tickets.screenshot_type", localizer, "tickets-shots-type"));
    if (!context)
        return json_answer(refusal(401, "auth.unauthenticated", localizer, "tickets-shots-failed"));
    auto uploaded = ::tickets::upload_attachment(*state.api, context->api, std::string(*body), *type,
                                                 contract::SupportAttachmentKind::screenshot);
    if (!uploaded)
        return json_answer(upload_refusal(uploaded.error(), localizer));
    return json_answer({200, uploaded->to_string(), std::nullopt, std::nullopt});
}
