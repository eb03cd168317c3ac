#pragma once
// The web API stand-in (the marrowfin_devapi program with its default fixtures, or a test's own folder) on a free
// loopback port, for tests that point a launcher's QUARRO_API_URL at it. Each test starts its own, so no state carries
// over.
#include "desktop/tests/gui/child_output.h"

#include "platform/process.h"

#include "base/result.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace desktop::testing {

class DevApi {
public:
    // Starts the program and waits until it names the address it serves. Fails with the reason and what the
    // program wrote when it cannot start, ends, or names no address within `timeout`. `fixtures` is a fixture folder
    // with its manifest.json in place of the program's own (default_fixtures() copied and changed, say).
    static base::Result<DevApi, std::string> start(std::chrono::milliseconds timeout = std::chrono::seconds(60),
                                                   const std::optional<std::filesystem::path>& fixtures = std::nullopt);

    // The program's own fixture folder.
    static std::filesystem::path default_fixtures();

    DevApi(DevApi&&) noexcept = default;
    DevApi& operator=(DevApi&&) noexcept = default;
    // Stops the program (SIGTERM, then SIGKILL after a grace period).
    ~DevApi();

    // "http://127.0.0.1:<port>", without a final "/".
    const std::string& origin() const { return origin_; }
    // What the program wrote so far (its request log among it).
    std::string output() const;
    // Stops the program where it stands (SIGSTOP), as a service that hangs: connections are taken by the kernel and
    // answered by nobody, until resume() (SIGCONT).
    void pause();
    void resume();

private:
    DevApi(platform::Process process, std::unique_ptr<ChildOutput> output, std::string origin);

    platform::Process process_;
    std::unique_ptr<ChildOutput> output_;
    std::string origin_;
};

} // namespace desktop::testing
