// What the launcher keeps after many pages whose answers are large: every free text of every answer of the web API
// stand-in made long, the dashboard's pages that show them walked twice, one after the other as a player goes, and
// the process weighed at its peak and at rest after the walk.
#include "core/tests/http_test_client.h"
#include "core/launcher/tests/page_server.h"
#include "core/matches/reading_crew.h"

#include "platform/free_memory.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include "test-support/weighing.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Members that hold a text the pages show, not a word the launcher reads as a key, an id or an address.
const std::set<std::string> free_texts = {
    "name",    "title",   "description", "brief",  "display_name", "nickname", "owner_name", "author_name", "email",
    "body",    "text",    "summary",     "label",  "question",     "answer",   "caption",    "message",     "note",
    "content", "reason",  "fixed_in",    "subject", "hint",        "markdown", "intro",      "subtitle"};

bool is_free_text(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return free_texts.contains(name);
}

std::size_t count_texts(const base::json::Value& value)
{
    std::size_t count = 0;
    if (const auto* object = value.get_if<base::json::Object>()) {
        for (const auto& [name, member] : *object)
            count += member.get_if<std::string>() && is_free_text(name) ? 1 : count_texts(member);
    } else if (const auto* array = value.get_if<base::json::Array>()) {
        for (const auto& element : *array)
            count += count_texts(element);
    }
    return count;
}

void lengthen(base::json::Value& value, const std::string& text)
{
    if (auto* object = value.get_if<base::json::Object>()) {
        for (auto& [name, member] : *object) {
            if (member.get_if<std::string>() && is_free_text(name))
                member = base::json::Value(text);
            else
                lengthen(member, text);
        }
    } else if (auto* array = value.get_if<base::json::Array>()) {
        for (auto& element : *array)
            lengthen(element, text);
    }
}

// A copy of the stand-in's fixtures in `folder` whose free texts hold `letters` letters, fewer where one answer
// would pass `answer_room`.
void write_long_texts(const fs::path& folder, std::size_t letters, std::size_t answer_room)
{
    fs::copy(DEVAPI_FIXTURES_DIR, folder, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json" ||
            entry.path().filename() == "manifest.json")
            continue;
        auto text = base::read_file(entry.path(), std::uintmax_t{1} << 20).value();
        auto value = base::json::read_json_value(base::json::parse(text).value().root()).value();
        std::size_t texts = count_texts(value);
        if (texts == 0)
            continue;
        lengthen(value, std::string(std::min(letters, answer_room / texts), 'W'));
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << base::json::to_text(value).value();
    }
}

struct ReadThrough {
    unsigned status = 0;
    std::size_t bytes = 0; // the answer's, its head included
};

// A page asked for as the window asks, its answer read through a small buffer and not kept: what the test itself
// would keep of long pages is not the launcher's.
ReadThrough read_through(test::PageServer& server, const std::string& page)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address_v4("127.0.0.1"), server.port()});
    auto headers = server.page_headers();
    headers.push_back("Connection: close");
    boost::asio::write(socket, boost::asio::buffer(test::request("GET", page, headers, "")));
    ReadThrough read;
    std::array<char, 64 * 1024> buffer{};
    std::string head;
    boost::system::error_code ec;
    for (;;) {
        std::size_t got = socket.read_some(boost::asio::buffer(buffer), ec);
        if (head.size() < 16)
            head.append(buffer.data(), std::min<std::size_t>(got, 16 - head.size()));
        read.bytes += got;
        if (ec)
            break;
    }
    // "HTTP/1.1 200 OK"
    if (head.size() >= 12)
        read.status = static_cast<unsigned>(std::stoul(head.substr(9, 3)));
    return read;
}

class HeldMemory : public testing::Test {
protected:
    void SetUp() override
    {
        WEIGHS_MEMORY();
#if defined(MARROWFIN_HEAP_COUNTED)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in its own quarantine, which is what is weighed "
                        "here";
#endif
        // As the launcher's start sets the allocator; a test runs in a process of its own, before any thread.
        platform::keep_few_allocator_arenas(matches::readers_at_once());
        folder = temp_.path();
        fs::create_directories(folder);
        write_long_texts(folder / "fixtures", 4'000'000, std::size_t{16} << 20);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    test_support::TempFolder temp_{"held-memory"};
    fs::path folder;
};

// Eighteen pages a pass, each showing some of the long texts (lists, a set and an arena, the team, the academy, the
// guide and the support pages, the creator and the profile).
const std::vector<std::string> pages = {
    "/dashboard",
    "/dashboard/arenas",
    "/dashboard/arenas/5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f",
    "/dashboard/zeduvas",
    "/dashboard/sets",
    "/dashboard/sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d",
    "/dashboard/search?q=a",
    "/dashboard/community",
    "/dashboard/my-sets",
    "/dashboard/my-sets/3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f",
    "/dashboard/team",
    "/dashboard/team/sets",
    "/dashboard/academy",
    "/dashboard/academy/aim-fundamentals/crosshair-placement",
    "/dashboard/guide/getting-started",
    "/dashboard/support/faq",
    "/dashboard/creator",
    "/dashboard/profile",
};

// The memory the pages took goes back to the system once they are answered: the launcher at rest holds what it held
// before the walk, give or take what its caches keep, and its peak is that of a page or two, not of the walk.
TEST_F(HeldMemory, ManyPagesOfLargeAnswersLeaveTheLauncherAtRestAsItWas)
{
    test::PageServerOptions options;
    options.fixtures = folder / "fixtures";
    options.setup = test::put_off_setup();
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    auto load = [&](const std::string& page) { return read_through(server, page); };
    // Once over every page first, so that what is there for good (the languages, the connections, the stand-in's
    // fixtures as it reads them) is there before weighing.
    for (const auto& page : pages)
        ASSERT_EQ(load(page).status, 200u) << page;
    test_support::fresh_peak();
    const long before_kib = test_support::resident_kib();
    std::size_t page_bytes = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& page : pages) {
            auto reply = load(page);
            EXPECT_EQ(reply.status, 200u) << page;
            page_bytes += reply.bytes;
        }
    }
    const long peak_kib = test_support::peak_kib() - before_kib;
    // At rest: the memory goes back once the last answers are written, on the launcher's own threads.
    long held_kib = test_support::resident_kib() - before_kib;
    for (int look = 0; look < 100 && held_kib >= 64 * 1024; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held_kib = test_support::resident_kib() - before_kib;
    }
    RecordProperty("page_bytes", std::to_string(page_bytes));
    RecordProperty("peak_kib", std::to_string(peak_kib));
    RecordProperty("held_kib", std::to_string(held_kib));
    EXPECT_LT(held_kib, 64 * 1024) << "KiB held at rest after " << page_bytes << " bytes of pages; peak " << peak_kib;
    EXPECT_LT(peak_kib, 512 * 1024) << "KiB over the start at the peak";
}

} // namespace
