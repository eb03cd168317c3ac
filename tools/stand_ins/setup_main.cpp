// stand_in_setup: plays the setup program of a self-update. It records its arguments, one per line, into the file
// named by STAND_IN_SETUP_RECORD. Given "/UPDATE" (in any letter case, anywhere) it does the update's swap: its own
// program file replaces the file named by STAND_IN_SETUP_INSTALL (written beside it and renamed over it), and the
// arguments after "/ARGS" are recorded as those the launcher is started again with, in the file's last line
// "relaunch:" followed by them joined by single spaces. With STAND_IN_SETUP_HOLD set it then stays at work, as a setup
// program does while it waits for the launcher and installs, until the file that variable names exists (for at most
// two minutes).
#include "tools/stand_ins/record.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool update = false;
    std::vector<std::string> relaunch;
    bool after_args = false;
    for (const auto& arg : args) {
        if (after_args) {
            relaunch.push_back(arg);
            continue;
        }
        auto word = upper(arg);
        if (word == "/UPDATE")
            update = true;
        else if (word == "/ARGS")
            after_args = true;
    }
    if (update) {
        if (const char* install = std::getenv("STAND_IN_SETUP_INSTALL")) {
            std::filesystem::path target(install);
            auto temp = target;
            temp += ".new";
            std::error_code error;
            std::filesystem::copy_file("/proc/self/exe", temp, std::filesystem::copy_options::overwrite_existing, error);
            if (!error)
                std::filesystem::rename(temp, target, error);
            if (error)
                return 3;
        }
    }
    std::vector<std::string> lines = args;
    if (update) {
        std::string joined;
        for (const auto& arg : relaunch)
            joined += (joined.empty() ? "" : " ") + arg;
        lines.push_back("relaunch:" + joined);
    }
    if (const char* record = std::getenv("STAND_IN_SETUP_RECORD"); record && !stand_in::write_record(record, lines))
        return 4;
    if (const char* hold = std::getenv("STAND_IN_SETUP_HOLD")) {
        auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        std::error_code error;
        while (!std::filesystem::exists(hold, error) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}
