// A kept copy of unsaved changes reads back whole for the largest arena the editor opens, whichever way it is
// largest; a copy past what its reader takes is refused as it is written, with a reason, and the one before stays;
// and the file a copy is kept in lies in the copies' folder whatever the arena's id.
#include "tolvo-editor/services/files/unsaved.h"

#include "base/file.h"
#include "base/json/writer.h"
#include "contract/client/answer.h"
#include "net/http_client.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using base::json::Array;
using base::json::Object;
using base::json::Value;

// An arena of the id "big" with `extra` as one more member.
Value arena_with(Value extra)
{
    Object arena;
    arena.insert_or_assign("Id", Value("big"));
    arena.insert_or_assign("Extra", std::move(extra));
    return Value(std::move(arena));
}

// The longest text an answer holds, a member of one long text; the service's text of it, kept in the copy as a
// string beside it, makes the copy twice as long. (Quotes would make it three times: the refusal past the limit
// stands for those, as a test of them takes a long time.)
Value longest() { return arena_with(Value(std::string(net::longest_answer - 64, 'a'))); }

// Arrays in arrays, the arena as deep as an answer is read.
Value deepest(std::size_t levels)
{
    Value inner{Array{}};
    for (std::size_t i = 2; i < levels; ++i)
        inner = Value(Array{std::move(inner)});
    return arena_with(std::move(inner));
}

// The arena with `values` values in all (itself, its two members and the numbers of its list).
Value holding(std::size_t values)
{
    Array numbers(values - 3, Value(std::uint64_t{0}));
    return arena_with(Value(std::move(numbers)));
}

editor::unsaved::Copy copy_of(Value document, bool with_saved_text)
{
    editor::unsaved::Copy copy;
    copy.arena_id = "big";
    copy.bound = true;
    copy.revision = 7;
    copy.written_at = 1;
    if (with_saved_text)
        copy.saved_text = base::json::to_text(document).value();
    copy.document = std::move(document);
    return copy;
}

struct Largest {
    const char* name;
    std::function<Value()> make;
};

class UnsavedCopyAtItsLargest : public testing::TestWithParam<Largest> {};

TEST_P(UnsavedCopyAtItsLargest, ReadsBackWhole)
{
    platform::testing::TempFolder config;
    const editor::unsaved::Copy copy = copy_of(GetParam().make(), true);
    ASSERT_EQ(editor::unsaved::keep(config.path(), copy), std::nullopt);
    const auto found = editor::unsaved::find(config.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].saved_text, copy.saved_text);
    EXPECT_TRUE(found[0].document == copy.document);
    EXPECT_EQ(found[0].revision, 7);
}

// The largest arena the editor opens, whichever way it is largest.
INSTANTIATE_TEST_SUITE_P(
    UnsavedCopyFile, UnsavedCopyAtItsLargest,
    testing::Values(Largest{"TheLongestText", longest},
                    Largest{"TheDeepestNesting",
                            [] { return deepest(contract::client::detail::answer_options.max_depth); }},
                    Largest{"TheMostValues",
                            [] { return holding(contract::client::detail::answer_options.max_values); }}),
    [](const testing::TestParamInfo<Largest>& info) { return std::string(info.param.name); });

