#pragma once
// The frame writer: a thread of its own that encodes and writes a job's gameplay frames while the render thread
// draws the next ones. At most three drawn pictures wait for it; the render thread waits for it before the job
// ends, so no write of a job outlives the job. It never writes protocol lines.
#include "cs2-render/helper/process/pictures.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace render::helper {

class FrameWriter {
public:
    using Write = std::function<base::Result<void, std::string>(const Picture&, const std::filesystem::path&,
                                                                std::uint32_t)>;
    // Starts the thread, named "frame-writer"; none when the system cannot start one (the caller writes the
    // frames itself).
    static std::unique_ptr<FrameWriter> start(std::filesystem::path out, Write write = write_gameplay_frame);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Hands frame n over, waiting while three wait already. False once the writer has ended on a failure.
    bool put(std::uint32_t n, Picture picture);
    // Waits until every frame handed over so far is written (or the writer has ended).
    void wait_written();
    // Closes the queue and waits for the thread; the failure that ended it: "writing frame {}: {}", or "the frame
    // writer panicked".
    std::optional<std::string> finish();

private:
    FrameWriter(std::filesystem::path out, Write write);
    void run();

    std::filesystem::path out_;
    Write write_;
    std::mutex mutex_; // guards every member below
    std::condition_variable changed_;
    std::deque<std::pair<std::uint32_t, Picture>> queue_;
    std::uint64_t handed_ = 0, finished_ = 0;
    bool closed_ = false, ended_ = false;
    std::optional<std::string> failure_;
    std::thread thread_;
};

} // namespace render::helper
