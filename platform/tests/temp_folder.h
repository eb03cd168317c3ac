#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
//
// A process's folders stand in one folder of its own in the temporary folder, which goes when the process ends. A
// death test's child runs the test program anew from the test's start and ends by _Exit, past every destructor:
// it finds its parent's folder in the environment and makes its folders there, so that they go with the parent's.
// A process stopped by a signal leaves its folder, unless it asked for remove_on_termination() (the benches, whose
// worlds are hundreds of megabytes and which are often stopped by hand).
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform::testing {

namespace temp_detail {

// Names the folder a process's temporary folders stand in, for the test programs it starts.
inline constexpr const char* root_variable = "PLATFORM_TEST_ROOT";

class Root {
public:
    Root()
    {
        if (const char* inherited = std::getenv(root_variable); inherited != nullptr && *inherited == '/') {
            std::error_code ec;
            if (std::filesystem::is_directory(inherited, ec)) {
                path_ = inherited;
                return;
            }
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = std::filesystem::canonical(pattern);
        owner_ = ::getpid();
        // Once, when the process makes its first folder, which a test does before it starts threads of its own.
        ::setenv(root_variable, path_.c_str(), 1);
    }
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;
    // A forked child that ends by exit() runs this too: only the process that made the folder removes it.
    ~Root() { remove(); }

    const std::filesystem::path& path() const { return path_; }
    void remove() const
    {
        if (owner_ != 0 && ::getpid() == owner_) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }

private:
    std::filesystem::path path_;
    pid_t owner_ = 0; // 0: the folder is another process's
};

inline Root& root()
{
    static Root made;
    return made;
}

// What goes besides the folders when a signal ends the process.
struct Doomed {
    std::mutex lock;
    std::vector<std::filesystem::path> folders;
    int pipe_in = -1;
    int pipe_out = -1;
    pid_t armed = 0; // a forked child inherits the handler, but its signals are its own
};

inline Doomed& doomed()
{
    static Doomed* made = new Doomed; // never destroyed: the watcher may still read it while statics go
    return *made;
}

inline void on_signal(int signal)
{
    const int saved = errno;
    if (::getpid() != doomed().armed) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
    const char number = static_cast<char>(signal);
    (void)!::write(doomed().pipe_out, &number, 1);
    errno = saved;
}

} // namespace temp_detail

// Removes the process's temporary folders, and the folders given to remove_on_termination(folder), when SIGINT,
// SIGTERM or SIGHUP ends it; the process then ends by that signal as it would have. The handler only hands the
// signal to a thread of its own, which does the removing. Once armed, a process's signals of these three are this
// watcher's: arm it in a program's main (a bench's), never in a test that sends itself one.
inline void remove_on_termination()
{
    auto& doomed = temp_detail::doomed();
    {
        std::lock_guard held(doomed.lock);
        if (doomed.pipe_out >= 0)
            return;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe for the termination watcher");
        doomed.pipe_in = ends[0];
        doomed.pipe_out = ends[1];
        doomed.armed = ::getpid();
    }
    (void)temp_detail::root();
    std::thread([&doomed] {
        char number = 0;
        while (::read(doomed.pipe_in, &number, 1) < 0 && errno == EINTR) {
        }
        temp_detail::root().remove();
        {
            std::lock_guard held(doomed.lock);
            for (const auto& folder : doomed.folders) {
                std::error_code ec;
                std::filesystem::remove_all(folder, ec);
            }
        }
        std::signal(number, SIG_DFL);
        ::raise(number);
    }).detach();
    struct sigaction action {};
    action.sa_handler = &temp_detail::on_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// A folder of the caller's own (a bench's scratch folder) that goes too when a signal ends the process.
inline void remove_on_termination(const std::filesystem::path& folder)
{
    remove_on_termination();
    auto& doomed = temp_detail::doomed();
    std::lock_guard held(doomed.lock);
    doomed.folders.push_back(folder);
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (temp_detail::root().path() / "XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        // Canonical, so that paths a child reports (its working folder) compare equal.
        path_ = std::filesystem::canonical(pattern);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        if (::getpid() != maker_)
            return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    pid_t maker_ = ::getpid();
};

} // namespace platform::testing
