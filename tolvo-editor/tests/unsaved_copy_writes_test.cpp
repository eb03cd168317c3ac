// The copy of the open arena's unsaved changes is written on a worker thread from the pieces a save would hand over:
// the file holds the document as it stood when the copy was asked for, the last copy asked for is the one left
// however the threads ran, a removal is not undone by a write asked for before it, and a failed write is told once
// and tried again.
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/files/unsaved.h"
#include "tolvo-editor/document/document.h"

#include "base/json/writer.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using base::json::Object;
using base::json::Value;
using namespace std::chrono_literals;

std::string text(const Value& value) { return base::json::to_text(value).value(); }

bool wait_until(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Every worker thread of the service has ended (and was joined).
bool workers_done(editor::backend::Service& service)
{
    (void)editor::backend::take_answers(service);
    return service.state().workers.size() == 0;
}

// An open arena bound to no arena of the service, as the editor holds it, with its history.
struct OpenArena {
    OpenArena()
    {
        editor::install(document, Value(Object({{"Id", Value("a1")},
                                                {"Name", Value("first")},
                                                {"Owner", Value("someone")},
                                                {"Bots", Value(base::json::Array{Value(Object({{"Id", Value("b1")}}))})}})));
    }
    void rename(const std::string& name)
    {
        document.arena.get_if<Object>()->insert_or_assign("Name", Value(name));
        editor::mark_changed(document);
        editor::commit_edits(document);
    }
    editor::backend::SaveSource source() const { return {.recorded = editor::recorded_document(document)}; }

    editor::OpenDocument document;
};

std::optional<std::string> keep(editor::backend::Service& service, const OpenArena& open, const fs::path& config,
                                std::chrono::steady_clock::time_point at)
{
    return editor::backend::keep_unsaved_copy(service, open.document.arena, config, at, open.document.revision,
                                              open.source());
}

TEST(UnsavedCopyWrites, TheLastCopyAskedForIsTheOneLeftAndARemovalStays)
{
    platform::testing::TempFolder config;
    editor::backend::Service service;
    OpenArena open;
    auto at = std::chrono::steady_clock::now();
    EXPECT_EQ(keep(service, open, config.path(), at), std::nullopt); // as first shown: nothing to keep
    for (int i = 1; i <= 30; ++i) {
        open.rename("edit " + std::to_string(i));
        at += 500ms;
        EXPECT_EQ(keep(service, open, config.path(), at), std::nullopt);
    }
    ASSERT_TRUE(wait_until([&] { return workers_done(service); }));
    const std::vector<editor::unsaved::Copy> found = editor::unsaved::find(config.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(text(found[0].document), text(editor::backend::without_service_members(open.document.arena)));
    EXPECT_FALSE(found[0].bound);

    // Back as first shown: the copy goes, and a write asked for just before does not bring it back.
    open.rename("edit 31");
    at += 500ms;
    keep(service, open, config.path(), at);
    open.rename("first");
    at += 500ms;
    keep(service, open, config.path(), at);
    ASSERT_TRUE(wait_until([&] { return workers_done(service); }));
    EXPECT_TRUE(editor::unsaved::find(config.path()).empty());
}

TEST(UnsavedCopyWrites, AFailedWriteIsToldOnceAndTriedAgain)
{
    platform::testing::TempFolder folder;
    // The configuration folder is a file: the copies' folder can't be made in it.
    const fs::path config = folder.path() / "config";
    std::ofstream(config) << "not a folder";
    editor::backend::Service service;
    OpenArena open;
    auto at = std::chrono::steady_clock::now();
    keep(service, open, config, at);
    open.rename("changed");
    at += 500ms;
    EXPECT_EQ(keep(service, open, config, at), std::nullopt); // written on a worker: nothing known yet
    ASSERT_TRUE(wait_until([&] { return workers_done(service); }));
    // Told at the next look, before its half second is over.
    const std::optional<std::string> told = keep(service, open, config, at + 1ms);
    ASSERT_TRUE(told);
    EXPECT_FALSE(told->empty());

    // Tried again at the next check, and not told again.
    at += 500ms;
    EXPECT_EQ(keep(service, open, config, at), std::nullopt);
    ASSERT_TRUE(wait_until([&] { return workers_done(service); }));
    EXPECT_EQ(keep(service, open, config, at + 1ms), std::nullopt);

    // Once the folder can be made, the same text is written.
    fs::remove(config);
    fs::create_directories(config);
    at += 500ms;
    EXPECT_EQ(keep(service, open, config, at), std::nullopt);
    ASSERT_TRUE(wait_until([&] { return workers_done(service); }));
    const std::vector<editor::unsaved::Copy> found = editor::unsaved::find(config);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(text(found[0].document), text(editor::backend::without_service_members(open.document.arena)));
}

} // namespace
