#pragma once
// The stand-in's log of everything it was asked: one line per event, flushed at once so that a test can read it
// while the server runs. Secrets never reach it: passwords are not written, tokens are masked.
#include <filesystem>
#include <fstream>
#include <string_view>

namespace fake_cs2 {

class CommandLog {
public:
    explicit CommandLog(const std::filesystem::path& file);
    void write(std::string_view line);

private:
    std::ofstream out_;
};

// The log's path: $FAKE_CS2_LOG, else "fake_cs2_commands.log" in the working folder.
std::filesystem::path log_path();

// The command as the log shows it: the token of "tolvo_token set" replaced by eight asterisks.
std::string loggable_command(std::string_view command);

} // namespace fake_cs2
