#include "cs2-demo/read.h"

#include "cs2-demo/container.h"
#include "cs2-demo/observer/observer.h"
#include "cs2-demo/parser/messages.h"
#include "cs2-demo/parser/parser.h"

#include "platform/free_memory.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>

namespace cs2_demo {

namespace {

constexpr std::uint8_t magic[8] = {'P', 'B', 'D', 'E', 'M', 'S', '2', 0};

bool newer(const std::optional<Build>& build)
{
    return build && (build->build > newest_known_build.build || build->patch > newest_known_build.patch);
}

// A header without its build or protocol says nothing of its age.
bool older(const std::optional<Build>& build)
{
    return build && build->build > 0 && build->patch > 0
        && (build->build < oldest_known_build.build || build->patch < oldest_known_build.patch);
}

// The header message of the first frame, when that frame is readable, is command 1 and decodes.
std::optional<Build> read_header(std::span<const std::uint8_t> data, Demo& demo)
{
    auto frame = read_frame(data, frames_start);
    if (!frame || frame->command != parser::command::file_header)
        return std::nullopt;
    auto payload = data.subspan(frame->payload, frame->size);
    std::vector<std::uint8_t> plain;
    if (frame->compressed) {
        auto unpacked = unsnappy(payload, std::size_t(1) << 24);
        if (!unpacked)
            return std::nullopt;
        plain = std::move(*unpacked);
        payload = plain;
    }
    parser::FileHeader header;
    if (!parser::decode(payload, header))
        return std::nullopt;
    demo.map = header.map_name;
    demo.server = header.server_name;
    Build build;
    build.build = header.build_num && *header.build_num > 0 ? static_cast<std::uint32_t>(*header.build_num) : 0;
    build.patch = header.network_protocol && *header.network_protocol > 0
        ? static_cast<std::uint32_t>(*header.network_protocol)
        : 0;
    return build;
}

float tick_rate(const std::optional<parser::FileInfo>& info)
{
    if (!info || !info->playback_time || !(*info->playback_time > 0))
        return 64.0f;
    double ticks = info->playback_ticks ? std::max<double>(*info->playback_ticks, 1) : 1.0;
    auto rate = static_cast<float>(std::round(ticks / static_cast<double>(*info->playback_time)));
    if (!std::isnormal(rate) || rate <= 0)
        return 64.0f;
    return rate;
}

DemoError failed_parse(const std::optional<Build>& build, std::string detail)
{
    if (newer(build) || older(build))
        return error::UnknownBuild {*build, std::move(detail)};
    return error::Damaged {std::move(detail)};
}

// `owned`, when given, holds the bytes and may lose them as they are read.
base::Result<Demo, DemoError> read(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>* owned)
{
    std::span<const std::uint8_t> data = bytes;
    Unpacked unpacked;
    bool cut_off = false;
    if (data.size() >= 4 && data[0] == 0x28 && data[1] == 0xB5 && data[2] == 0x2F && data[3] == 0xFD) {
        auto decoded = unzstd(data);
        if (!decoded)
            return base::unexpected(DemoError(error::Damaged {"zstd: " + decoded.error()}));
        if (owned)
            std::vector<std::uint8_t>().swap(*owned); // the packed bytes are read through
        unpacked = std::move(*decoded);
        cut_off = unpacked.cut_off;
        data = unpacked.bytes;
        owned = &unpacked.bytes;
    }

    if (data.size() < 8 || std::memcmp(data.data(), magic, 8) != 0) {
        if (data.size() >= 7 && std::memcmp(data.data(), "HL2DEMO", 7) == 0)
            return base::unexpected(DemoError(error::Csgo {}));
        if (cut_off && data.size() <= 8 && (data.empty() || std::memcmp(data.data(), magic, data.size()) == 0))
            return base::unexpected(DemoError(error::Truncated {}));
        return base::unexpected(DemoError(error::NotADemo {}));
    }
    if (data.size() < 17)
        return base::unexpected(DemoError(error::Truncated {}));

    Demo header_fields;
    auto build = read_header(data, header_fields);

    std::size_t frames = 0;
    switch (check_frames(data, &frames)) {
    case FrameWalk::whole:
        if (cut_off)
            return base::unexpected(DemoError(error::Truncated {}));
        break;
    case FrameWalk::broken_middle:
        return base::unexpected(failed_parse(build, "its messages do not follow one another"));
    case FrameWalk::cut_off:
        return base::unexpected(DemoError(error::Truncated {}));
    }

    // Pages of bytes the reader owns go back in steps once the run has passed them. The whole file is held at the
    // start, so every byte passed and not yet given back adds to the read's peak: the steps are 64 KiB.
    std::optional<platform::PagesBehind> behind;
    if (owned)
        behind.emplace(owned->data(), std::size_t(1) << 16);
    auto done_before = [&](std::size_t offset) { behind->passed(offset); };
    DemoObserver observer;
    // A tick ends with a packet frame: no player has more samples than the file has frames.
    observer.expect_ticks(frames);
    std::optional<parser::FileInfo> info;
    try {
        auto run = owned ? parser::parse(data, observer, done_before) : parser::parse(data, observer);
        if (!run)
            return base::unexpected(failed_parse(build, run.error()));
        info = run->file_info;
    } catch (const std::bad_alloc&) {
        return base::unexpected(failed_parse(build, "the parser panicked: out of memory"));
    } catch (const std::length_error& e) {
        return base::unexpected(failed_parse(build, std::string("the parser panicked: ") + e.what()));
    }

    auto demo = observer.finish(tick_rate(info));
    demo.map = std::move(header_fields.map);
    demo.server = std::move(header_fields.server);
    demo.build = build.value_or(Build {});
    if (newer(build) && demo.players.empty())
        return base::unexpected(DemoError(
            error::UnknownBuild {*build, "the demo was read to its end and no player was found in it"}));
    return demo;
}

} // namespace

base::Result<Demo, DemoError> read_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return base::unexpected(DemoError(error::Io {std::strerror(errno)}));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return base::unexpected(DemoError(error::Io {std::strerror(errno)}));
    return read_bytes(std::move(bytes));
}

base::Result<Demo, DemoError> read_bytes(std::vector<std::uint8_t>&& bytes)
{
    auto owned = std::move(bytes);
    return read(owned, &owned);
}

} // namespace cs2_demo
