#include "platform/shell/deep_link.h"

#include "platform/shell/program_search.h"

#include "platform/env.h"

#include "base/file.h"
#include "base/url.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace platform::shell {

namespace {

namespace fs = std::filesystem;

bool is_scheme_name(std::string_view scheme)
{
    if (scheme.empty() || !(scheme.front() >= 'a' && scheme.front() <= 'z'))
        return false;
    return std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    });
}

bool is_desktop_id(std::string_view id)
{
    if (id.empty() || id.front() == '.' || id.size() > 200)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

bool has_control_bytes(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// The escapes every string value of a desktop entry takes.
std::string escape_value(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// One Exec argument: quoted whole, with the four characters that stay special inside quotes escaped, and "%"
// doubled so it is not read as a field code.
std::string exec_argument(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    out += '"';
    return out;
}

base::Result<void, SchemeRegistrationError> check(const UrlSchemeHandler& handler)
{
    if (!is_desktop_id(handler.desktop_id))
        return base::unexpected(InvalidHandler{"the desktop id \"" + handler.desktop_id + "\" is not a plain name"});
    if (handler.name.empty() || has_control_bytes(handler.name))
        return base::unexpected(InvalidHandler{"the name is empty or holds control characters"});
    if (!handler.executable.is_absolute() || has_control_bytes(handler.executable.native()))
        return base::unexpected(InvalidHandler{"the program path must be absolute and hold no control characters"});
    if (handler.schemes.empty())
        return base::unexpected(InvalidHandler{"no scheme to register"});
    for (const std::string& scheme : handler.schemes) {
        if (!is_scheme_name(scheme))
            return base::unexpected(InvalidHandler{"\"" + scheme + "\" is not a lower-case scheme name"});
    }
    return {};
}

// Whether the entry already there is one the desktop shows, that starts this program with the link and handles every
// scheme: the program's installed menu entry. Writing the hidden handler entry over it would take the program out
// of the menu, and it already does all the handler entry would.
bool shown_entry_handles(const fs::path& entry, const UrlSchemeHandler& handler)
{
    auto text = base::read_file(entry);
    if (!text)
        return false;
    const std::string exec = "Exec=" + escape_value(exec_argument(handler.executable.native())) + " %u";
    bool starts_this_program = false;
    std::string types;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = std::min(text->find('\n', start), text->size());
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line == "NoDisplay=true" || line == "Hidden=true")
            return false;
        if (line == exec)
            starts_this_program = true;
        if (line.starts_with("MimeType="))
            types = ";" + std::string(line.substr(9));
    }
    if (!starts_this_program)
        return false;
    return std::all_of(handler.schemes.begin(), handler.schemes.end(), [&](const std::string& scheme) {
        return types.find(";x-scheme-handler/" + scheme + ";") != std::string::npos;
    });
}

base::Result<void, SchemeRegistrationError> run_helper(const fs::path& program, std::vector<std::string> args)
{
    auto process = Process::start(program, {.args = std::move(args), .stdin_mode = Stdio::null,
                                            .stdout_mode = Stdio::null, .stderr_mode = Stdio::null});
    if (!process)
        return base::unexpected(HelperFailed{program, process.error().code.message()});
    auto status = process->wait_for(std::chrono::seconds(30));
    if (!status)
        return base::unexpected(HelperFailed{program, status.error().code.message()});
    if (!status->has_value())
        return base::unexpected(HelperFailed{program, "it did not end within 30 seconds"});
    if (!(*status)->success())
        return base::unexpected(HelperFailed{program, (*status)->to_string()});
    return {};
}

} // namespace

std::vector<std::string> pick_deep_links(std::span<const std::string> args, std::span<const std::string> schemes)
{
    std::vector<std::string> links;
    for (const std::string& arg : args) {
        auto url = base::Url::parse(arg);
        if (url && std::find(schemes.begin(), schemes.end(), url->scheme()) != schemes.end())
            links.push_back(arg);
    }
    return links;
}

std::string to_string(const SchemeRegistrationError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

base::Result<std::string, SchemeRegistrationError> desktop_entry(const UrlSchemeHandler& handler)
{
    TRY(check(handler));
    std::string mime_types;
    for (const std::string& scheme : handler.schemes)
        mime_types += "x-scheme-handler/" + scheme + ";";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + escape_value(handler.name) + "\n"
           "Exec=" + escape_value(exec_argument(handler.executable.native())) + " %u\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "MimeType=" + mime_types + "\n";
}

base::Result<fs::path, FolderError> applications_folder()
{
    if (auto data_home = usable_env_var("XDG_DATA_HOME"); data_home && fs::path(*data_home).is_absolute())
        return fs::path(*data_home) / "applications";
    if (auto home = usable_env_var("HOME"))
        return fs::path(*home) / ".local" / "share" / "applications";
    return base::unexpected(FolderError(FolderNotSet{"applications folder", {"XDG_DATA_HOME", "HOME"}}));
}

base::Result<SchemeRegistration, SchemeRegistrationError> register_url_schemes(const UrlSchemeHandler& handler,
                                                                              const fs::path& folder)
{
    std::string entry_text = TRY(desktop_entry(handler));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return base::unexpected(base::IoError{"create", folder, ec});
    std::string file_name = handler.desktop_id + ".desktop";
    SchemeRegistration registration{folder / file_name, false};
    registration.kept = shown_entry_handles(registration.entry, handler);
    if (!registration.kept)
        TRY(base::write_file_atomic(registration.entry, entry_text,
                                    "." + file_name + "." + std::to_string(::getpid()) + ".tmp"));

    if (auto xdg_mime = find_program("xdg-mime")) {
        std::vector<std::string> args = {"default", file_name};
        for (const std::string& scheme : handler.schemes)
            args.push_back("x-scheme-handler/" + scheme);
        TRY(run_helper(*xdg_mime, std::move(args)));
        registration.made_default = true;
    }
    if (auto update = find_program("update-desktop-database")) {
        if (auto refreshed = run_helper(*update, {"-q", folder.string()}); !refreshed)
            spdlog::warn("shell.links: the desktop entry cache was not refreshed error={}", to_string(refreshed.error()));
    }
    return registration;
}

} // namespace platform::shell
