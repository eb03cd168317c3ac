/*
 * Drives the setup window from page commands to install runs and back. A command or a finished run
 * becomes a flow input for apply(), which moves the screen, posts the new view and, on the
 * Installing screen, has begin_operation() start the work on another thread. That thread calls
 * run_operation(), reports through report_progress() and ends by feeding Finished or Failed back
 * into apply(). Updates reach the page only once boot() has stored its channel. The mutexes are
 * not recursive, so they are released before apply() or view() is called, as both take some of
 * them again.
 */
#include "setup-shell/shell.h"

#include "setup-core/damage.h"
#include "setup-core/run.h"
#include "setup-ui/texts.h"

#include "base/json/writer.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace setup;
using namespace setup::shell;
namespace s = setup::screens;

// Log form of the installation, written as None or as Some(Installation { version: "1.4", folder:
// ..., main_binary: ... }).
std::string installation_text(const std::optional<Installation>& installation)
{
    if (!installation)
        return "None";
    return "Some(Installation { version: \"" + installation->version + "\", folder: \"" +
           installation->folder.string() + "\", main_binary: \"" + installation->main_binary + "\" })";
}

} // namespace

std::optional<setup::Installation> setup::shell::candidate_installation(const TakeoverCandidate& candidate)
{
    auto folder = takeover::old_folder(candidate);
    if (!folder)
        return std::nullopt;
    // The display version may carry white space around it, which is trimmed so that " 1.4 " is
    // kept as "1.4".
    return Installation{std::string(base::trim_white_space(candidate.entry.display_version)), *folder,
                        takeover::old_program_name(candidate)};
}

std::shared_ptr<Shell> setup::shell::Shell::create(ShellOptions options, std::shared_ptr<WindowPort> port)
{
    // The constructor is private, which rules out std::make_shared. The object has to be owned by
    // a shared_ptr from the start, because boot(), apply() and the runs call shared_from_this().
    return std::shared_ptr<Shell>(new Shell(std::move(options), std::move(port)));
}

// Detects what is installed and picks the first screen from it. No lock is taken, as no other
// thread can know the object yet, and no thread is started here, since shared_from_this() does not
// work until the constructor has returned.
setup::shell::Shell::Shell(ShellOptions options, std::shared_ptr<WindowPort> port)
    : options_(std::move(options)), port_(std::move(port)), texts_(texts::localizer(options_.lang)),
      screen_(Screen{s::Welcome{}}), cut_off_(options_.last_install_cut_off)
{
    auto detection = takeover::pending_takeover(*options_.system);
    if (auto* launcher = std::get_if<DetectedLauncher>(&detection)) {
        installed_ = launcher->installation;
    } else if (auto* earlier = std::get_if<DetectedEarlier>(&detection)) {
        // The candidate is kept even when it has no old folder. installed_ is then empty and the
        // window opens as if nothing were installed, but a later install still goes through the
        // takeover.
        takeover_ = earlier->candidate;
        installed_ = candidate_installation(earlier->candidate);
    }
    // Stays empty when nothing is installed. Without payloads there is no version to compare with,
    // so the installed one counts as the same.
    std::optional<Relation> relation;
    if (installed_) {
        relation = options_.payloads ? install::compare_versions(options_.payloads->launcher.version, installed_->version)
                                     : Relation::Same;
    }
    spdlog::info("setup.shell: installer window state lang={} installed={} relation={}", options_.lang,
                 installation_text(installed_),
                 relation ? "Some(" + std::string(to_string(*relation)) + ")" : std::string("None"));
    screen_ = flow::first_screen(options_.mode, options_.update, relation);
}

setup::shell::Shell::~Shell()
{
    join_threads();
}

void setup::shell::Shell::join_threads()
{
    // Until none is left: a thread being joined can start another.
    for (;;) {
        // The list is swapped out so that the joins happen without threads_mutex_. A run that
        // calls spawn() while it is being joined would otherwise wait for the lock held by the
        // thread waiting for it. What it adds is picked up by the next round.
        std::vector<std::thread> threads;
        {
            std::lock_guard guard(threads_mutex_);
            threads.swap(threads_);
        }
        if (threads.empty())
            return;
        for (auto& thread : threads) {
            // The last handle can go on one of the shell's own threads, which cannot wait for itself.
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach();
            else if (thread.joinable())
                thread.join();
        }
    }
}

