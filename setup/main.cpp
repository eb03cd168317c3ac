// quarro_setup: installs, updates, repairs and uninstalls the launcher and the editor it carries.
#include "setup/entry.h"

#include "setup-core/linux_system.h"
#include "setup-core/run.h"
#include "setup-shell/logging.h"
#include "setup-shell/uninstall_copy.h"
#include "setup-shell/window.h"
#include "setup-ui/embedded.h"
#include "setup-ui/texts.h"

#include "platform/descriptor_limit.h"
#include "platform/shell/application.h"
#include "platform/shell/software_gl.h"

#include <pthread.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// The ports of the real program: the calls go straight on to setup-core and setup-shell, and only
// two things are kept between them, the automation flag and the mapped program image.
class ProgramPorts final : public setup::EntryPorts {
public:
    explicit ProgramPorts(bool automation) : automation_(automation) {}

    void init_logging(std::string_view file_name) override { setup::shell::init_logging(file_name); }
    std::optional<setup::carried::Blobs> carried() override
    {
        // /proc/self/exe leads to the running program whatever argv[0] or the working folder says.
        // A second call would replace image_, and with it the bytes that blobs from the first call
        // borrow, so the entry must be done with those before it asks again.
        image_ = setup::carried::MappedFile::open("/proc/self/exe");
        if (!image_)
            return std::nullopt;
        return setup::carried::read(image_->bytes());
    }
    std::unique_ptr<setup::SystemOps> system() override { return std::make_unique<setup::LinuxSystem>(); }
    bool webview_missing() override { return setup::shell::webview_runtime_missing(); }
    base::Result<void, setup::SetupError> nsis_window(setup::SystemOps& system, const setup::Payload& launcher,
                                                      bool update) override
    {
        return setup::run::start_nsis_window(system, launcher, update);
    }
    base::Result<void, std::string> run_window(const setup::shell::WindowStart& start) override
    {
        // run_entry knows nothing of automation and hands over a const start, so the flag is put
        // on a copy here, just before the window is built.
        auto driven = start;
        driven.automation = automation_;
        return setup::shell::run_window(driven);
    }
    base::Result<void, base::IoError> relaunch_from_temp() override { return setup::uninstall_copy::relaunch_from_temp(); }
    base::Result<std::int32_t, base::IoError> run_nsis_uninstaller(const std::vector<std::string>& args) override
    {
        return setup::uninstall_copy::run_nsis_uninstaller(args);
    }
    std::optional<fs::path> current_program() override
    {
        // With the error code passed in, an unreadable link does not throw but becomes "no known
        // program".
        std::error_code ec;
        auto self = fs::read_symlink("/proc/self/exe", ec);
        if (ec)
            return std::nullopt;
        return self;
    }
    void schedule_removal(const fs::path& program) override { setup::uninstall_copy::schedule_removal(program); }
    void print(std::string_view text) override
    {
        // A string_view need not end in a zero byte, so the length is passed along. The flush puts
        // the text out at once, even when stdout is a pipe and fully buffered.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }

private:
    bool automation_;
    // The payloads borrow from the program image for the whole run.
    std::unique_ptr<setup::carried::MappedFile> image_;
};

// The window's texts and page, checked once before anything else: a program whose compiled-in files are broken
// must not start an install.
void* build_context(void* failed)
{
    // What these two calls return is dropped; only a page without index.html sets the flag that
    // main reads.
    setup::texts::resources();
    setup::texts::language_rows();
    if (!base::find_embedded_file(setup::ui::page_assets(), "index.html"))
        *static_cast<bool*>(failed) = true;
    return nullptr;
}

} // namespace

// The two process-wide settings come first, then the check of the compiled-in files, and only then
// the arguments. A failed check ends with 101; otherwise the code is the one run_entry gives.
int main(int argc, char** argv)
{
    // Before any thread: the usual soft limit of 1,024 descriptors is far below what the system grants.
    if (auto raised = platform::raise_descriptor_limit(); !raised)
        spdlog::warn("setup.start: the descriptor limit stays as it was error={}", raised.error().to_string());
    // Before any thread as well, since it may change the environment the engine reads.
    platform::shell::draw_pages_in_memory_where_gl_is_software(platform::shell::gl_is_software());
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 8u << 20 is 8,388,608 bytes. Set here, the size does not depend on the stack limit the
    // program was started under.
    pthread_attr_setstacksize(&attributes, 8u << 20);
    pthread_t context;
    bool failed = false;
    if (pthread_create(&context, &attributes, build_context, &failed) != 0) {
        std::fputs("unable to create thread with 8MiB stack\n", stderr);
        std::abort();
    }
    // pthread_create has already used the attributes, so they may go while the thread still runs.
    // The join must come before failed is read: the thread writes to that local through a pointer.
    pthread_attr_destroy(&attributes);
    pthread_join(context, nullptr);
    if (failed) {
        std::fputs("the generated application context failed during creation\n", stderr);
        return setup::exit_context_failed;
    }

    std::vector<std::string> args(argv + 1, argv + argc);
    bool automation = false;
    // The switch counts only as the first argument and only where automation is available. It is
    // then erased, so {"--automation", "--silent"} reaches run_entry as {"--silent"}; otherwise it
    // stays in the list like any other argument.
    if (!args.empty() && args.front() == "--automation" && platform::shell::automation_available()) {
        automation = true;
        args.erase(args.begin());
    }
    ProgramPorts ports(automation);
    return setup::run_entry(args, ports);
}
