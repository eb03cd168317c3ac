// A program for the single-instance tests: `instance_peer <app id> [args...]`.
// As the first copy it prints "first", waits for one later start (at most 20 s), prints what that start handed over
// (each text in hexadecimal, so any byte survives) and exits 0. As a later start it prints "handed-over" and exits
// 0. A failure prints "error: ..." on stderr and exits 2. Log lines go to stderr, out of the way of the answers.
// With INSTANCE_PEER_ENDS_SLOWLY_MS set, the first copy ends as a killed one whose threads take a while to end: its
// main thread goes at once, past every destructor, and another holds what the process held (the lock, the socket
// nobody answers on) for that many milliseconds.
#include "platform/shell/single_instance.h"

#include "base/hex.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: instance_peer <app id> [args...]\n";
        return 2;
    }
    spdlog::set_default_logger(spdlog::stderr_color_mt("instance_peer"));
    platform::shell::SingleInstanceOptions options;
    options.app_id = argv[1];
    options.args.assign(argv + 2, argv + argc);
    options.working_folder = std::filesystem::current_path();
    auto outcome = platform::shell::SingleInstance::acquire(options);
    if (!outcome) {
        std::cerr << "error: " << platform::shell::to_string(outcome.error()) << "\n";
        return 2;
    }
    if (std::holds_alternative<platform::shell::SingleInstance::HandedOver>(*outcome)) {
        std::cout << "handed-over" << std::endl;
        return 0;
    }
    auto& instance = std::get<platform::shell::SingleInstance>(*outcome);
    if (const char* slowly = std::getenv("INSTANCE_PEER_ENDS_SLOWLY_MS")) {
        const std::chrono::milliseconds lingers(std::atoi(slowly));
        std::cout << "first" << std::endl;
        std::thread([lingers] {
            std::this_thread::sleep_for(lingers);
            ::_exit(0);
        }).detach();
        ::syscall(SYS_exit, 0);
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool received = false;
    auto listening = instance.listen([&](platform::shell::SecondStart start) {
        auto hex = [](const std::string& text) { return base::hex_encode(base::ByteView(text)); };
        std::cout << "folder " << hex(start.working_folder.string()) << "\n";
        for (const std::string& arg : start.args)
            std::cout << "arg " << hex(arg) << "\n";
        std::cout << "end" << std::endl;
        std::lock_guard lock(mutex);
        received = true;
        changed.notify_all();
    });
    if (!listening) {
        std::cerr << "error: " << listening.error().to_string() << "\n";
        return 2;
    }
    std::cout << "first" << std::endl;
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return received; }) ? 0 : 3;
}
