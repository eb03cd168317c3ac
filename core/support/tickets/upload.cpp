#include "core/support/tickets/upload.h"

#include "contract/client/service_address.h"
#include "contract/client/support.h"
#include "contract/client/transport.h"

#include <spdlog/spdlog.h>

base::Result<base::Uuid, tickets::UploadError>
tickets::upload_attachment(const contract::client::ApiClient& client, const contract::client::RequestContext& context,
                           std::string bytes, std::string_view content_type, contract::SupportAttachmentKind kind)
{
    contract::client::UploadRequest announcement{kind, std::string(content_type), bytes.size()};
    auto slot = contract::client::support::request_upload(client, context, announcement);
    if (!slot)
        return base::unexpected(UploadApiFailed{std::move(slot.error())});
    // The storage address is the service's word: only an address the client would fetch for the service is used.
    auto address = contract::client::service_address(client, slot->upload_url);
    if (!address) {
        spdlog::warn("routes.tickets: uploading a support attachment failed error={}", address.error().to_string());
        return base::unexpected(UploadStorageFailed{});
    }
    contract::client::ExternalRequest put(std::move(*address), contract::client::Method::put);
    put.headers.push_back({"Content-Type", std::string(content_type)});
    put.body = std::move(bytes);
    put.timeout = storage_timeout;
    auto answer = contract::client::fetch_external(client, put);
    if (!answer) {
        spdlog::warn("routes.tickets: uploading a support attachment failed error={}", answer.error().to_string());
        return base::unexpected(UploadStorageFailed{});
    }
    if (answer->status < 200 || answer->status > 299) {
        spdlog::warn("routes.tickets: the storage refused a support attachment status={}", answer->status);
        return base::unexpected(UploadStorageFailed{});
    }
    return slot->id;
}
