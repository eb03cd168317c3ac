#pragma once
// A file chooser for tests: it answers as the scripted chooser does (the prepared answers in order, then a cancel)
// and keeps every request it was asked, so that a test can check the title, kind and start folder a caller asked for.
#include "platform/shell/file_chooser.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::shell::testing {

class RecordingFileChooser final : public FileChooser {
public:
    void prepare(ChooseAnswer answer) { scripted_.prepare(std::move(answer)); }

    void choose(ChooseRequest request, std::function<void(ChooseAnswer)> done) override
    {
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        scripted_.choose(std::move(request), std::move(done));
    }

    std::vector<ChooseRequest> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    ScriptedFileChooser scripted_;
    mutable std::mutex mutex_;
    std::vector<ChooseRequest> requests_;
};

} // namespace platform::shell::testing
