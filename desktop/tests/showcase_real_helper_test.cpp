// The showcase worker with the real render helper on the software Vulkan driver: a job on the synthetic install
// is drawn, its plan written into the entry folder, and the entry answered complete from its pictures.
#include "desktop/render_helper_port.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/entry_pictures.h"
#include "core/showcase/worker.h"

#include "cs2-render/helper/process/tests/helper_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads the machine's steady clock, because the helper here does real drawing and run_job measures
// its waits with the clock it is given.
class RealClock : public ports::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
};

TEST(ShowcaseRealHelper, APosterIsDrawnOnTheSyntheticInstall)
{
    // Without the driver file the test is skipped, so a machine with no software Vulkan does not
    // count as a failure.
    if (!fs::exists(render::helper::testing::lavapipe_icd))
        GTEST_SKIP() << "no software Vulkan driver";
    ::setenv("VK_ICD_FILENAMES", render::helper::testing::lavapipe_icd, 1);
    ::setenv("MARROWFIN_GPU_SOFTWARE", "1", 1);
    platform::testing::TempFolder temp;
    render::load::testing::write_synthetic_install(temp.path() / "cs2");
    auto port = std::make_shared<desktop::render_helper::HelperPort>(fs::path(RENDER_HELPER_PROGRAM));
    auto showcase = showcase::new_showcase(port, std::make_shared<ports::NoGameWatch>(), temp.path());
    const fs::path& root = *showcase->folder();
    ASSERT_TRUE(showcase::cache::prepare_folders(root, "b1", 8));

    showcase::QueuedJob job;
    job.key = {"arena-1", std::nullopt, 1};
    // The build "b1" and version 8 must match those given to prepare_folders above. The entry key
    // is derived from this path, so the path is set first.
    job.out = showcase::cache::entry_folder(root, "b1", 8, "arena-1", 1, std::nullopt);
    job.entry = showcase::cache::key_of_path(root, job.out);
    job.document = showcase::cache::document_file(root, "arena-1", 1);
    job.install = temp.path() / "cs2";
    job.part = showcase::Part::poster;
    // The job carries only the document's path, so the file has to be on disk before run_job.
    ASSERT_TRUE(showcase::cache::write_file_atomically(job.document, render::helper::testing::synthetic_arena()));

    RealClock clock;
    showcase::worker::HelperSlot slot;
    auto outcome = showcase::worker::run_job(*showcase, clock, slot, job, 1, 0);
    EXPECT_EQ(showcase::to_string(outcome), "Done");
    EXPECT_NE(slot, nullptr) << "a helper that finished its job is kept";
    EXPECT_TRUE(fs::exists(job.out / "plan.json"));
    auto pictures = showcase::cache::read_gameplay_folder(job.out, showcase::Part::poster);
    ASSERT_TRUE(pictures);
    EXPECT_TRUE(pictures->complete);
    ASSERT_TRUE(pictures->poster);
    // The poster is named without its extension, so ".jpg" is added to reach the file.
    auto poster = render::helper::testing::read_jpeg(job.out / (*pictures->poster + ".jpg"));
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->width, 1280u);
    // Set this variable to a file path to look at the picture afterwards; a file already there is
    // overwritten.
    if (const char* keep = std::getenv("SHOWCASE_KEEP_POSTER"))
        fs::copy_file(job.out / (*pictures->poster + ".jpg"), keep, fs::copy_options::overwrite_existing);
    // The finished job left its helper running in the slot, so the test ends it itself.
    showcase::worker::end_helper(*showcase, slot);
}

} // namespace
