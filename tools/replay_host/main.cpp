// The replay host stand-in as a program: serves the demo files of a folder under "/730/<file name>" on 127.0.0.1,
// with the faults given on the command line applied to the requests in order.
#include "tools/replay_host/server.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

int main(int argc, char** argv)
{
    CLI::App app{"The loopback stand-in of Valve's replay host"};
    std::uint16_t port = 0;
    std::string folder;
    std::vector<std::string> faults;
    app.add_option("--port", port, "port on 127.0.0.1 (0: any free port, printed on the first line)");
    app.add_option("--folder", folder, "folder whose .dem.bz2 files are served under /730/")->required();
    app.add_option("--fault", faults, "a fault for the next request: cut:<bytes>, stall_body:<bytes>:<ms>, "
                                      "stall_head:<ms>, status:<code>, wrong_range, ignore_range [@<path>]");
    CLI11_PARSE(app, argc, argv);

    replay_host::Server server;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().filename().string().ends_with(".dem.bz2"))
            server.add_demo_file("/730/" + entry.path().filename().string(), entry.path());
    if (error) {
        std::cerr << "replay_host: the folder cannot be read: " << error.message() << "\n";
        return 1;
    }
    if (auto injected = server.inject_all(faults); !injected) {
        std::cerr << "replay_host: " << injected.error() << "\n";
        return 2;
    }
    // Blocked before the server's threads start, so that they inherit the mask and only sigwait takes the signals.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    auto started = server.start(port);
    if (!started) {
        std::cerr << "replay_host: " << started.error() << "\n";
        return 1;
    }
    std::cout << *started << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