TEST(UnsavedCopyFile, ACopyPastWhatItsReaderTakesIsRefusedAndTheOneBeforeStays)
{
    const std::pair<const char*, std::function<Value()>> cases[] = {
        {"too long", [] { return arena_with(Value(std::string(editor::unsaved::most_copy_bytes, 'a'))); }},
        {"too deep", [] { return deepest(editor::unsaved::most_copy_depth); }},
        {"too many values", [] { return holding(editor::unsaved::most_copy_values); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        platform::testing::TempFolder config;
        const editor::unsaved::Copy before = copy_of(arena_with(Value("before")), false);
        ASSERT_EQ(editor::unsaved::keep(config.path(), before), std::nullopt);
        const auto refused = editor::unsaved::keep(config.path(), copy_of(make(), false));
        ASSERT_TRUE(refused.has_value());
        EXPECT_NE(refused->find("a copy"), std::string::npos) << *refused;
        const auto found = editor::unsaved::find(config.path());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(found[0].document == before.document);
    }
}

// The arena's id is the service's: whatever it holds, its copy is one file in the copies' folder, found again under
// that id and forgotten by it, and no id names a file elsewhere or another arena's copy.
TEST(UnsavedCopyFile, AnyIdKeepsItsCopyInTheFolderOfCopies)
{
    platform::testing::TempFolder config;
    const std::string ids[] = {"../x", "../../outside", "/tmp/abs", "a\\b", "c:d", std::string("e\0f", 3), ".", "..",
                               "a/b", "a%2Fb", "plain-id_1"};
    for (const std::string& id : ids) {
        editor::unsaved::Copy copy = copy_of(Value(Object({{"Id", Value(id)}})), false);
        copy.arena_id = id;
        ASSERT_EQ(editor::unsaved::keep(config.path(), copy), std::nullopt) << id;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(config.path()))
        if (!entry.is_directory())
            files.push_back(entry.path());
    EXPECT_EQ(files.size(), std::size(ids));
    for (const fs::path& file : files) {
        EXPECT_EQ(file.parent_path(), editor::unsaved::folder(config.path())) << file;
        EXPECT_TRUE(file.filename().string().starts_with("arena-")) << file;
    }
    EXPECT_FALSE(fs::exists(config.path().parent_path() / "outside.json"));
    EXPECT_FALSE(fs::exists(editor::unsaved::folder(config.path()).parent_path() / "x.json"));
    std::set<std::string> found;
    for (const editor::unsaved::Copy& copy : editor::unsaved::find(config.path()))
        found.insert(copy.arena_id);
    EXPECT_EQ(found, std::set<std::string>(std::begin(ids), std::end(ids)));
    for (const std::string& id : ids)
        editor::unsaved::forget(config.path(), id);
    EXPECT_TRUE(editor::unsaved::find(config.path()).empty());
    EXPECT_TRUE(fs::is_empty(editor::unsaved::folder(config.path())));
}

// A copy is a file of the copies' folder itself: a link there is not followed (to a copy kept elsewhere, to a folder,
// to a fifo), and is said; a fifo is passed over without waiting for a writer. Only the copy that lies there is
// offered.
TEST(UnsavedCopyFile, OnlyAFileOfTheFolderItselfIsACopy)
{
    platform::testing::TempFolder config;
    platform::testing::TempFolder elsewhere;
    auto copy_for = [](const std::string& id) {
        editor::unsaved::Copy copy = copy_of(Value(Object({{"Id", Value(id)}})), false);
        copy.arena_id = id;
        return copy;
    };
    ASSERT_EQ(editor::unsaved::keep(config.path(), copy_for("kept")), std::nullopt);
    // A copy as the editor writes it, of another arena, kept outside the folder.
    ASSERT_EQ(editor::unsaved::keep(elsewhere.path(), copy_for("outside")), std::nullopt);
    const fs::path outside = editor::unsaved::file_of(elsewhere.path(), "outside");
    const fs::path folder = editor::unsaved::folder(config.path());
    ASSERT_EQ(::mkfifo((elsewhere.path() / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(editor::unsaved::file_of(config.path(), "fifo").c_str(), 0600), 0);
    fs::create_symlink(outside, editor::unsaved::file_of(config.path(), "outside"));
    fs::create_directory_symlink(editor::unsaved::folder(elsewhere.path()), folder / "arena-folder.json");
    fs::create_symlink(elsewhere.path() / "pipe", editor::unsaved::file_of(config.path(), "piped"));

    auto seen = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    seen->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(seen);
    const auto found = editor::unsaved::find(config.path());
    spdlog::default_logger()->sinks().pop_back();

    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].arena_id, "kept");
    std::set<std::string> said;
    for (std::string line : seen->last_formatted()) {
        line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
        if (line.starts_with("editor.unsaved: a link among the kept copies is not followed"))
            said.insert(fs::path(line.substr(line.find("file=") + 5)).filename().string());
    }
    EXPECT_EQ(said, (std::set<std::string>{"arena-outside.json", "arena-folder.json", "arena-piped.json"}));
    // What the links name is left as it was.
    EXPECT_TRUE(fs::is_regular_file(outside));
}

} // namespace
