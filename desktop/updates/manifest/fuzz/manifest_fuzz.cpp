// Feeds any bytes to the update manifest reader as the release storage's answer. It ends in a manifest or in a
// sentence for the log; a read manifest holds its version, address and signature, and written back as a manifest of
// its own it reads as the same. With MARROWFIN_FUZZ_SEEDS=<folder> it writes its seeds there instead: manifests of
// the shapes the release storage publishes, and ones the reader refuses.
#include "desktop/updates/manifest/manifest.h"

#include "base/json/writer.h"
#include "test-support/fuzz_heap.h"
#include "test-support/fuzz_seeds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Aborting makes the fuzzer report the current input as a crash, and unlike assert it still works
// in builds that define NDEBUG.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "manifest_fuzz: %s\n", what);
        std::abort();
    }
}

// Writes just the members a Manifest holds, with the platform entry under `platform_key`, because
// the reader looks at no other platform. Notes and date are left out when absent, so that they
// read back as absent.
std::string manifest_text(const desktop::updates::Manifest& manifest)
{
    base::json::Writer out;
    out.begin_object();
    out.key("version").string(manifest.version);
    if (manifest.notes)
        out.key("notes").string(*manifest.notes);
    if (manifest.date)
        out.key("pub_date").string(*manifest.date);
    out.key("platforms").begin_object();
    out.key(desktop::updates::platform_key).begin_object();
    out.key("url").string(manifest.download_url);
    out.key("signature").string(manifest.signature);
    out.end_object();
    out.end_object();
    out.end_object();
    auto text = std::move(out).finish();
    check(text.has_value(), "a read manifest could not be written back");
    // The text sits inside the result object, so it has to be moved out explicitly or it would be
    // copied.
    return std::move(*text);
}

void write_seeds(const fs::path& folder)
{
    fs::create_directories(folder);
    const std::string entry = R"({"url":"https://releases.example/launcher/quarro_setup-0.3.0","signature":"dW50cnVzdGVkIGNvbW1lbnQ="})";
    // The first three seeds read as manifests. The others each stop at a different refusal: no
    // entry for this platform, an entry without a signature, an empty version (treated like a
    // missing one), a root that is an array, and JSON cut off in the middle of a string.
    const std::pair<const char*, std::string> seeds[] = {
        {"full", R"({"version":"0.3.0","notes":"Fixes","pub_date":"2026-12-01T00:00:00Z","platforms":{"linux-x86_64":)"
                     + entry + R"(,"windows-x86_64":)" + entry + "}}"},
        {"bare", R"({"version":"0.3.0-staging.2","platforms":{"linux-x86_64":)" + entry + "}}"},
        {"escaped", R"({"version":"1.0.0","notes":"Neue \u00dcbersicht\n\"zwei\" Zeilen \ud83d\ude00","platforms":{"linux-x86_64":)"
                        + entry + "}}"},
        {"other_platform", R"({"version":"0.3.0","platforms":{"windows-x86_64":)" + entry + "}}"},
        {"no_signature", R"({"version":"0.3.0","platforms":{"linux-x86_64":{"url":"https://releases.example/a"}}})"},
        {"empty_version", R"({"version":"","platforms":{"linux-x86_64":)" + entry + "}}"},
        {"not_object", R"(["0.3.0"])"},
        {"truncated", R"({"version":"0.3.0","platforms":{"linux-x86_64":{"url":"htt)"},
    };
    // Each stream is a temporary, so its file is flushed and closed before the next seed is
    // written.
    for (const auto& [name, text] : seeds)
        std::ofstream(folder / name, std::ios::binary) << text;
}

} // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_seeds::write_when_asked(write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view borrows the fuzzer's bytes, which have no terminating zero, so the reader must keep
    // to `size`.
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    namespace updates = desktop::updates;
    auto manifest = fuzz_heap::read_within("the update manifest reader", size, updates::read_manifest_heap_ratio,
                                           updates::read_manifest_heap_floor,
                                           [&] { return updates::read_manifest(body); });
    // Every refusal in `read_manifest` starts with these words; a new one has to as well, or this
    // check aborts.
    if (!manifest) {
        check(manifest.error().starts_with("the update manifest"), "a refusal that names no manifest");
        return 0;
    }
    check(!manifest->version.empty() && !manifest->download_url.empty() && !manifest->signature.empty(),
          "a manifest without its version, address or signature was read");
    // The reader turns an empty text into an absent one, so a present but empty optional means
    // that rule was broken.
    check(!manifest->notes || !manifest->notes->empty(), "empty notes were kept");
    check(!manifest->date || !manifest->date->empty(), "an empty date was kept");
    auto again = desktop::updates::read_manifest(manifest_text(*manifest));
    check(again.has_value(), "a written-back manifest was refused");
    // A member added to Manifest belongs both here and in `manifest_text`, otherwise its loss in
    // the round trip goes unnoticed.
    check(again->version == manifest->version && again->notes == manifest->notes && again->date == manifest->date
              && again->download_url == manifest->download_url && again->signature == manifest->signature,
          "a written-back manifest reads differently");
    return 0;
}
