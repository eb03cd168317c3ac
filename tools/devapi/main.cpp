// marrowfin_devapi: the web API stand-in on 127.0.0.1, for a development build of the launcher, whose
// compiled-in API origin is http://127.0.0.1:8000. It runs until interrupted.
#include "tools/devapi/server.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char** argv)
{
    CLI::App app { "The Marrowfin web API stand-in: serves the v1/ endpoints from JSON fixtures on 127.0.0.1." };
    std::uint16_t port = 8000;
    std::string fixtures = DEVAPI_FIXTURES_DIR;
    app.add_option("--port", port, "the port on 127.0.0.1 to listen on; 0 picks a free one")->capture_default_str();
    app.add_option("--fixtures", fixtures, "the fixture folder with its manifest.json")->capture_default_str();
    std::optional<std::string> sessions_file;
    app.add_option("--sessions-file", sessions_file,
        "a file that keeps the sessions handed out (their token digests and ends) across restarts; without it they "
        "end with the program");
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server's thread starts, so that the thread inherits the mask and the signals reach
    // only the sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::optional<std::filesystem::path> sessions_path;
    if (sessions_file)
        sessions_path = *sessions_file;
    auto server = devapi::Server::create(fixtures, sessions_path);
    if (!server) {
        std::fprintf(stderr, "marrowfin_devapi: %s\n", server.error().to_string().c_str());
        return 1;
    }
    auto bound = (*server)->start(port);
    if (!bound) {
        std::fprintf(stderr, "marrowfin_devapi: %s\n", bound.error().to_string().c_str());
        return 1;
    }
    std::printf("marrowfin_devapi: serving %s (fixtures %s)\n", (*server)->origin().c_str(), fixtures.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    spdlog::info("devapi.stop: stopping signal={}", received);
    (*server)->stop();
    return 0;
}
