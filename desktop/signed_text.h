#pragma once
// The texts that carry minisign keys and signatures in the update manifest, the editor feed and the launcher's
// configuration: standard base64 of the key or signature file's UTF-8 text.
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The text that `encoded` carries: white space around it is dropped, the rest must be padded standard base64 of
// UTF-8 text. Nothing otherwise.
std::optional<std::string> base64_text(std::string_view encoded);

} // namespace desktop
