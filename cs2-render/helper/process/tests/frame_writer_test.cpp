// The frame writer: frames written in the order handed over while the caller goes on, at most three waiting, the
// first failure ending it with its frame's number, and a finish that always waits for the thread.
#include "cs2-render/helper/process/frame_writer.h"
#include "cs2-render/helper/process/pictures.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

using render::helper::FrameWriter;
using render::helper::Picture;

// A write that records the frames and can be held back until the test lets it go.
struct Recorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint32_t> written;
    bool held = false;
    std::uint32_t failing = 1000;

    FrameWriter::Write write()
    {
        return [this](const Picture&, const std::filesystem::path&, std::uint32_t n) -> base::Result<void, std::string> {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !held; });
            if (n == failing)
                return base::unexpected(std::string("the disk is full"));
            if (n == 999)
                throw std::runtime_error("out of memory");
            written.push_back(n);
            return {};
        };
    }
    void release()
    {
        std::lock_guard lock(mutex);
        held = false;
        changed.notify_all();
    }
};

TEST(FrameWriter, WritesInOrderAndWaitsOnRequest)
{
    Recorder recorder;
    auto writer = FrameWriter::start("out", recorder.write());
    ASSERT_TRUE(writer);
    for (std::uint32_t n = 0; n < 10; ++n)
        ASSERT_TRUE(writer->put(n, Picture{}));
    writer->wait_written();
    {
        std::lock_guard lock(recorder.mutex);
        EXPECT_EQ(recorder.written.size(), 10u) << "every frame handed over is written after the wait";
    }
    EXPECT_EQ(writer->finish(), std::nullopt);
    EXPECT_EQ(recorder.written, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(FrameWriter, TheFirstFailureEndsItWithTheFramesNumber)
{
    Recorder recorder;
    recorder.failing = 2;
    recorder.held = true;
    auto writer = FrameWriter::start("out", recorder.write());
    ASSERT_TRUE(writer);
    for (std::uint32_t n = 0; n < 4; ++n)
        ASSERT_TRUE(writer->put(n, Picture{})) << "the writer takes one and three wait";
    recorder.release();
    // The writer ends at frame 2; a later hand-over learns of it.
    bool refused = false;
    for (std::uint32_t n = 4; n < 20 && !refused; ++n)
        refused = !writer->put(n, Picture{});
    EXPECT_TRUE(refused);
    writer->wait_written();
    EXPECT_EQ(writer->finish(), std::optional<std::string>("writing frame 2: the disk is full"));
    EXPECT_EQ(recorder.written, (std::vector<std::uint32_t>{0, 1}));
}

TEST(FrameWriter, AWriteThatThrowsIsAPanic)
{
    Recorder recorder;
    auto writer = FrameWriter::start("out", recorder.write());
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->put(999, Picture{}));
    EXPECT_EQ(writer->finish(), std::optional<std::string>("the frame writer panicked"));
}

// A picture that cannot be written names the still's file, or leaves the frame's number to the writer, with the
// system's own text; the real writes to a folder that is not there.
TEST(FrameWriter, AFailedWriteGivesTheSystemsText)
{
    platform::testing::TempFolder temp;
    const Picture picture{4, 4, std::vector<std::uint8_t>(64, 128)};
    const std::filesystem::path missing = temp.path() / "gone";
    auto still = render::helper::write_still(picture, missing, "start");
    ASSERT_FALSE(still);
    EXPECT_EQ(still.error(), "writing " + (missing / "start.jpg").string() + ": No such file or directory");

    std::filesystem::create_directories(temp.path() / "entry");
    std::ofstream(temp.path() / "entry" / "gameplay") << "a file where the folder belongs";
    auto writer = FrameWriter::start(temp.path() / "entry");
    ASSERT_TRUE(writer);
    (void)writer->put(7, picture);
    EXPECT_EQ(writer->finish(), std::optional<std::string>("writing frame 7: Not a directory"));
}

} // namespace
