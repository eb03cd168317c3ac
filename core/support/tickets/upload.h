#pragma once
// Uploading one support attachment in two steps: announce it to the web API, then put its bytes to the storage
// address the announcement hands out. The address is admitted only under the client's rules for addresses the
// service hands over, and the bytes travel without the player's token.
#include "contract/api_error.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/support.h"
#include "base/result.h"
#include "base/uuid.h"

#include <chrono>
#include <string>
#include <string_view>
#include <variant>

namespace tickets {

// The announcement failed; the API's error as it came.
struct UploadApiFailed {
    contract::ApiError error;
    std::string to_string() const { return error.to_string(); }
};

// The bytes did not reach the storage: an address that is not admitted, no answer in time, or a refusal.
struct UploadStorageFailed {
    std::string to_string() const { return "the storage did not take the attachment"; }
};

using UploadError = std::variant<UploadApiFailed, UploadStorageFailed>;

// The storage request's own time-out; an attachment may be several MiB on a slow line.
inline constexpr std::chrono::seconds storage_timeout{120};

// The attachment's id once its bytes are stored. Logs the storage's failures ("uploading a support attachment
// failed", "the storage refused a support attachment"); an announced attachment whose bytes never arrived is left
// to the service, and nothing is retried.
base::Result<base::Uuid, UploadError> upload_attachment(const contract::client::ApiClient& client,
                                                        const contract::client::RequestContext& context,
                                                        std::string bytes, std::string_view content_type,
                                                        contract::SupportAttachmentKind kind);

} // namespace tickets
