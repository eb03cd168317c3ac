/*
 * Sends the plugin its hello over RCON and reads the answer. open connects, calls hello and
 * compares link versions before it hands out a Link; hello passes the raw answer through
 * parse_answer, which finds the plugin's line, and then parse_hello, which reads its fields. A
 * failed step ends the chain and its error goes to the caller.
 */
#include "cs2-server-link/link.h"

#include "cs2-server-link/answer_words.h"

#include "base/white_space.h"

#include <fmt/format.h>

#include <limits>

using namespace server_link::detail;

base::Result<std::string, server_link::LinkError> server_link::link::parse_answer(
    std::string_view answer, std::string_view word)
{
    constexpr std::string_view ok = "rbf2 ok ";
    constexpr std::string_view error = "rbf2 error";
    // The first line with either prefix decides; later ones are not looked at.
    for (auto line : answer_lines(answer)) {
        if (line.starts_with(error))
            return base::unexpected(PluginFailed { std::string(base::trim_white_space(line.substr(error.size()))) });
        if (!line.starts_with(ok))
            continue; // echoes and log output
        auto rest = line.substr(ok.size());
        if (!rest.starts_with(word))
            return base::unexpected(Unexpected { fmt::format("expected {}: {}", word, shortened(rest, 120)) });
        // The space after the word stays: "rbf2 ok hello 1" gives " 1".
        return std::string(rest.substr(word.size()));
    }
    // Tested only once no plugin line was found, so an unknown-command text beside a real answer
    // does no harm.
    if (is_unknown_command(answer))
        return base::unexpected(PluginMissing {});
    return base::unexpected(Unexpected { shortened(base::trim_white_space(answer), 160) });
}

server_link::link::HelloInfo server_link::link::parse_hello(std::string_view payload)
{
    HelloInfo hello;
    auto words = split_words(payload);
    if (words.empty())
        return hello;
    // An unreadable version becomes 0, which differs from link_version, so open then fails with
    // LinkVersion.
    hello.version = static_cast<std::uint32_t>(
        parse_unsigned(words.front(), std::numeric_limits<std::uint32_t>::max()).value_or(0));
    // Words that form no pair and unknown keys are skipped, so extra fields do not break the
    // reading. A repeated key overwrites the earlier value.
    for (std::size_t i = 1; i < words.size(); ++i) {
        auto pair = key_value(words[i]);
        if (!pair)
            continue;
        auto [key, value] = *pair;
        if (key == "map")
            hello.map = value;
        else if (key == "tick")
            hello.tick = parse_unsigned(value, std::numeric_limits<std::uint64_t>::max());
        else if (key == "feat") {
            hello.features.clear();
            // Splits at each comma and keeps empty parts: "a,,b" gives "a", "" and "b".
            for (;;) {
                auto comma = value.find(',');
                hello.features.emplace_back(value.substr(0, comma));
                if (comma == std::string_view::npos)
                    break;
                value.remove_prefix(comma + 1);
            }
        } else if (key == "nonce")
            hello.nonce = std::string(value);
        else if (key == "driver")
            hello.driver = value;
        else if (key == "inputs")
            hello.inputs = value == "1";
        else if (key == "running")
            hello.running = value == "1";
    }
    return hello;
}

base::Result<server_link::link::HelloInfo, server_link::LinkError> server_link::link::hello(
    rcon::Rcon& rcon, std::string_view nonce)
{
    auto command = nonce.empty() ? std::string("rb_f2 hello") : fmt::format("rb_f2 hello {}", nonce);
    auto answer = TRY(rcon.command(command));
    auto rest = TRY(parse_answer(answer, "hello"));
    return parse_hello(rest);
}

base::Result<server_link::link::Link, server_link::LinkError> server_link::link::open(
    std::string_view host, std::uint16_t port, std::string_view password)
{
    auto rcon = TRY(rcon::connect(host, port, password, std::chrono::seconds(3)));
    auto info = TRY(hello(rcon));
    // Only open checks the version; a caller of hello must compare it itself.
    if (info.version != link_version)
        return base::unexpected(LinkVersion { info.version });
    return Link { std::move(rcon), std::move(info) };
}
