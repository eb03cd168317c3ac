#pragma once
// How a page's cancel reaches the running download: one signal shared by the registry (which sends) and the
// download's task (which watches). Cancelling it and closing it (the registry let go of the download) both reach the
// watcher, through `fired` for asynchronous waits and through a stop token for a blocking transfer.
#include <memory>
#include <mutex>
#include <stop_token>

namespace matches::download {

class CancelSignal {
public:
    // The page asked to cancel.
    void cancel();
    // The sender is gone: the registry no longer tracks this download.
    void close();
    // Cancelled or closed.
    bool fired() const;
    // Stopped once the signal fires; for blocking transfers.
    std::stop_token stop_token() const { return stop_.get_token(); }

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    bool closed_ = false;
    std::stop_source stop_;
};

} // namespace matches::download
