// Every message id the launcher's code and templates use is defined in the fallback texts (Polish) and in English.
// The ids are read from the source tree when the test runs, folder by folder, so a file moved to another folder
// stays covered without a list of files to keep up to date.
#include "core/server/server_failure.h"
#include "core/error/server_error.h"

#include "i18n/fluent/ast.h"
#include "i18n/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Ids the launcher's pages use or are about to use that the texts lack today. They are tracked, not hidden: when
// one gets its texts, the test fails until it is taken off this list, so the list cannot go stale.
const std::set<std::string> known_gaps = {
};

// Literals shaped like message ids, of a message family, that name something else.
const std::set<std::string> not_message_ids = {
    "game-at",     // a file of the local server's home
    "game-cache",  // a folder of the data folder
    "game-server-password", // the editor's entry in the credential store
    "my-sets",     // a dashboard section's address word
    "server-quit", // a thread's name
    "server-watch", // a thread's name
    "set-cookie",  // a header name
};

// The server pill's short labels are "pill-" followed by its state's label id without "server-".
const std::vector<std::string> pill_states = {"not-chosen", "unavailable", "preparing",      "failed",
                                              "stopped",    "starting",    "ready",          "stopping",
                                              "waiting-update", "remote-ok", "remote-problem"};

// Folders that hold no launcher code: tests, benchmarks, fuzz targets, the development tools, installed packages,
// build trees.
bool skipped_folder(const fs::path& folder)
{
    std::string name = folder.filename().string();
    return name == "tests" || name == "bench" || name == "fuzz" || name == "tools" || name == "node_modules" ||
           name.starts_with(".") || name.starts_with("build");
}

// The setup program's folders: it carries texts of its own ("setup.ftl" in setup-ui), which its tests check.
bool setup_program_folder(const fs::path& folder)
{
    std::string name = folder.filename().string();
    return name == "setup" || name == "setup-ui" || name == "setup-shell" || name == "setup-core";
}

// "word-word…": lower-case ASCII words joined by "-", as message ids are (parts after the first may hold "_").
bool id_shaped(std::string_view text)
{
    if (text.empty() || text.front() < 'a' || text.front() > 'z' || text.back() == '-')
        return false;
    bool dash = false;
    bool after_dash = false;
    for (char c : text) {
        if (c == '-') {
            if (dash && !after_dash)
                return false;
            dash = true;
            after_dash = false;
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c == '_' && dash)) {
            after_dash = true;
        } else {
            return false;
        }
    }
    return dash && after_dash;
}

struct Literal {
    std::string text;
    std::string before; // the code in front of it, back to the start of its statement, comments left out
};

// The string literals of C++ code, with what precedes each. Raw strings and character literals are passed over.
std::vector<Literal> cpp_literals(std::string_view code)
{
    std::vector<Literal> literals;
    std::string seen;
    std::size_t i = 0;
    auto context = [&seen] {
        auto start = seen.find_last_of(";");
        std::string tail = start == std::string::npos ? seen : seen.substr(start + 1);
        return tail.size() > 160 ? tail.substr(tail.size() - 160) : tail;
    };
    while (i < code.size()) {
        char c = code[i];
        if (code.compare(i, 2, "//") == 0) {
            i = code.find('\n', i);
            if (i == std::string_view::npos)
                break;
        } else if (code.compare(i, 2, "/*") == 0) {
            auto end = code.find("*/", i + 2);
            i = end == std::string_view::npos ? code.size() : end + 2;
        } else if (c == 'R' && i + 1 < code.size() && code[i + 1] == '"') {
            auto open = code.find('(', i + 2);
            std::string close = ")" + std::string(code.substr(i + 2, open - i - 2)) + "\"";
            auto end = code.find(close, open);
            i = end == std::string_view::npos ? code.size() : end + close.size();
            seen += "R\"\"";
        } else if (c == '"') {
            std::string text;
            std::size_t j = i + 1;
            for (; j < code.size() && code[j] != '"'; ++j) {
                if (code[j] == '\\' && j + 1 < code.size())
                    text += code[j++];
                text += code[j];
            }
            literals.push_back({text, context()});
            seen += "\"" + text + "\"";
            i = j + 1;
        } else if (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
            std::size_t j = i + 1;
            while (j < code.size() && code[j] != '\'')
                j += code[j] == '\\' ? 2 : 1;
            i = j + 1;
            seen += "' '";
        } else {
            seen += c;
            ++i;
        }
    }
    return literals;
}

// The literals of a template's expressions and statements ({{ … }} and {% … %}); markup around them is not code.
std::vector<Literal> template_literals(std::string_view text)
{
    std::vector<Literal> literals;
    for (std::size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        if (i + 1 >= text.size() || (text[i + 1] != '{' && text[i + 1] != '%'))
            continue;
        std::string_view close = text[i + 1] == '{' ? "}}" : "%}";
        auto end = text.find(close, i + 2);
        if (end == std::string_view::npos)
            break;
        for (auto& literal : cpp_literals(text.substr(i + 2, end - i - 2)))
            literals.push_back(std::move(literal));
        i = end;
    }
    return literals;
}

