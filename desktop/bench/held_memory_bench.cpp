// The launcher's own memory over many pages whose answers are large: the web API stand-in's fixtures with every free
// text of every answer made long (each answer kept under the longest answer the launcher reads), a walk of the
// dashboard's pages that show them, then the launcher at rest. BENCH_LAUNCHER names another build's launcher.
//
//     headless.sh desktop_bench_held_memory_bench [letters=4000000] [passes=2] [rest seconds=60]
//
// The figures are the launcher's VmHWM (its peak) and VmRSS of /proc/<pid>/status (MB): after sign-in, after each
// pass of the walk, and at rest after it.
#include "desktop/bench/driven_window.h"

#include "net/http_client.h"

#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace desktop::bench;

// A fixture file read whole: the stand-in's own are some KB.
constexpr std::uintmax_t fixture_limit = std::uintmax_t{64} << 20;
// What one answer of the walk holds at most: under the longest answer the launcher takes, with room for the rest.
constexpr std::size_t answer_room = std::size_t{60} << 20;

// Members that hold a text the pages show, not a word the launcher reads as a key, an id or an address.
const std::set<std::string> free_texts = {
    "name",      "title",       "description", "brief",   "display_name", "nickname", "owner_name", "author_name",
    "email",     "body",        "text",        "summary", "subtitle",     "label",    "excerpt",    "question",
    "answer",    "caption",     "message",     "note",    "bio",          "intro",    "lead",       "headline",
    "heading",   "markdown",    "content",     "reason",  "steam_id64",   "fixed_in", "subject",    "hint"};

bool is_free_text(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return free_texts.contains(name);
}

std::size_t count_texts(const base::json::Value& value)
{
    std::size_t count = 0;
    if (const auto* object = value.get_if<base::json::Object>()) {
        for (const auto& [name, member] : *object) {
            if (member.get_if<std::string>() && is_free_text(name))
                ++count;
            else
                count += count_texts(member);
        }
    } else if (const auto* array = value.get_if<base::json::Array>()) {
        for (const auto& element : *array)
            count += count_texts(element);
    }
    return count;
}

void lengthen(base::json::Value& value, const std::string& long_text)
{
    if (auto* object = value.get_if<base::json::Object>()) {
        for (auto& [name, member] : *object) {
            if (member.get_if<std::string>() && is_free_text(name))
                member = base::json::Value(long_text);
            else
                lengthen(member, long_text);
        }
    } else if (auto* array = value.get_if<base::json::Array>()) {
        for (auto& element : *array)
            lengthen(element, long_text);
    }
}

// A copy of the stand-in's fixtures whose free texts hold `letters` letters each, fewer where an answer would pass
// its room.
fs::path long_texts(const fs::path& folder, std::size_t letters)
{
    fs::copy(DEVAPI_FIXTURES_DIR, folder, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || entry.path().filename() == "manifest.json")
            continue;
        auto text = base::read_file(entry.path(), fixture_limit);
        if (!text)
            fail("a fixture", text.error().to_string());
        auto parsed = base::json::parse(*text);
        if (!parsed)
            fail(entry.path().string(), parsed.error().to_string());
        auto value = base::json::read_json_value(parsed->root());
        if (!value)
            fail(entry.path().string(), value.error().to_string());
        std::size_t texts = count_texts(*value);
        if (texts == 0)
            continue;
        lengthen(*value, std::string(std::min(letters, answer_room / texts), 'W'));
        auto written = base::json::to_text(*value);
        if (!written)
            fail(entry.path().string(), "cannot be written");
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << *written;
    }
    return folder;
}

struct Sizes {
    double peak = 0;
    double now = 0;
};

Sizes sizes(DrivenWindow& window)
{
    return {status_mb(window.launcher_pid(), "VmHWM"), status_mb(window.launcher_pid(), "VmRSS")};
}

void print(const char* what, const Sizes& sizes)
{
    std::printf("%-40s launcher VmHWM %7.1f MB   VmRSS %7.1f MB\n", what, sizes.peak, sizes.now);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t letters = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 4'000'000;
    int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    int rest_seconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 60;

    fs::path scratch = fs::temp_directory_path() / ("held-memory-" + std::to_string(::getpid()));
    platform::testing::remove_on_termination(scratch);
    fs::create_directories(scratch);
    DrivenWindow window({.fixtures = long_texts(scratch / "fixtures", letters)});
    window.start_launcher();
    // The pages are asked for as the window asks, with its launch cookie, but not drawn: a window on pages of such
    // texts takes minutes for each (the engine's, not the launcher's, time), and what is weighed is the launcher.
    window.wait_for_path("/login");
    const std::string origin = window.text("return location.origin;");
    const std::string cookie = must("the launch cookie", window.session().cookie("quarro_launch"));
    window.sign_in(false);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    print("after sign-in", sizes(window));
    auto answers = std::make_shared<base::MemoryBudget>("the benchmark's pages", std::uint64_t{4} << 30);
    auto client = net::HttpClient::create({.timeout = std::chrono::seconds(300), .proxy = net::ProxyUse::none,
                                           .answers = answers});
    if (!client)
        fail("the HTTP client", "cannot be made");
    auto load = [&](const std::string& page) {
        net::HttpRequest request(origin + page);
        request.headers.push_back({"Cookie", "quarro_launch=" + cookie});
        request.max_body = std::size_t{1} << 30;
        auto answer = net::send(*client, request);
        if (!answer)
            fail(page, net::to_string(answer.error()));
        return std::pair<int, std::size_t>(answer->status, answer->body.size());
    };

    // Eighteen pages a pass, each showing some of the long texts.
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
    for (int pass = 0; pass < passes; ++pass) {
        for (const auto& page : pages) {
            auto [status, bytes] = load(page);
            Sizes now = sizes(window);
            std::printf("  %-58s %3d %10zu bytes  VmHWM %7.1f MB VmRSS %7.1f MB\n", page.c_str(), status, bytes,
                        now.peak, now.now);
            std::fflush(stdout);
        }
        char what[40];
        std::snprintf(what, sizeof what, "after pass %d", pass + 1);
        print(what, sizes(window));
    }
    for (int waited = 0; waited < rest_seconds; waited += 20) {
        std::this_thread::sleep_for(std::chrono::seconds(std::min(20, rest_seconds - waited)));
        char what[40];
        std::snprintf(what, sizeof what, "at rest, %d s after the walk", std::min(waited + 20, rest_seconds));
        print(what, sizes(window));
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return 0;
}