void setup::shell::Shell::detach_threads()
{
    std::lock_guard guard(threads_mutex_);
    for (auto& thread : threads_)
        thread.detach();
    // The handles are dropped too, so a later join_threads() finds an empty list and returns at
    // once.
    threads_.clear();
}

void setup::shell::Shell::spawn(std::function<void()> body)
{
    // Ended threads stay in the list until join_threads() or detach_threads() takes them out.
    std::lock_guard guard(threads_mutex_);
    threads_.emplace_back(std::move(body));
}

std::uint64_t setup::shell::Shell::needed_bytes() const
{
    // Without payloads there is nothing to unpack, and the folder check is made against 0 bytes.
    return options_.payloads ? install::needed_bytes(*options_.system, *options_.payloads) : 0;
}

std::vector<fs::path> setup::shell::Shell::running(const Installation& installation, Operation operation)
{
    return running_programs(*options_.system, installation, operation);
}

setup::Screen setup::shell::Shell::screen() const
{
    // This getter and the two after it return copies, so the caller needs no lock. The state can
    // have moved on by the time the copy is read.
    std::lock_guard guard(screen_mutex_);
    return screen_;
}

std::optional<setup::Installation> setup::shell::Shell::installed() const
{
    std::lock_guard guard(installed_mutex_);
    return installed_;
}

std::optional<StartRequest> setup::shell::Shell::request() const
{
    std::lock_guard guard(request_mutex_);
    return request_;
}

fs::path setup::shell::Shell::default_folder()
{
    return install::read_install_folder(*options_.system);
}

// Posts one update to the page, or drops it when no page has booted yet; the boot reply carries
// the current view in that case. Failures are logged and not returned, so a run goes on even when
// the window takes no updates.
void setup::shell::Shell::send_update(const Update& update)
{
    // Held through the post, so updates from the run and from page commands go out one at a time
    // and the channel cannot be replaced halfway.
    std::lock_guard guard(channel_mutex_);
    if (!channel_)
        return;
    auto encoded = base::json::to_text(to_json(update), {.whole_doubles = base::json::WholeDoubles::bare});
    if (!encoded) {
        spdlog::warn("setup.shell: the window did not take an update error={}", encoded.error().message);
        return;
    }
    if (auto posted = port_->post(*channel_, *encoded); !posted)
        spdlog::warn("setup.shell: the window did not take an update error={}", posted.error());
}

base::Result<BootReply, std::string> setup::shell::Shell::boot(std::string channel)
{
    {
        // The channel is stored before the screen is read. A change between the two steps then
        // reaches the page as an update and in the reply; in the other order it would reach it in
        // neither.
        std::lock_guard guard(channel_mutex_);
        channel_ = std::move(channel);
    }
    Screen current = screen();
    const auto* run = std::get_if<s::Installing>(&current.value);
    // The exchange comes last, so the flag is set only when the window really opened on an update.
    // A page that loads again calls boot() again and finds the flag set, which keeps a second
    // update from starting.
    if (options_.update && run && run->operation == Operation::Update && !update_started_.exchange(true)) {
        if (auto installation = installed()) {
            fs::path program = installation->program();
            // The captured shared_ptr keeps the shell alive until the thread has ended. The wait
            // happens there because it can take as long as update_wait, and the reply must not be
            // held up by it.
            auto self = shared_from_this();
            spawn([self, program] {
                run::wait_until_closed(*self->options_.system, program, self->options_.update_wait);
                self->begin_operation(Operation::Update);
            });
        }
    }
    BootReply reply;
    reply.lang = options_.lang;
    reply.texts = texts::page_texts(*texts_);
    if (options_.payloads)
        reply.version = options_.payloads->launcher.version;
    if (auto installation = installed())
        reply.installed_version = installation->version;
    reply.default_folder = default_folder();
    reply.needed_bytes = needed_bytes();
    reply.view = view(current);
    return reply;
}

