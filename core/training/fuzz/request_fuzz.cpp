// Feeds any bytes to what reads a request from the peer: the boot gate (path, Host and Cookie lines), the form
// reader of a record with every field kind, and the check of return paths. The gate must let a request through
// only with the right Host and a cookie piece carrying the token; an accepted return path must be one this server
// can be trusted to redirect to; a read record must hold exactly what its pairs said.
#include "core/bridge/bridge.h"
#include "web/forms/extract.h"
#include "core/training/forms.h"
#include "web/safe_back_path.h"
#include "test-support/fuzz_heap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "request_fuzz: %s\n", what);
        std::abort();
    }
}

// Splits the input at NUL bytes into up to four parts.
std::string_view part(std::string_view data, std::size_t index)
{
    for (std::size_t i = 0; i < index; ++i) {
        auto nul = data.find('\0');
        if (nul == std::string_view::npos)
            return {};
        data.remove_prefix(nul + 1);
    }
    return data.substr(0, data.find('\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const std::string token = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    bridge::BootGate gate(token, "127.0.0.1:4242");

    web::Request request(web::Method::Get, std::string(part(data, 0)));
    request.headers().add("host", std::string(part(data, 1)));
    request.headers().add("cookie", std::string(part(data, 2)));
    auto answer = bridge::boot_gate(gate, request);
    if (!answer) {
        check(part(data, 1) == "127.0.0.1:4242", "a wrong Host passed the gate");
        check(part(data, 2).find(token) != std::string_view::npos, "a request without the token passed the gate");
    } else {
        check(answer->status == 303 || answer->status == 403, "the gate answered something else");
        if (answer->status == 303)
            check(request.path() == "/__boot/" + token, "a wrong boot path was accepted");
    }

    if (auto path = web::safe_back_path(part(data, 0))) {
        check(path->front() == '/', "a return path without a leading slash");
        check(path->find("//") == std::string::npos && path->find('\\') == std::string::npos,
              "a return path that leaves this server");
        for (char c : *path)
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a return path with a control character");
    }

    web::Request form(web::Method::Post, "/dashboard/my-sets/x/move");
    form.headers().set("content-type", "application/x-www-form-urlencoded");
    form.set_body(std::string(part(data, 3)));
    auto move = fuzz_heap::read_within("the form reader", part(data, 3).size(), web::forms::read_form_heap_ratio,
                                       web::forms::read_form_heap_floor,
                                       [&] { return web::forms::read_form<web::forms::MoveItemForm>(form); });
    if (move) {
        for (const auto& [key, value] : base::form_urldecode(part(data, 3))) {
            if (key == "next")
                check(move->next == value, "the read next differs from its pair");
        }
    } else {
        check(move.error().status == 422, "a form body was refused with another status");
    }
    return 0;
}
