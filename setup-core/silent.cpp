/*
 * Runs the setup without asking anything: the switches become options, one run under the setup
 * lock finds out what is installed and picks uninstall, takeover, update or new install from that,
 * and the engine's result becomes an exit code. The refusals come in a fixed order before the
 * engine starts: another setup at work, then programs still running, then nothing to uninstall or,
 * for an update or new install, an unfit folder. Both entry points share this run and differ in
 * whether they bring payloads.
 */
#include "setup-core/silent.h"

#include "setup-core/install.h"
#include "setup-core/run.h"
#include "setup-core/takeover.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using namespace setup;

bool has(const std::vector<std::string>& args, std::string_view flag)
{
    return std::find(args.begin(), args.end(), flag) != args.end();
}

// The text is longer than one character only once a program follows the bracket, so "/a" and "/b"
// give "[/a, /b]" and an empty list gives "[]".
std::string joined(const std::vector<fs::path>& programs)
{
    std::string text = "[";
    for (const auto& program : programs)
        text += (text.size() > 1 ? ", " : "") + program.string();
    return text + "]";
}

// The file system is asked first, so two paths that reach one folder through a link match. That
// needs folders that exist; otherwise the normalized spelling decides, by which "/a/b/../c" equals
// "/a/c".
bool same_folder(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    return a.lexically_normal() == b.lexically_normal();
}

// The installation an earlier-brand candidate describes, when its folder exists.
std::optional<Installation> earlier_installation(const TakeoverCandidate& candidate)
{
    // An earlier install whose folder is gone gives nothing here: the check for running programs
    // is then skipped and an uninstall answers exit_nothing_installed. An install still goes to
    // the takeover, because that branch looks at the detection and not at this value.
    auto folder = takeover::old_folder(candidate);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec))
        return std::nullopt;
    return Installation{candidate.entry.display_version, *folder, takeover::old_program_name(candidate)};
}

// Only exit_failed is logged with its error, since it stands for several kinds (a full disk, a
// failed installer, an editor not placed) that the code alone cannot tell apart.
template <typename T> std::uint8_t finish(const base::Result<T, SetupError>& result)
{
    if (result)
        return silent::exit_ok;
    std::uint8_t code = silent::exit_code(result.error());
    if (code == silent::exit_failed)
        spdlog::warn("setup.silent: silent run failed error={}", to_string(result.error()));
    return code;
}

} // namespace

std::optional<setup::silent::SilentOptions> setup::silent::read_options(const std::vector<std::string>& own_args)
{
    if (!has(own_args, "--silent"))
        return std::nullopt;
    SilentOptions options;
    auto dir = std::find(own_args.begin(), own_args.end(), "--dir");
    // A "--dir" that is the last argument has no value to read and leaves `dir` empty, so the
    // folder is chosen as if the switch were not there.
    if (dir != own_args.end() && std::next(dir) != own_args.end())
        options.dir = fs::path(*std::next(dir));
    options.uninstall = has(own_args, "--uninstall");
    options.purge = has(own_args, "--purge");
    options.desktop_shortcut = !has(own_args, "--no-desktop-shortcut");
    options.editor = !has(own_args, "--no-editor");
    return options;
}

// NoSpace, found by comparing sizes, counts as a folder problem, while DiskFull falls to
// exit_failed. A kind newly added to SetupError also lands in exit_failed without a compile error,
// so give it its own branch here if callers must tell it apart.
std::uint8_t setup::silent::exit_code(const SetupError& error)
{
    return std::visit(
        [](const auto& kind) -> std::uint8_t {
            using Kind = std::decay_t<decltype(kind)>;
            // `kind` arrives as a const reference; without the decay above, none of these
            // comparisons would match.
            if constexpr (std::is_same_v<Kind, CorruptPayload>)
                return exit_payload;
            else if constexpr (std::is_same_v<Kind, NoSpace> || std::is_same_v<Kind, NotWritable>)
                return exit_folder;
            else if constexpr (std::is_same_v<Kind, TakeoverFailed> || std::is_same_v<Kind, TakeoverLeft>)
                return exit_takeover;
            else
                return exit_failed;
        },
        error);
}