// Gathers the facts for the screen's texts, taking each lock for one copy and letting it go before
// the next. The caller must not hold installed_mutex_, left_mutex_ or launch_mutex_.
setup::shell::View setup::shell::Shell::view(const Screen& screen)
{
    texts::ViewFacts facts;
    facts.installed = installed();
    if (options_.payloads)
        facts.payload_version = options_.payloads->launcher.version;
    // Counted only for the screen that asks before an uninstall; other screens leave the fact at
    // its default.
    if (std::holds_alternative<s::ConfirmUninstall>(screen.value))
        facts.unsent_runs = options_.system->unsent_run_count();
    facts.editor_kept = editor_kept_.load();
    facts.last_install_cut_off = cut_off_.load();
    {
        std::lock_guard guard(left_mutex_);
        facts.folder_left = folder_left_;
    }
    facts.log_path = options_.log_path.string();
    // Looked at afresh for every view of these screens: a launcher damaged while the window is open is named once
    // a launch fails on it.
    bool offers_launch = std::holds_alternative<s::Manage>(screen.value) || std::holds_alternative<s::Done>(screen.value);
    if (offers_launch && facts.installed)
        facts.damage = damage::find(*facts.installed);
    if (offers_launch) {
        std::lock_guard guard(launch_mutex_);
        facts.launch_failed = launch_failed_;
    }
    return View{screen, texts::view_texts(screen, facts, *texts_)};
}

// Feeds one input to the flow and carries out what the new screen calls for. It is called from
// page commands, from the watch and from runs, and it can call itself through begin_operation(),
// for example when a program turns out to be running.
void setup::shell::Shell::apply(const FlowInput& input)
{
    Screen before;
    Screen after;
    {
        // Reading and replacing the screen under one lock makes simultaneous inputs take effect
        // one after the other. The lock ends before the effects below, which read the screen or
        // apply further inputs.
        std::lock_guard guard(screen_mutex_);
        before = screen_;
        screen_ = flow::next_screen(screen_, input);
        after = screen_;
    }
    // An input that leaves the screen equal to what it was sends no view and starts no run or
    // watch.
    if (after == before)
        return;
    spdlog::info("setup.shell: screen after={}", debug_text(after));
    // Sent before the operation begins, so the page has the Installing view before the first
    // progress update of that run.
    send_update(ViewUpdate{view(after)});
    // A failure shows a full mark in the error state, and other screens clear the mark. Installing
    // is left alone here because report_progress() sets it.
    if (std::holds_alternative<s::Failed>(after.value))
        port_->set_progress(TaskbarState::Error, 100);
    else if (!std::holds_alternative<s::Installing>(after.value))
        port_->set_progress(TaskbarState::None, 0);

    if (const auto* run = std::get_if<s::Installing>(&after.value)) {
        begin_operation(run->operation);
    } else if (std::holds_alternative<s::AppRunning>(after.value)) {
        if (auto installation = installed()) {
            auto self = shared_from_this();
            // Watches for the blocking programs to end, using its own copy of the installation.
            // The screen is read again each round, so the watch stops by itself once the user has
            // left the waiting screen. With the default interval it looks once a second.
            spawn([self, installation = *installation] {
                for (;;) {
                    Screen now = self->screen();
                    const auto* waiting = std::get_if<s::AppRunning>(&now.value);
                    if (!waiting)
                        return;
                    if (self->running(installation, waiting->then).empty()) {
                        self->apply(flow_input::ProgramsClosed{});
                        return;
                    }
                    std::this_thread::sleep_for(self->options_.watch_interval);
                }
            });
        }
    }
}

// Accepts a start from the page. Only an install has its folder checked; the other operations
// ignore the one in the request. A refused folder returns before the request is stored, so the
// last accepted request stays in place.
base::Result<void, std::string> setup::shell::Shell::start(const StartRequest& request)
{
    if (request.operation == Operation::Install) {
        fs::path folder = request.folder ? *request.folder : default_folder();
        auto check = install::check_folder(*options_.system, folder.string(), needed_bytes());
        if (check.problem)
            return base::unexpected(to_string(*check.problem));
    }
    {
        // Stored before apply(), because begin_operation() reads the request from here when the
        // screen turns to Installing.
        std::lock_guard guard(request_mutex_);
        request_ = request;
    }
    // A repair or an update of an install that an uninstall beside the window took away would run on nothing.
    if ((request.operation == Operation::Repair || request.operation == Operation::Update) && install_gone())
        return {};
    auto installation = refresh_installed(request.operation);
    FlowInput input = flow_input::Start{request.operation};
    // A running program turns the start into Blocked, which keeps the operation so that it can go
    // on later. begin_operation() looks again, since a program can be opened in between.
    if (installation && !running(*installation, request.operation).empty())
        input = flow_input::Blocked{request.operation};
    apply(input);
    return {};
}

