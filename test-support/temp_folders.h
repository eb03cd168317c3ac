#pragma once
// A fresh folder for one test, removed with everything in it afterwards: the one kind every test program's folders
// are made by, whatever their library.
//
// A death test's child runs the test program anew from the test's start and ends by _Exit, past every destructor:
// its folders stand in a folder its parent made for them and named in the environment, which goes when the parent
// ends. A process stopped by a signal leaves its folders, unless it asked for remove_on_termination() (the benches,
// whose worlds are hundreds of megabytes and which are often stopped by hand).
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

namespace temp_detail {

// Names the folder in which the test programs a process starts (a death test's children) make their folders.
inline constexpr const char* root_variable = "MARROWFIN_TEST_FOLDERS";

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
        std::string pattern = (std::filesystem::temp_directory_path() / "test-folders-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = std::filesystem::canonical(pattern);
        owner_ = ::getpid();
        // Once, when the process makes its first folder, which a test does before it starts threads of its own.
        ::setenv(root_variable, path_.c_str(), 1);
    }
    // Whether the folders are another process's, whose children's folders stand here.
    bool inherited() const { return owner_ == 0; }
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;
    // A forked child that ends by exit() runs this too: only the process that made the folder removes it. A
    // folder of the process whose test ended by exit() goes here as well.
    ~Root();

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

// What goes when a signal ends the process: the live temporary folders and those given to remove_on_termination.
struct Doomed {
    std::mutex lock;
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> own;
    int pipe_in = -1;
    int pipe_out = -1;
    pid_t armed = 0; // a forked child inherits the handler, but its signals are its own
};

inline Doomed& doomed()
{
    static Doomed* made = new Doomed; // never destroyed: the watcher may still read it while statics go
    return *made;
}

inline Root::~Root()
{
    remove();
    if (owner_ == 0 || ::getpid() != owner_)
        return;
    auto& left = doomed();
    std::lock_guard held(left.lock);
    for (const auto& folder : left.folders) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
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
            for (const auto* list : {&doomed.folders, &doomed.own}) {
                for (const auto& folder : *list) {
                    std::error_code ec;
                    std::filesystem::remove_all(folder, ec);
                }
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
    doomed.own.push_back(folder);
}

class TempFolder {
public:
    // The folder is named "test-", `tag` and six characters of its own, so that one a stopped run left is known
    // for a test's, and whose (the run of the tests looks for them); a death test's child's stands in its parent's
    // folder, named by `tag` alone.
    explicit TempFolder(const std::string& tag = "folder")
    {
        // The process's own folders stand in the temporary folder itself: the window tests' pages show their paths.
        const auto& root = temp_detail::root();
        std::string pattern = (root.inherited() ? root.path() / (tag + "-XXXXXX")
                                                : std::filesystem::temp_directory_path() / ("test-" + tag + "-XXXXXX"))
                                  .string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        // Canonical, so that paths a child reports (its working folder) compare equal.
        path_ = std::filesystem::canonical(pattern);
        auto& doomed = temp_detail::doomed();
        std::lock_guard held(doomed.lock);
        doomed.folders.push_back(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        if (::getpid() != maker_)
            return;
        {
            auto& doomed = temp_detail::doomed();
            std::lock_guard held(doomed.lock);
            std::erase(doomed.folders, path_);
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    pid_t maker_ = ::getpid();
};

// Runs this test program again, with only the tests `filter` names, on `tmp` as its temporary folder and as a run of
// its own (not a death test's child); answers whether it passed and the names it left in `tmp`.
struct RunAgain {
    bool passed = false;
    std::vector<std::string> left;
};
inline RunAgain run_again_in(const std::filesystem::path& tmp, const std::string& filter)
{
    std::vector<std::string> env;
    for (char** at = environ; *at != nullptr; ++at) {
        const std::string_view line = *at;
        if (!line.starts_with("TMPDIR=") && !line.starts_with(std::string(temp_detail::root_variable) + "="))
            env.emplace_back(line);
    }
    env.push_back("TMPDIR=" + tmp.string());
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {program, "--gtest_filter=" + filter};
    std::vector<char*> argv, envp;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto& line : env)
        envp.push_back(line.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    RunAgain run;
    run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp))
        run.left.push_back(entry.path().filename().string());
    return run;
}

} // namespace test_support
