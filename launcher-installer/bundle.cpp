/*
 * Joins a program, an archive and a short JSON description into one byte string, and takes such a
 * string apart again. Both directions rely on the same fixed-size tail, so reading starts at the
 * end and works backwards; whatever lies in front of the archive is the program.
 */
#include "launcher-installer/bundle.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <cstring>

namespace {

// Two lengths and the mark: 8 + 8 + 16 = 32 bytes.
constexpr std::size_t tail_size = 8 + 8 + launcher_installer::bundle_mark.size();

void put_u64(std::string& out, std::uint64_t value)
{
    // Lowest byte first on every machine: 258 becomes 02 01 and six zero bytes.
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint64_t get_u64(std::string_view bytes)
{
    std::uint64_t value = 0;
    // Without the unsigned cast, a byte from 0x80 up could sign-extend and overwrite the higher
    // bits.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

std::string launcher_installer::make_bundle(std::string_view program, std::string_view archive, const BundleInfo& info)
{
    base::json::Writer writer;
    writer.begin_object().key("version").string(info.version).key("main_binary").string(info.main_binary).end_object();
    std::string text = std::move(writer).finish().value_or("{}");
    std::string out;
    out.reserve(program.size() + archive.size() + text.size() + tail_size);
    out.append(program).append(archive).append(text);
    put_u64(out, archive.size());
    put_u64(out, text.size());
    out.append(bundle_mark);
    return out;
}

base::Result<launcher_installer::Bundle, std::string> launcher_installer::read_bundle(std::string_view bytes)
{
    if (bytes.size() < tail_size || bytes.substr(bytes.size() - bundle_mark.size()) != bundle_mark)
        return base::unexpected(std::string("the program carries no launcher files"));
    auto tail = bytes.substr(bytes.size() - tail_size);
    std::uint64_t archive_size = get_u64(tail.substr(0, 8));
    std::uint64_t info_size = get_u64(tail.substr(8, 8));
    std::uint64_t body = bytes.size() - tail_size;
    // Subtracting avoids a sum that could wrap around; the first test keeps the subtraction from
    // going below zero. With a body of 100 and an archive of 60, a description of 41 is refused.
    if (archive_size > body || info_size > body - archive_size)
        return base::unexpected(std::string("the launcher files behind the program are damaged"));
    // With a body of 100, a description of 30 and an archive of 60, these start at 70 and 10.
    std::size_t info_at = static_cast<std::size_t>(body - info_size);
    std::size_t archive_at = static_cast<std::size_t>(info_at - archive_size);
    auto document = base::json::parse(bytes.substr(info_at, static_cast<std::size_t>(info_size)), {.max_depth = 2});
    if (!document || !document->root().is_object())
        return base::unexpected(std::string("the launcher files behind the program are damaged"));
    const auto* version = document->root().find("version");
    const auto* main_binary = document->root().find("main_binary");
    // An empty version passes, but an empty main_binary would leave the installer's menu entry
    // without a program file.
    if (!version || !version->is_string() || !main_binary || !main_binary->is_string() || main_binary->string().empty())
        return base::unexpected(std::string("the launcher files behind the program are damaged"));
    Bundle bundle;
    bundle.program = std::string(bytes.substr(0, archive_at));
    bundle.archive = std::string(bytes.substr(archive_at, static_cast<std::size_t>(archive_size)));
    bundle.info = {std::string(version->string()), std::string(main_binary->string())};
    return bundle;
}
