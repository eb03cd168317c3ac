#include "setup-core/payloads.h"

#include "base/ascii.h"
#include "base/hex.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/saturating.h"
#include "base/sha256.h"
#include "base/white_space.h"


namespace {

constexpr base::json::Record<setup::ProductPayload, 4> product_record{"ProductPayload", {
    base::json::required<&setup::ProductPayload::product, base::json::read_text>("product"),
    base::json::required<&setup::ProductPayload::version, base::json::read_text>("version"),
    base::json::required<&setup::ProductPayload::sha256, base::json::read_text>("sha256"),
    base::json::required<&setup::ProductPayload::installed_bytes, base::json::read_u64>("installed_bytes"),
}, {.array_form = base::json::ArrayForm::accepted}};

base::Result<setup::ProductPayload, base::json::RawError> read_product(const base::json::RawValue& value)
{
    return product_record.read(value);
}

base::Result<std::vector<setup::ProductPayload>, base::json::RawError> read_products(const base::json::RawValue& value)
{
    return base::json::read_list(value, read_product);
}

constexpr base::json::Record<setup::Manifest, 1> manifest_record{"Manifest", {
    base::json::required<&setup::Manifest::products, read_products>("products"),
}, {.array_form = base::json::ArrayForm::accepted}};

} // namespace

std::optional<setup::Manifest> setup::payloads::read_manifest(std::string_view text)
{
    // Duplicate members are the record reader's to refuse, with the record's own words.
    auto document = base::json::parse(text, {.max_depth = 64, .duplicates = base::json::DuplicateNames::allow});
    if (!document)
        return std::nullopt;
    auto manifest = manifest_record.read(document->root());
    if (!manifest)
        return std::nullopt;
    return manifest.release_value();
}

std::optional<setup::Payloads> setup::payloads::read_payloads(std::string_view manifest, std::string_view installer,
                                                              std::string_view editor)
{
    auto read = read_manifest(manifest);
    if (!read)
        return std::nullopt;
    auto launcher = find_payload(read->products, "launcher", installer);
    if (!launcher)
        return std::nullopt;
    return Payloads{std::move(*launcher), find_payload(read->products, "editor", editor)};
}

std::optional<setup::Payload> setup::payloads::find_payload(const std::vector<ProductPayload>& products,
                                                            std::string_view product, std::string_view blob)
{
    for (const auto& entry : products) {
        if (entry.product != product)
            continue;
        if (blob.empty())
            return std::nullopt;
        return Payload{entry.product, entry.version, entry.sha256, entry.installed_bytes, blob};
    }
    return std::nullopt;
}

std::string setup::payloads::sha256_hex(std::string_view bytes)
{
    return base::hex_encode(base::sha256(base::ByteView(bytes.data(), bytes.size())));
}

bool setup::payloads::payload_intact(const Payload& payload)
{
    std::string computed = sha256_hex(payload.bytes);
    std::string_view expected = base::trim_white_space(payload.sha256);
    if (expected.size() != computed.size())
        return false;
    for (std::size_t i = 0; i < computed.size(); ++i) {
        if (base::ascii_lower(expected[i]) != computed[i])
            return false;
    }
    return true;
}

std::uint64_t setup::payloads::needed_bytes(const Payloads& payloads)
{
    std::uint64_t total = payloads.launcher.installed_bytes;
    if (payloads.editor) {
        std::uint64_t editor = payloads.editor->installed_bytes;
        total = base::saturating_add(total, editor);
    }
    return total;
}