// Looks at the computer again before a repair, update or uninstall, and returns what the operation
// should work on. An install keeps what is already known.
std::optional<setup::Installation> setup::shell::Shell::refresh_installed(Operation operation)
{
    // Held together with takeover_mutex_ so that the installation and the candidate change as a
    // pair for this method's callers. Keep this order of locking.
    std::lock_guard installed_guard(installed_mutex_);
    if (operation == Operation::Install)
        return installed_;
    auto detection = takeover::pending_takeover(*options_.system);
    std::optional<Installation> found;
    {
        std::lock_guard takeover_guard(takeover_mutex_);
        takeover_.reset();
        if (auto* launcher = std::get_if<DetectedLauncher>(&detection)) {
            found = launcher->installation;
        } else if (auto* earlier = std::get_if<DetectedEarlier>(&detection)) {
            takeover_ = earlier->candidate;
            found = candidate_installation(earlier->candidate);
        }
    }
    // Finding nothing clears the known installation only for an uninstall. With 1.4 known and
    // nothing detected, Uninstall returns nothing while Repair and Update still return 1.4.
    if (found || operation == Operation::Uninstall)
        installed_ = found;
    return installed_;
}

bool setup::shell::Shell::install_gone()
{
    // Asked as an uninstall because that is the operation for which a missing install is forgotten
    // instead of remembered.
    if (refresh_installed(Operation::Uninstall))
        return false;
    spdlog::info("setup.shell: the install is gone; the window starts afresh");
    apply(flow_input::InstallGone{});
    return true;
}

void setup::shell::Shell::recheck()
{
    Screen now = screen();
    // Limited to the screens that offer an existing install. On the others, a run in progress
    // among them, nothing is looked up and installed_ stays untouched.
    if (std::holds_alternative<s::Manage>(now.value) || std::holds_alternative<s::ConfirmUninstall>(now.value))
        (void)install_gone();
}

// Checks that the operation can run and then starts it on a thread. The checks run on the caller's
// thread and may end in another apply() without starting anything.
void setup::shell::Shell::begin_operation(Operation operation)
{
    auto installation = refresh_installed(operation);
    if (operation == Operation::Uninstall && !installation) {
        spdlog::info("setup.shell: nothing left to uninstall");
        {
            // Cleared so that the closing view does not report a folder left by an earlier
            // uninstall. Nothing to remove counts as finished, not as a failure.
            std::lock_guard guard(left_mutex_);
            folder_left_.reset();
        }
        apply(flow_input::Finished{});
        return;
    }
    if (installation && !running(*installation, operation).empty()) {
        apply(flow_input::Blocked{operation});
        return;
    }
    // Copied before the thread starts, so a later start() cannot change the options of this run.
    auto request = this->request();
    auto self = shared_from_this();
    spawn([self, operation, installation, request] {
        // A silent run into the same install must not interleave with this one.
        auto lock = run::RunLock::take(*self->options_.system);
        auto result = self->run_operation(operation, installation, request);
        if (!result) {
            spdlog::warn("setup.shell: operation failed error={} operation={}", to_string(result.error()),
                         to_string(operation));
            self->apply(flow_input::Failed{result.error()});
            return;
        }
        {
            std::lock_guard guard(self->installed_mutex_);
            // The result is itself optional: the new installation after an install, repair or
            // update, and empty after an uninstall, which clears installed_.
            self->installed_ = *result;
        }
        // This and the launch failure are reset before Finished is applied, because apply() builds
        // the next view from them. A failed run returns earlier and leaves both as they were.
        self->cut_off_ = false;
        {
            std::lock_guard guard(self->launch_mutex_);
            self->launch_failed_.reset();
        }
        self->apply(flow_input::Finished{});
        // The launcher handed over to this window and ended: the new version starts as it was started.
        if (operation == Operation::Update && self->options_.update && self->options_.restart) {
            spdlog::info("setup.shell: the update is installed; the launcher starts again args={}",
                         self->options_.launcher_args.size());
            // Has to follow Finished: quit() does nothing while the screen is still Installing,
            // and the window would stay open.
            self->launch_with(self->options_.launcher_args);
        }
    });
}

