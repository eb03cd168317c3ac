/*
 * Decides from the command line and the carried payloads how the program runs, and returns its
 * exit code. A request for help is answered first, then the uninstall modes, a silent run, the
 * NSIS window where WebView2 is missing, and last the setup window. The order matters: each step
 * returns when it applies, and the later ones rely on the log and payloads set up before them.
 * Windows, system access and the program's own removal go through EntryPorts. Arguments after
 * "/args" belong to the launcher and are kept apart from the setup's own.
 */
#include "setup/entry.h"

#include "setup-core/run.h"
#include "setup-core/silent.h"
#include "setup-shell/uninstall_copy.h"
#include "base/ascii.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using namespace setup;

std::string list_text(std::span<const std::string> args)
{
    // Used for log lines only. A length above 1 means an argument already follows the bracket, so
    // the comma goes between entries: two arguments give ["a", "b"] and none gives [].
    std::string text = "[";
    for (const auto& arg : args)
        text += (text.size() > 1 ? ", \"" : "\"") + arg + "\"";
    return text + "]";
}

int run_uninstall_mode(const UninstallMode& mode, EntryPorts& ports)
{
    ports.init_logging("tolvo-uninstall.log");
    if (const auto* copy = std::get_if<TemporaryCopy>(&mode); copy && copy->refused)
        spdlog::warn("setup.uninstall: not a temporary uninstall folder; it will be kept dir={}",
                     copy->refused->string());
    // This process only starts the copy; its exit code tells whether that worked and not how the
    // uninstall went.
    if (std::holds_alternative<CopyAndRelaunch>(mode)) {
        if (auto relaunched = ports.relaunch_from_temp(); !relaunched) {
            spdlog::error("setup: the uninstall window failed error={}", relaunched.error().to_string());
            return 1;
        }
        return 0;
    }
    // The window gets the folder the copy runs from. A refused folder was only logged above and
    // does not stop the uninstall.
    if (const auto* copy = std::get_if<TemporaryCopy>(&mode)) {
        shell::WindowStart start{.mode = WindowMode::Uninstall, .copy_folder = copy->folder};
        if (auto ran = ports.run_window(start); !ran) {
            spdlog::error("setup: the uninstall window failed error={}", ran.error());
            return 1;
        }
        return 0;
    }
    // The two other modes have returned by now. std::get throws on a different alternative, so a
    // new mode needs its own branch before this line.
    const auto& pass = std::get<PassToNsis>(mode);
    auto ran = ports.run_nsis_uninstaller(pass.arguments);
    // The uninstaller's own exit code is passed on unchanged; 1 is put in its place only when it
    // could not be run.
    int code = ran ? *ran : log_uninstall_failure(ran.error());
    spdlog::info("setup: uninstall.exe ended code={}", code);
    return code;
}

// The installed uninstaller that has just uninstalled goes too, once this program has ended.
void remove_used_uninstaller(EntryPorts& ports)
{
    auto program = ports.current_program();
    // The name check keeps a setup program started from elsewhere, such as a download folder, from
    // being removed after a silent uninstall.
    if (program && program->filename() == names::setup_uninstaller())
        ports.schedule_removal(*program);
}

} // namespace

std::size_t setup::args_index(const std::vector<std::string>& args)
{
    // Without the switch the result is args.size(), so the setup's own part is then the whole
    // list. For --silent /ARGS --help it is 1, and --help is left to the launcher.
    auto found = std::find_if(args.begin(), args.end(),
                              [](const std::string& arg) { return base::ascii_iequals(arg, "/args"); });
    return static_cast<std::size_t>(found - args.begin());
}

bool setup::has_update_switch(std::span<const std::string> args)
{
    // Looks at whatever span it is given. Callers pass the part before "/args", or a switch meant
    // for the launcher would count as the setup's.
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return base::ascii_iequals(arg, "/update"); });
}

bool setup::has_restart_switch(std::span<const std::string> args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string& arg) { return base::ascii_iequals(arg, "/r"); });
}

int setup::log_uninstall_failure(const base::IoError& error)
{
    // Logs and returns the exit code in one step, so a caller can use it directly as the value of
    // a failed run.
    spdlog::error("setup: could not run uninstall.exe error={}", error.to_string());
    return 1;
}

