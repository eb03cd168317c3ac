// The launcher's memory while the Arenas page's cards have the showcase fetch their arenas' documents: eight arenas
// at the head of the web API stand-in's list, each document near the longest the launcher reads (4,000 bots whose
// bot and variant ids run on for 7,900 letters, some 64 MB), the page opened once in the window, then the launcher
// at rest. BENCH_LAUNCHER names another build's launcher.
//
//     headless.sh desktop_bench_arena_documents_bench [rest seconds=90]
//
// The figures are the launcher's VmHWM (its peak) and VmRSS of /proc/<pid>/status (MB): after sign-in, each few
// seconds while the documents come, and at rest after them.
#include "desktop/bench/driven_window.h"

#include "base/file.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace desktop::bench;

// A fixture file read whole: the stand-in's own are some KB.
constexpr std::uintmax_t fixture_limit = std::uintmax_t{64} << 20;
// Below the longest document the launcher reads (64 MiB), with room for the rest of the document.
constexpr std::size_t document_room = (std::size_t{64} << 20) - (std::size_t{1} << 20);
constexpr const char* lavapipe_icd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";

std::string arena_id(int n)
{
    char id[40];
    std::snprintf(id, sizeof id, "4f5e6d7c-8b9a-4c0d-9e1f-2a3b4c5d6e%02d", n);
    return id;
}

// 4,000 bots, each with one variant, their ids of 7,900 letters: as many as fit in the document's room.
std::string arena_document(const std::string& id)
{
    std::string text = R"({"Id":")" + id + R"(","Map":"de_mirage","Name":"Long ids )" + id.substr(34) +
                       R"(","Format":2,"Owner":"","Revision":1,"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[)";
    text.reserve(document_room + 4096);
    for (int bot = 0; bot < 4000; ++bot) {
        const std::string number = std::to_string(bot);
        std::string entry = std::string(bot ? "," : "") + R"({"Id":"b)" + number + std::string(7'900 - 1 - number.size(), 'x') +
                            R"(","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v)" + number +
                            std::string(7'900 - 1 - number.size(), 'x') +
                            R"(","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}]})";
        if (text.size() + entry.size() + 2 > document_room)
            break;
        text += entry;
    }
    return text + "]}";
}

std::string arena_row(const std::string& id)
{
    return R"({"id":")" + id + R"(","name":"Long ids )" + id.substr(34) +
           R"(","map":"de_mirage","tags":["aim"],"ranked":"aim","format":2,"owner":null,"owner_name":null,)"
           R"("revision":1,"rules_revision":"3","visibility":"published","official":true,"rated":true,)"
           R"("updated_at":"2025-03-01T10:00:00Z","category":"aim","brief":"Bots with long ids.","zeduva_count":0,)"
           R"("published_at":"2025-03-01T10:00:00Z","changes_required":false,"votes_up":3,"votes_down":0,)"
           R"("my_vote":null,"my_vote_changed":false,"can_vote":true,"team":null,"author":null,)"
           R"("author_name":null,"may_change":false})";
}

fs::path fixtures(const fs::path& folder)
{
    fs::copy(DEVAPI_FIXTURES_DIR, folder, fs::copy_options::recursive);
    std::string rows;
    for (int n = 0; n < 8; ++n) {
        const std::string id = arena_id(n);
        std::ofstream(folder / "training" / "arena-documents" / (id + ".json"), std::ios::binary | std::ios::trunc)
            << arena_document(id);
        rows += arena_row(id) + ",";
    }
    const fs::path list = folder / "training" / "arenas.json";
    auto text = base::read_file(list, fixture_limit);
    if (!text)
        fail("the arena list", text.error().to_string());
    text->insert(text->find('[') + 1, rows);
    fs::permissions(list, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(list, std::ios::binary | std::ios::trunc) << *text;
    return folder;
}

void print(const char* what, DrivenWindow& window)
{
    std::printf("%-40s launcher VmHWM %7.1f MB   VmRSS %7.1f MB\n", what, status_mb(window.launcher_pid(), "VmHWM"),
                status_mb(window.launcher_pid(), "VmRSS"));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int rest_seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 90;
    fs::path scratch = fs::temp_directory_path() / ("arena-documents-" + std::to_string(::getpid()));
    platform::testing::remove_on_termination(scratch);
    fs::create_directories(scratch);
    // The showcase answers the cards' asks (and so fetches their documents) where it can draw: the software driver.
    DrivenWindow window({.env = {{"VK_ICD_FILENAMES", lavapipe_icd},
                                 {"VK_DRIVER_FILES", lavapipe_icd},
                                 {"MARROWFIN_GPU_SOFTWARE", "1"}},
                         .fixtures = fixtures(scratch / "fixtures")});
    window.start_launcher();
    window.sign_in();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    print("after sign-in", window);
    window.open("/dashboard/arenas");
    for (int second = 0; second <= rest_seconds; ++second) {
        if (second % 5 == 0) {
            char what[48];
            std::snprintf(what, sizeof what, "%3d s after the Arenas page", second);
            print(what, window);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // The documents the showcase kept (each in its arena's folder for the render helper), and their bytes.
    std::size_t kept = 0;
    std::uintmax_t kept_bytes = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(window.root(), error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(error) && name.starts_with("document-") && name.ends_with(".json") &&
            it->path().string().find("/showcase/") != std::string::npos) {
            ++kept;
            kept_bytes += it->file_size(error);
        }
    }
    std::printf("documents kept: %zu, %.1f MB\n", kept, static_cast<double>(kept_bytes) / (1024.0 * 1024.0));
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