// Does the work on the run's thread and changes no screen. An uninstall is handled first, then a
// takeover when there is a candidate, then an ordinary install, repair or update. Without a
// request, as when the window was opened for an update, user data is kept, and an install would
// get the shortcut and the editor.
base::Result<std::optional<setup::Installation>, setup::SetupError> setup::shell::Shell::run_operation(
    Operation operation, const std::optional<Installation>& installation, const std::optional<StartRequest>& request)
{
    auto self = shared_from_this();
    ProgressSink sink = [self](const Progress& progress) { self->report_progress(progress); };
    auto& system = *options_.system;
    if (operation == Operation::Uninstall) {
        if (!installation)
            return std::optional<Installation>();
        auto purge = request && request->purge ? PurgeChoice::Everything : PurgeChoice::Keep;
        auto removed = run::uninstall(system, *installation, purge, sink);
        if (!removed)
            return base::unexpected(removed.error());
        {
            std::lock_guard guard(left_mutex_);
            folder_left_ = removed->folder_left;
        }
        return std::optional<Installation>();
    }
    // An uninstall needs no payloads and has returned by now; the other operations cannot go on
    // without them.
    if (!options_.payloads)
        return base::unexpected(SetupError(Io{}));
    const auto& payloads = *options_.payloads;

    std::optional<TakeoverCandidate> candidate;
    {
        std::lock_guard guard(takeover_mutex_);
        // Copied so that the long takeover runs without the lock, which refresh_installed() also
        // needs.
        candidate = takeover_;
    }
    bool desktop = request ? request->desktop_shortcut : true;
    if (candidate) {
        TakeoverOptions takeover_options;
        takeover_options.folder = request ? request->folder : std::nullopt;
        // Only a first install asks; an update or a repair keeps what the earlier install had.
        if (operation == Operation::Install)
            takeover_options.desktop_shortcut = desktop ? Shortcut::Yes : Shortcut::No;
        else
            takeover_options.desktop_shortcut = Shortcut::AsBefore;
        takeover_options.editor = operation == Operation::Install ? (request ? request->editor : true) : false;
        auto outcome = takeover::take_over(system, payloads, *candidate, takeover_options, sink);
        if (!outcome)
            return base::unexpected(outcome.error());
        {
            std::lock_guard guard(takeover_mutex_);
            // Dropped only after success. A failed takeover keeps its candidate, so a retry goes
            // through the takeover again.
            takeover_.reset();
        }
        return std::optional<Installation>(outcome->installation);
    }
    InstallOptions install_options;
    if (operation == Operation::Install) {
        install_options.folder = request && request->folder ? *request->folder : install::read_install_folder(system);
        install_options.desktop_shortcut = desktop;
        install_options.editor = request ? request->editor : true;
        install_options.update = false;
    } else {
        if (!installation)
            return base::unexpected(SetupError(Io{}));
        // A repair or an update stays in the folder where the install is, whatever the request
        // names.
        install_options.folder = installation->folder;
        auto shortcut = system.desktop_shortcut_path(names::product_name);
        std::error_code ec;
        // The shortcut found now decides: one that the user deleted is not put back. The
        // error_code form does not throw, and a lookup that fails counts as no shortcut.
        install_options.desktop_shortcut = shortcut && fs::exists(*shortcut, ec);
        install_options.update = true;
        install_options.editor = false;
    }
    auto outcome = run::install(system, payloads, install_options, sink);
    if (!outcome)
        return base::unexpected(outcome.error());
    editor_kept_ = outcome->editor == EditorOutcome::LeftRunning;
    return std::optional<Installation>(outcome->installation);
}

// Closes the programs the waiting screen is held up by. It changes no screen itself; the watch
// started in apply() sees that they are gone. On any other screen it succeeds without closing
// anything.
base::Result<void, std::string> setup::shell::Shell::close_running_app()
{
    auto installation = installed();
    Screen current = screen();
    const auto* waiting = std::get_if<s::AppRunning>(&current.value);
    if (!waiting || !installation)
        return {};
    for (const auto& program : running(*installation, waiting->then)) {
        // The first failure ends the loop. If the second of three does not close, the first is
        // already closed and the third has not been asked.
        if (auto closed = options_.system->close_program(program); !closed)
            return base::unexpected(std::string("the program did not close"));
    }
    return {};
}

