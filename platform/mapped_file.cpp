#include "platform/mapped_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A mapping the fault handler guards: its range, and whether a fault in it was met. A slot is free while `begin`
// is 0; the handler reads only atomics, which are lock-free.
struct Guarded {
    std::atomic<std::uintptr_t> begin {0};
    std::atomic<std::uintptr_t> end {0};
    std::atomic<bool> changed {false};
    std::atomic<bool> taken {false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

Guarded guarded[platform::MappedFile::most_guarded];
std::atomic<std::uintptr_t> page_mask {0};

// The handler that was there before ours, for every SIGBUS that is not a guarded page's: written under
// `install_lock` before ours is installed, read by the handler only after.
struct sigaction previous {};
std::mutex install_lock;

// What the signal would have done without us. SIG_DFL and SIG_IGN name no function, whatever the flags say: the
// handler's field is the same field under both its names.
void pass_on(int signal, siginfo_t* info, void* context)
{
    const bool sent = info == nullptr || info->si_code <= 0;
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        if ((previous.sa_flags & SA_SIGINFO) != 0)
            previous.sa_sigaction(signal, info, context);
        else
            previous.sa_handler(signal);
        return;
    }
    // A SIGBUS sent by kill that was ignored stays ignored. An ignored SIGBUS of a fault would come again without
    // end: it ends the process, as the system does with a fault nobody handles.
    if (sent && previous.sa_handler == SIG_IGN)
        return;
    // The default action ends the process. A fault comes again as the handler returns, and then meets it; a signal
    // sent by kill is sent again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    if (sent)
        ::raise(signal);
}

// Only async-signal-safe work: the fault may come anywhere in the reader.
void on_bus(int signal, siginfo_t* info, void* context)
{
    const int saved_errno = errno;
    // Only a fault has an address to look at; si_code of a signal sent by kill or raise is 0 or less.
    if (info != nullptr && info->si_code > 0) {
        const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
        for (auto& slot : guarded) {
            const auto begin = slot.begin.load(std::memory_order_acquire);
            if (begin == 0 || at < begin || at >= slot.end.load(std::memory_order_relaxed))
                continue;
            // Zeros from the missing page to the mapping's end, where the file's pages were: each later page of a
            // file cut short would fault as well.
            const auto page = at & page_mask.load(std::memory_order_relaxed);
            void* zeros = ::mmap(reinterpret_cast<void*>(page), slot.end.load(std::memory_order_relaxed) - page,
                                 PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros == MAP_FAILED)
                break;
            slot.changed.store(true, std::memory_order_relaxed);
            errno = saved_errno;
            return;
        }
    }
    errno = saved_errno;
    pass_on(signal, info, context);
}

// Ours, installed with the first mapping and again whenever somebody's handler replaced it since: a crash watcher
// armed later would otherwise see a file cut short as a crash.
void install_guard()
{
    std::lock_guard lock(install_lock);
    struct sigaction current {};
    if (::sigaction(SIGBUS, nullptr, &current) != 0)
        return;
    if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == on_bus)
        return;
    previous = current;
    struct sigaction ours {};
    ours.sa_sigaction = on_bus;
    // A thread with a stack of its own for signals runs it there, as a crash watcher's would.
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    ::sigaction(SIGBUS, &ours, nullptr);
}

std::size_t take_slot()
{
    for (std::size_t i = 0; i < platform::MappedFile::most_guarded; ++i) {
        bool expected = false;
        if (guarded[i].taken.compare_exchange_strong(expected, true))
            return i;
    }
    return platform::MappedFile::most_guarded;
}

template <typename N> N round_up(N size, N unit) { return (size + unit - 1) / unit * unit; }

} // namespace

std::unique_ptr<platform::MappedFile> platform::MappedFile::map(int fd, std::size_t size, std::size_t slack)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (size == 0 || size > std::numeric_limits<std::size_t>::max() / 4 || slack > page)
        return nullptr;
    // A fault on a thread that blocks SIGBUS ends the process whatever handler is installed: such a thread reads
    // the file some other way.
    sigset_t blocked;
    if (::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGBUS) == 1)
        return nullptr;
    const std::size_t slot = take_slot();
    if (slot == most_guarded)
        return nullptr;
    page_mask.store(~static_cast<std::uintptr_t>(page - 1), std::memory_order_relaxed);
    install_guard();
    const auto give_up = [&] {
        guarded[slot].taken.store(false, std::memory_order_release);
        return nullptr;
    };

    // Room for the file and the zeros after it, begun on a step's boundary: made a step wider, then cut to it. The
    // file is mapped over its front; the bytes of its last page past its end read as zeros, and any page after that
    // is of the room's own zeros.
    const std::size_t file_pages = round_up(size, page);
    const std::size_t mapped = round_up(size + slack, page);
    void* wide = ::mmap(nullptr, mapped + step, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (wide == MAP_FAILED)
        return give_up();
    const auto wide_at = reinterpret_cast<std::uintptr_t>(wide);
    const auto at = round_up<std::uintptr_t>(wide_at, step);
    if (at > wide_at)
        ::munmap(wide, at - wide_at);
    if (wide_at + step > at)
        ::munmap(reinterpret_cast<void*>(at + mapped), wide_at + step - at);
    auto* area = reinterpret_cast<void*>(at);
    if (::mmap(area, file_pages, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
        ::munmap(area, mapped);
        return give_up();
    }
    // Fails where the system has no huge pages for files: the file's pages then come a few at a time, as usual.
    ::madvise(area, file_pages, MADV_HUGEPAGE);
    auto& guard = guarded[slot];
    guard.changed.store(false, std::memory_order_relaxed);
    guard.end.store(at + mapped, std::memory_order_relaxed);
    guard.begin.store(at, std::memory_order_release);
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<std::uint8_t*>(area), size, mapped, slot));
}

platform::MappedFile::~MappedFile()
{
    guarded[slot_].begin.store(0, std::memory_order_release);
    ::munmap(data_, room_);
    guarded[slot_].taken.store(false, std::memory_order_release);
}

bool platform::MappedFile::changed() const { return guarded[slot_].changed.load(std::memory_order_relaxed); }

void platform::MappedFile::passed(std::size_t offset)
{
    const std::size_t until = std::min(offset, size_) / step * step;
    if (until <= dropped_) {
        dropped_ = until;
        return;
    }
    // Pages touched again come back from the file, and a page of zeros the guard put there stays zeros.
    ::madvise(data_ + dropped_, until - dropped_, MADV_DONTNEED);
    dropped_ = until;
}