std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where each id is used: id to "path:first use".
using Uses = std::map<std::string, std::string>;

void note(Uses& uses, std::string id, const fs::path& file)
{
    uses.emplace(std::move(id), file.string());
}

// A literal right inside the parentheses of a text lookup or a flash: an id whatever its family.
const std::regex lookup_call(R"(\b(t|text|text_with_numbers|text_with_args|has_message|format_message|flash|set_flash|)"
                             R"(redirect_with_flash)\((?:[^;()]|\([^;()]*\))*$)");
// The code of a web service error, made into its id by i18n::localizer::error_id.
const std::regex error_code_call(R"(\berror_id\(\s*$)");

Uses used_ids(const fs::path& root, const std::set<std::string>& families)
{
    Uses uses;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            if (skipped_folder(it->path()) || (it.depth() == 0 && setup_program_folder(it->path())))
                it.disable_recursion_pending();
            continue;
        }
        auto extension = it->path().extension();
        bool is_template = extension == ".html";
        if (extension != ".cpp" && extension != ".h" && !is_template)
            continue;
        std::string text = read_text(it->path());
        auto literals = is_template ? template_literals(text) : cpp_literals(text);
        fs::path shown = fs::relative(it->path(), root);
        for (const auto& literal : literals) {
            if (std::regex_search(literal.before, error_code_call)) {
                std::string id = "error-" + literal.text;
                std::replace(id.begin(), id.end(), '.', '-');
                note(uses, id, shown);
                continue;
            }
            if (!id_shaped(literal.text) || not_message_ids.count(literal.text))
                continue;
            std::string family = literal.text.substr(0, literal.text.find('-'));
            if (families.count(family) || std::regex_search(literal.before, lookup_call))
                note(uses, literal.text, shown);
        }
    }
    return uses;
}

std::set<std::string> message_ids(const i18n::ResourceMap& resources, std::string_view code)
{
    std::set<std::string> ids;
    auto language = resources.find(code);
    if (language == resources.end())
        return ids;
    for (const auto& resource : language->second)
        for (const auto& entry : resource->body)
            if (const auto* message = std::get_if<i18n::fluent::ast::Message>(&entry))
                ids.insert(message->id);
    return ids;
}

// The first words of the fallback language's ids ("nav", "server", "launcher", …).
std::set<std::string> families_of(const std::set<std::string>& ids)
{
    std::set<std::string> families;
    for (const auto& id : ids)
        families.insert(id.substr(0, id.find('-')));
    return families;
}

// Ids put together at run time from a table of codes.
void add_composed_ids(Uses& uses)
{
    for (int value = 0; value < 256; ++value)
        note(uses, web::error::server_error_id(static_cast<server::ServerFailure>(value)), "server_error_id");
    for (const auto& state : pill_states)
        note(uses, "pill-" + state, "the server pill's states");
}

TEST(MessageIds, EveryUsedIdHasItsTextInTheFallbackAndInEnglish)
{
    auto parsed = i18n::parse_resources(i18n::compiled_locales());
    ASSERT_TRUE(parsed.has_value()) << i18n::broken_resources_message(parsed.error());
    auto polish = message_ids(*parsed, "pl");
    auto english = message_ids(*parsed, "en");
    ASSERT_FALSE(polish.empty());

    Uses uses = used_ids(MARROWFIN_SOURCE_DIR, families_of(polish));
    add_composed_ids(uses);
    // The scan finds the ids of every kind of use, or it has stopped reading a kind of file.
    for (std::string_view sample : {"nav-dashboard", "launcher-browser-failed", "status-not-found-title",
                                    "error-rate_limited", "server-error-write-denied", "pill-remote-ok"})
        EXPECT_TRUE(uses.count(std::string(sample))) << sample;

    std::ostringstream missing;
    for (const auto& [id, where] : uses) {
        if ((polish.count(id) && english.count(id)) || known_gaps.count(id))
            continue;
        missing << "\n  " << id << " (" << where << "), missing in:" << (polish.count(id) ? "" : " pl")
                << (english.count(id) ? "" : " en");
    }
    std::ostringstream closed_gaps;
    for (const auto& id : known_gaps)
        if (polish.count(id) && english.count(id))
            closed_gaps << "\n  " << id;
    EXPECT_EQ(missing.str(), "") << "ids used in the code that the texts lack:" << missing.str();
    EXPECT_EQ(closed_gaps.str(), "") << "known gaps that have their texts now; take them off the list:"
                                     << closed_gaps.str();
}

} // namespace