void setup::shell::Shell::launch()
{
    launch_with({});
}

void setup::shell::Shell::launch_with(const std::vector<std::string>& args)
{
    // Empty means no failure. A damaged program is recorded as an empty string, so the test below
    // asks whether there is a value, not whether it has text. With nothing installed it stays
    // empty and the window ends.
    std::optional<std::string> failed;
    {
        std::lock_guard guard(installed_mutex_);
        if (installed_) {
            const fs::path program = installed_->program();
            // A program cut short starts and dies at once: the window would end on a launch that started nothing.
            if (!damage::program_whole(program)) {
                spdlog::warn("setup.shell: could not start the launcher error=the program is damaged program={}",
                             program.string());
                failed = std::string();
            } else if (auto started = options_.system->launch_program(program, args); !started) {
                spdlog::warn("setup.shell: could not start the launcher error={}", started.error().to_string());
                failed = started.error().to_string();
            } else {
                spdlog::info("setup.shell: the launcher started program={}", program.string());
            }
        }
    }
    // Reached after installed_mutex_ is released, because view() takes that lock through
    // installed().
    if (failed) {
        {
            std::lock_guard guard(launch_mutex_);
            launch_failed_ = std::move(failed);
        }
        // The screen stays; its view says why, with the way to mend it.
        send_update(ViewUpdate{view(screen())});
        return;
    }
    quit();
}

void setup::shell::Shell::quit()
{
    {
        // A run in progress keeps the window open, so closing it cannot cut an installation short.
        std::lock_guard guard(screen_mutex_);
        if (std::holds_alternative<s::Installing>(screen_.value))
            return;
    }
    // Arranged before the port's quit, which ends the application.
    port_->schedule_folder_removal(options_.copy_folder ? *options_.copy_folder
                                                        : options_.system->temp_folder() / "tolvo-setup-webview");
    port_->quit(0);
}

// The page passes a key, not an address, so only pages that page_url() knows for it are opened. An
// unknown key is logged and ignored.
void setup::shell::Shell::open_url(std::string_view key)
{
    auto url = texts::page_url(options_.site_address, options_.lang, key);
    if (!url) {
        spdlog::warn("setup.shell: unknown page key key={}", key);
        return;
    }
    if (auto opened = port_->open_url(*url); !opened)
        spdlog::warn("setup.shell: could not open the browser error={}", opened.error());
}

// Returns nothing when the log opened, otherwise the text the page shows in its place.
std::optional<std::string> setup::shell::Shell::open_log()
{
    auto opened = port_->open_file(options_.log_path);
    if (opened)
        return std::nullopt;
    spdlog::warn("setup.shell: could not open the log error={}", opened.error());
    // A computer with no program for text files would otherwise answer the button with nothing at all.
    return texts::log_not_opened_text(options_.log_path.string(), *texts_);
}

setup::shell::FolderReply setup::shell::Shell::check_folder(const std::string& path)
{
    auto check = install::check_folder(*options_.system, path, needed_bytes());
    // Made before the check is moved into the reply, since the texts are built from it. start()
    // makes the same check again when the install is accepted, as the folder or the free space can
    // change after this answer.
    auto texts = texts::check_texts(check, needed_bytes(), *texts_);
    return FolderReply{std::move(check), std::move(texts)};
}

// Called on the run's thread for each progress step; it updates the page and the taskbar mark.
void setup::shell::Shell::report_progress(const Progress& progress)
{
    auto [phase, eta] = texts::progress_texts(progress, *texts_);
    send_update(ProgressUpdate{progress.target, std::move(phase), std::move(eta)});
    double percent = std::round(progress.target * 100.0);
    // A target of 0.426 becomes 43 and one of -0.2 becomes 0. NaN needs its own test because it is
    // not less than 0, and converting it to int is undefined.
    port_->set_progress(TaskbarState::Normal, std::isnan(percent) || percent < 0 ? 0 : static_cast<int>(percent));
}