// The options, exit codes and log name are written out by hand, so a change to the silent run's
// codes or to the name given to init_logging has to be made here too.
const std::string_view setup::usage_text =
    "Usage: quarro_setup [--silent [--dir <folder>] [--no-desktop-shortcut] [--no-editor]]\n"
    "       quarro_setup [--silent] --uninstall [--purge]\n"
    "Installs, updates, repairs or uninstalls Marrowfin for this user. Without a switch it opens the installer\n"
    "window, which offers what fits the install it finds.\n"
    "\n"
    "  --silent               install, or update the install there is, without a window\n"
    "  --dir <folder>         with --silent: the folder of a new install (an install there is is updated where it is)\n"
    "  --no-desktop-shortcut  with --silent: no desktop shortcut\n"
    "  --no-editor            with --silent: a new install without the arena editor\n"
    "  --uninstall            uninstall; with --silent, without a window\n"
    "  --purge                with --silent --uninstall: the launcher's settings and saved sign-ins go too\n"
    "  --help, -h             show this text\n"
    "\n"
    "Exit codes: 0 done; 1 failed; 2 Marrowfin or the editor still runs; 3 nothing installed to uninstall;\n"
    "4 this setup's payload is missing or damaged; 5 the folder cannot take the install; 6 the earlier version\n"
    "could not be taken over. The log is tolvo-setup.log in the setup's folder in the runtime folder.\n";

int setup::run_entry(const std::vector<std::string>& args, EntryPorts& ports)
{
    // Asked for help, the program only answers: no log is emptied and no window opens.
    auto switches = std::span<const std::string>(args).first(args_index(args));
    // Compared exactly, unlike the slash switches, which ignore case.
    if (std::any_of(switches.begin(), switches.end(),
                    [](const std::string& arg) { return arg == "--help" || arg == "-h"; })) {
        ports.print(usage_text);
        return 0;
    }
    // Comes before the setup log is opened, because the uninstall modes write to a log of their
    // own.
    if (auto mode = uninstall_copy::read_mode(args))
        return run_uninstall_mode(*mode, ports);

    ports.init_logging("tolvo-setup.log");
    std::size_t own_end = args_index(args);
    std::vector<std::string> own_args(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(own_end));
    auto blobs = ports.carried();
    // The variable shares its name with the namespace. Names before :: are looked up without
    // regard to variables, so the call still compiles. It is empty when nothing is carried or when
    // the parts cannot be read as payloads.
    auto payloads = blobs ? payloads::read_payloads(blobs->manifest, blobs->installer, blobs->editor) : std::nullopt;
    // The uninstaller kept in the install folder is the bare program: a silent uninstall needs no payload.
    if (auto options = silent::read_options(own_args); options && options->uninstall && !payloads) {
        spdlog::info("setup: silent uninstall without a payload args={}", list_text(own_args));
        auto system = ports.system();
        int code = silent::run_silent_uninstall(*system, *options);
        // Only after success: a failed uninstall keeps its program, so it can be run again.
        if (code == silent::exit_ok)
            remove_used_uninstaller(ports);
        return code;
    }
    if (!payloads) {
        spdlog::error("setup: the embedded installer or its manifest is missing");
        return silent::exit_payload;
    }
    const std::vector<std::string>& own = own_args;
    bool update = has_update_switch(own);
    // Leaves out "/args" itself: five arguments with the switch at index 2 give 2. The test
    // prevents an unsigned wrap when there is no switch. Only this count is logged, not the
    // launcher's arguments.
    std::size_t launcher_args = own_end < args.size() ? args.size() - own_end - 1 : 0;
    spdlog::info("setup: setup starting version={} editor={} update={} args={} launcher_args={}",
                 payloads->launcher.version, payloads->editor ? payloads->editor->version : std::string("none"),
                 update, list_text(own), launcher_args);

    bool cut_off = false;
    {
        // The block ends this system object before the branches below ask the ports for their own.
        auto system = ports.system();
        cut_off = run::remove_stale_work_folders(*system);
        // The call stands to the left of || so that it runs even when cut_off is already true; the
        // other way round it would be skipped.
        cut_off = run::editor_cut_off(*system) || cut_off;
        cut_off = run::uninstaller_cut_off(*system) || cut_off;
    }
    if (auto options = silent::read_options(own)) {
        auto system = ports.system();
        int code = silent::run_silent(*system, *payloads, *options);
        if (code == silent::exit_ok && options->uninstall)
            remove_used_uninstaller(ports);
        return code;
    }

    // Asked only after the silent branch, so a run without a window does not depend on WebView2.
    if (ports.webview_missing()) {
        spdlog::info("setup: WebView2 is missing; handing over to the NSIS window");
        auto system = ports.system();
        if (auto started = ports.nsis_window(*system, payloads->launcher, update); !started) {
            spdlog::error("setup: could not start the NSIS window error={}", to_string(started.error()));
            return 1;
        }
        return 0;
    }

    shell::WindowStart start{
        .mode = WindowMode::Setup, .payloads = *payloads, .update = update, .last_install_cut_off = cut_off};
    // The launcher hands its update over and ends; the new version is started again as it was started.
    start.restart = update && has_restart_switch(own);
    // The extra 1 steps over "/args". When it is the last argument the range is empty, which is
    // valid.
    if (own_end < args.size())
        start.launcher_args.assign(args.begin() + static_cast<std::ptrdiff_t>(own_end) + 1, args.end());
    if (auto ran = ports.run_window(start); !ran) {
        spdlog::error("setup: the installer window failed error={}", ran.error());
        return 1;
    }
    return 0;
}
