#pragma once
// The one answer of a worker thread to the GUI: the worker sends once, the frame loop takes it when it is there and
// never waits. Either side may go away first; an answer that nobody takes any more is dropped with the cell.
#include "base/mailbox.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace editor::imports {

template <typename T> class Answer {
public:
    // The first answer counts; a later one is dropped.
    void send(T value) { box_.send(std::move(value)); }
    // The answer once it came; none before (and after it was taken).
    std::optional<T> take()
    {
        std::vector<T> sent = box_.drain();
        if (sent.empty())
            return std::nullopt;
        return std::move(sent.front());
    }

private:
    base::Mailbox<T> box_;
};

template <typename T> using AnswerPtr = std::shared_ptr<Answer<T>>;

} // namespace editor::imports

namespace editor::imports {

// Messages a worker streams to the GUI: sent one by one, drained all at once by the frame loop.
template <typename T> using Inbox = base::Mailbox<T>;

} // namespace editor::imports