namespace {

// The silent run; `carried` is needed for everything but an uninstall, which installs nothing.
using setup::silent::exit_folder;
using setup::silent::exit_nothing_installed;
using setup::silent::exit_payload;
using setup::silent::exit_running;
using setup::silent::SilentOptions;

std::uint8_t run_with(SystemOps& system, const Payloads* carried, const SilentOptions& options)
{
    auto drop = [](const Progress&) {};
    // The lock is held until this function returns. It is taken before the detection because
    // pending_takeover may itself clear the takeover marker.
    auto lock = run::RunLock::try_take(system);
    if (!lock) {
        spdlog::warn("setup.silent: another setup is at work; the silent mode does not wait for it");
        return exit_running;
    }
    auto detection = takeover::pending_takeover(system);
    std::optional<Installation> installation;
    if (auto* launcher = std::get_if<DetectedLauncher>(&detection))
        installation = launcher->installation;
    else if (auto* earlier = std::get_if<DetectedEarlier>(&detection))
        installation = earlier_installation(earlier->candidate);

    if (installation) {
        // The operation matters: an uninstall also looks for the editors, while an install looks
        // for the launcher alone and leaves a running editor to the engine, which answers
        // LeftRunning.
        auto running = running_programs(system, *installation,
                                        options.uninstall ? Operation::Uninstall : Operation::Install);
        if (!running.empty()) {
            spdlog::warn("setup.silent: still running; the silent mode does not close them running={}", joined(running));
            return exit_running;
        }
    }

    if (options.uninstall) {
        if (!installation)
            return exit_nothing_installed;
        // The silent purge goes no further than the settings; PurgeChoice::Everything cannot be
        // reached from the switches.
        return finish(run::uninstall(system, *installation,
                                     options.purge ? PurgeChoice::Settings : PurgeChoice::Keep, drop));
    }

    if (!carried) {
        spdlog::error("setup.silent: this setup carries no payload to install");
        return exit_payload;
    }
    const Payloads& payloads = *carried;
    if (auto* earlier = std::get_if<DetectedEarlier>(&detection)) {
        if (options.dir)
            spdlog::info("setup.silent: --dir is not read: the takeover keeps the old folder or goes to the default dir={}",
                         options.dir->string());
        return finish(takeover::take_over(system, payloads, earlier->candidate,
                                          {std::nullopt, options.editor,
                                           options.desktop_shortcut ? Shortcut::AsBefore : Shortcut::No},
                                          drop));
    }

    // An earlier brand's install has already returned above, so an installation present here is
    // the launcher's own.
    bool update = installation.has_value();
    // One install per user: a silent run with one present updates it where it is, so a folder asked for elsewhere is
    // not used, and the log says so.
    if (update && options.dir && !same_folder(install::resolve_folder(*options.dir).first, installation->folder))
        spdlog::info("setup.silent: --dir is not read: the launcher is installed in another folder and is updated "
                     "there dir={} folder={}",
                     options.dir->string(), installation->folder.string());
    // An older setup is not refused: with 2.0 installed and 1.9 carried, the run warns and goes on
    // to install 1.9.
    if (update && install::compare_versions(payloads.launcher.version, installation->version) == Relation::Older)
        spdlog::warn("setup.silent: the installed launcher is newer than this setup's; the silent run puts the older "
                     "one in its place installed={} carried={}",
                     installation->version, payloads.launcher.version);
    fs::path folder = update ? installation->folder
                             : (options.dir ? *options.dir : install::read_install_folder(system));
    // An update is checked too, as its folder also has to take the needed bytes.
    auto check = install::check_folder(system, folder.string(), install::needed_bytes(system, payloads));
    if (check.problem) {
        spdlog::warn("setup.silent: the folder cannot take the install problem={} folder={}", to_string(*check.problem),
                     folder.string());
        return exit_folder;
    }
    // An update passes the recorded folder unchanged, so the install stays exactly where its entry
    // says; a new install uses the path that check_folder worked out.
    auto outcome = run::install(system, payloads,
                                {update ? installation->folder : check.path, options.desktop_shortcut, update,
                                 options.editor},
                                drop);
    if (outcome && outcome->editor == EditorOutcome::LeftRunning)
        spdlog::warn("setup.silent: the editor runs, so it was not updated; the launcher updates it later");
    return finish(outcome);
}

} // namespace

std::uint8_t setup::silent::run_silent(SystemOps& system, const Payloads& payloads, const SilentOptions& options)
{
    return run_with(system, &payloads, options);
}

std::uint8_t setup::silent::run_silent_uninstall(SystemOps& system, SilentOptions options)
{
    // Setting this makes run_with return from its uninstall branch, before it reaches the
    // payloads, which are null here.
    options.uninstall = true;
    return run_with(system, nullptr, options);
}
