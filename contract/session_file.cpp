#include "contract/session_file.h"

#include "base/file.h"
#include "base/utf8.h"
#include "base/white_space.h"

#include <system_error>

std::string contract::session_file::file_name(const StoreData& data)
{
    return "session-" + data.file_word;
}

std::string contract::session_file::temporary_name(const StoreData& data)
{
    return base::process_temporary_name(".session-" + data.file_word + ".", ".tmp");
}

base::Result<std::optional<std::string>, base::IoError> contract::session_file::read(const StoreData& data)
{
    if (!data.data_folder)
        return std::optional<std::string>();
    const std::filesystem::path file = *data.data_folder / file_name(data);
    auto bytes = base::read_file(file, max_file_bytes);
    if (!bytes) {
        if (bytes.error().code == std::errc::no_such_file_or_directory)
            return std::optional<std::string>();
        return base::unexpected(bytes.release_error());
    }
    if (!base::is_valid_utf8(*bytes))
        return base::unexpected(base::IoError{"read as text", file, std::make_error_code(std::errc::illegal_byte_sequence)});
    std::string_view token = base::trim_white_space(*bytes);
    if (token.empty())
        return std::optional<std::string>();
    return std::optional<std::string>(token);
}

bool contract::session_file::storable_token(std::string_view token)
{
    return !token.empty() && token.size() <= max_token_bytes && base::is_valid_utf8(token)
        && base::trim_white_space(token).size() == token.size();
}

base::Result<bool, base::IoError> contract::session_file::write(const StoreData& data, const std::string& token)
{
    if (!data.data_folder)
        return false;
    if (!storable_token(token)) {
        auto reason = token.size() > max_token_bytes ? std::errc::file_too_large : std::errc::invalid_argument;
        return base::unexpected(base::IoError{"write", *data.data_folder / file_name(data), std::make_error_code(reason)});
    }
    std::error_code ec;
    std::filesystem::create_directories(*data.data_folder, ec);
    if (ec)
        return base::unexpected(base::IoError{"create", *data.data_folder, ec});
    base::remove_gone_temporaries(*data.data_folder, ".session-" + data.file_word + ".", ".tmp");
    TRY(base::write_file_atomic(*data.data_folder / file_name(data), token + "\n", temporary_name(data),
                                {.mode = 0600}));
    return true;
}

base::Result<void, base::IoError> contract::session_file::remove(const StoreData& data)
{
    if (!data.data_folder)
        return {};
    const std::filesystem::path file = *data.data_folder / file_name(data);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return base::unexpected(base::IoError{"remove", file, ec});
    return {};
}
