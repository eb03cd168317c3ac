/*
 * Appends lines to a log file, flushing after each one. Masking is a separate step: write stores
 * the text as given, so a caller passes a command through loggable_command first.
 */
#include "tools/fake_cs2/command_log.h"

#include <cstdlib>
#include <string>

fake_cs2::CommandLog::CommandLog(const std::filesystem::path& file)
    : out_(file, std::ios::app)
{
}

void fake_cs2::CommandLog::write(std::string_view line)
{
    out_ << line << '\n';
    out_.flush();
}

std::filesystem::path fake_cs2::log_path()
{
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("FAKE_CS2_LOG"); path && *path)
        return path;
    return std::filesystem::current_path() / "fake_cs2_commands.log";
}

std::string fake_cs2::loggable_command(std::string_view command)
{
    constexpr std::string_view token_set = "tolvo_token set ";
    if (command.starts_with(token_set))
        return std::string(token_set) + "********";
    return std::string(command);
}
