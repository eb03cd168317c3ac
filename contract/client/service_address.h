#pragma once
// Addresses that the service hands over for the program to fetch or open (media files, upload slots, demos, video
// sources, a page to open in the browser). They are admitted only where fetching them cannot leak anything or be
// turned against the player's machine.
#include "contract/client/api_client.h"
#include "contract/api_error.h"
#include "base/result.h"
#include "base/url.h"

#include <string_view>

namespace contract::client {

// `text` as a URL when it is an absolute https URL, or an http URL on a loopback host while the client itself talks
// to an http service on a loopback host (a development set-up, such as the local stand-in for the service). Any
// other address (another scheme, plain http elsewhere, a relative or malformed text) fails with InvalidBaseUrl
// carrying the text.
base::Result<base::Url, ApiError> service_address(const ApiClient& client, std::string_view text);

} // namespace contract::client
