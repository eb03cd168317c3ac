// Parsing a URL's serialisation gives the same URL back, whether the URL came from an absolute text or from a
// reference resolved against a base; and the form parser reads back what the form serializer writes.
// Run: base_fuzz_url_fuzz -dict=base/fuzz/url_fuzz.dict -max_total_time=120 <corpus folder>
#include "base/percent_encoding.h"
#include "base/url.h"
#include "test-support/fuzz_heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require_stable(const base::Url& url, std::string_view input)
{
    std::string href = url.href();
    auto again = base::Url::parse(href);
    if (!again) {
        std::fprintf(stderr, "input %.*s\nserialised %s\nreparse failed: %s\n", static_cast<int>(input.size()),
                     input.data(), href.c_str(), again.error().to_string().c_str());
        std::abort();
    }
    if (again->href() != href || !(*again == url)) {
        std::fprintf(stderr, "input %.*s\nserialised %s\nreparsed %s\n", static_cast<int>(input.size()),
                     input.data(), href.c_str(), again->href().c_str());
        std::abort();
    }
}

const base::Url& base_url(std::size_t which)
{
    static const base::Url bases[] = {
        *base::Url::parse("http://user:pass@example.com:8080/a/b/c?q#f"),
        *base::Url::parse("sc://host/a/b"),
        *base::Url::parse("sc:/a/b"),
        *base::Url::parse("file:///C:/a/b"),
        *base::Url::parse("mailto:someone"),
    };
    return bases[which % std::size(bases)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);

    const base::Url& against = base_url(input.empty() ? 0 : static_cast<unsigned char>(input[0]));
    if (auto url = fuzz_heap::read_within("the URL parser", size, base::url_parse_heap_ratio,
                                          base::url_parse_heap_floor, [&] { return base::Url::parse(input); }))
        require_stable(*url, input);

    // The first byte picks a base; the rest is a reference to resolve against it.
    if (!input.empty()) {
        std::string_view reference = input.substr(1);
        if (auto url = fuzz_heap::read_within("the URL parser", reference.size(), base::url_parse_heap_ratio,
                                              base::url_parse_heap_floor,
                                              [&] { return base::Url::parse(reference, against); }))
            require_stable(*url, reference);
    }

    auto pairs = fuzz_heap::read_within("the form parser", size, base::form_urldecode_heap_ratio,
                                        base::form_urldecode_heap_floor, [&] { return base::form_urldecode(input); });
    if (base::form_urldecode(base::form_urlencode_pairs(pairs)) != pairs)
        std::abort();
    return 0;
}
