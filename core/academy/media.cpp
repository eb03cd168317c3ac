#include "core/academy/media.h"

#include "core/page/loading.h"

#include "contract/client/content.h"
#include "contract/client/service_address.h"

#include "net/header_values.h"
#include "net/http_client.h"
#include "base/ascii.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

namespace {

bool is_header_value(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f); });
}

// The image behind the id: the service's link to it, then the file from there without the player's token.
base::Result<content::CachedMedia, content::MediaFailure> fetch_image(const state::AppState& state,
                                                                      const contract::client::RequestContext& api,
                                                                      const base::Uuid& id)
{
    const content::MediaFailure failed{.upstream = true};
    auto link = contract::client::media_link(*state.api, api, id);
    if (!link) {
        const auto* refused = link.error().get_if<contract::ApiError::Api>();
        if (refused && refused->status == 404)
            return base::unexpected(content::MediaFailure{.upstream = false});
        spdlog::warn("routes.media: content media link failed other={} id={}", link.error().to_string(), id.to_string());
        return base::unexpected(failed);
    }
    // media_link admitted the address already; this gives it in the form the HTTP client takes.
    auto address = contract::client::service_address(*state.api, *link);
    if (!address) {
        spdlog::warn("routes.media: content image download failed error={} id={}", address.error().to_string(),
                     id.to_string());
        return base::unexpected(failed);
    }
    // No further than the cache keeps: a longer picture is refused as it comes (by its announced length before any
    // of it), and the cache remembers it so that the next view does not fetch it again.
    net::HttpRequest download(address->href());
    download.max_body = state.media->item_limit();
    auto answer = net::send(*state.http, download);
    if (const auto* refused = answer ? nullptr : std::get_if<net::AnswerRefused>(&answer.error());
        refused && refused->why == net::AnswerRefused::Why::too_long) {
        spdlog::warn("routes.media: the content image is larger than the media cache keeps and is not fetched again "
                     "for a while error={} id={}",
                     refused->message, id.to_string());
        return base::unexpected(content::MediaFailure{.upstream = true, .too_large = true});
    }
    if (!answer) {
        spdlog::warn("routes.media: content image download failed error={} id={}", net::to_string(answer.error()),
                     id.to_string());
        return base::unexpected(failed);
    }
    if (answer->status < 200 || answer->status > 299) {
        spdlog::warn("routes.media: content image storage refused status={} id={}", answer->status, id.to_string());
        return base::unexpected(failed);
    }
    auto type = net::header_text(*answer, "content-type");
    if (!type || !routes::media::is_image_type(*type)) {
        // The type as the host sent it, cut short: it is the host's text, and only a few words of it tell why. A
        // type missing or of bytes that are not plain text is logged empty.
        constexpr std::size_t logged_type = 100;
        spdlog::warn("routes.media: the content image is of a type the pages do not show type={} id={}",
                     type ? std::string_view(*type).substr(0, logged_type) : std::string_view(), id.to_string());
        return base::unexpected(failed);
    }
    return content::CachedMedia{*type, std::make_shared<const std::string>(std::move(answer->body))};
}

} // namespace

bool routes::media::is_image_type(std::string_view content_type)
{
    std::string type = base::ascii_lower(base::trim_ascii(content_type.substr(0, content_type.find(';'))));
    return type.size() >= 6 && type.starts_with("image/") && type != "image/svg+xml";
}

web::Response routes::media::image_response(const content::CachedMedia& image)
{
    web::Response response;
    response.status = 200;
    if (is_header_value(image.content_type))
        response.headers.set("content-type", image.content_type);
    response.headers.set("cache-control", "private, max-age=2700");
    response.body = web::Body::shared(image.bytes);
    return response;
}

web::Response routes::media::serve_media(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    // Only a UUID names a media: nothing of the path reaches the service's address or the cache otherwise.
    auto id = base::Uuid::parse(request.param("id").value_or(""));
    if (!id)
        return web::Response::text(400, "Invalid URL: " + id.error().to_string());
    auto image = state.media->get_or_fetch(*id, [&] { return fetch_image(state, context->api, *id); });
    if (image)
        return image_response(*image);
    return web::Response::empty(image.error().upstream ? 502 : 404);
}
