/*
 * Turns the bytes of a manifest answer into a Manifest, or into a sentence saying why not. The
 * body is parsed, its tree turned into a JSON value, and the members are looked up through
 * pointers into that value. The first failing check returns, so a caller never sees a half-filled
 * manifest.
 */
#include "desktop/updates/manifest/manifest.h"

#include "base/json/parse.h"
#include "base/json/value.h"

namespace {

// Gives null alike for a missing member, one that is not a string and an empty string. The pointer
// leads into `object` and lasts only as long as it does.
const std::string* text_member(const base::json::Object& object, std::string_view name)
{
    const auto* value = object.find(name);
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    return text && !text->empty() ? text : nullptr;
}

} // namespace

base::Result<desktop::updates::Manifest, std::string> desktop::updates::read_manifest(std::string_view body)
{
    auto document = base::json::parse(body);
    if (!document)
        return base::unexpected("the update manifest is not JSON: " + document.error().to_string());
    auto value = base::json::read_json_value(document->root());
    const auto* root = value ? value->get_if<base::json::Object>() : nullptr;
    if (!root)
        return base::unexpected(std::string("the update manifest is not a JSON object"));
    Manifest manifest;
    const auto* version = text_member(*root, "version");
    if (!version)
        return base::unexpected(std::string("the update manifest has no version"));
    // Counted in bytes: 64 pass, 65 are refused.
    if (version->size() > max_version_length)
        return base::unexpected("the update manifest's version is longer than " + std::to_string(max_version_length) +
                                " characters");
    manifest.version = *version;
    // Notes or a date of the wrong type are dropped without refusing the manifest.
    if (const auto* notes = text_member(*root, "notes"))
        manifest.notes = *notes;
    if (const auto* date = text_member(*root, "pub_date"))
        manifest.date = *date;
    const auto* platforms_value = root->find("platforms");
    // Null is passed down the chain, so a missing or mistyped step ends in the one refusal below.
    const auto* platforms = platforms_value ? platforms_value->get_if<base::json::Object>() : nullptr;
    const auto* entry_value = platforms ? platforms->find(platform_key) : nullptr;
    const auto* entry = entry_value ? entry_value->get_if<base::json::Object>() : nullptr;
    if (!entry)
        return base::unexpected("the update manifest has nothing for " + std::string(platform_key));
    const auto* url = text_member(*entry, "url");
    const auto* signature = text_member(*entry, "signature");
    if (!url || !signature)
        return base::unexpected(std::string("the update manifest's platform entry lacks its url or signature"));
    manifest.download_url = *url;
    manifest.signature = *signature;
    return manifest;
}
