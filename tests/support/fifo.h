// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace velmora {

// A FIFO at `path` for the life of the object. A helper thread keeps trying to open it for
// writing, which succeeds only while a reader holds it open, and closes it again at once: a
// reader stuck in opening the FIFO, or in reading it, then sees its end. Code that waits on a
// FIFO so fails its test within a few seconds instead of hanging it.
class Fifo {
public:
    explicit Fifo(std::string path) : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (made_) {
            rescuer_ = std::thread([this] { freeStuckReaders(); });
        }
    }
    ~Fifo() {
        done_ = true;
        if (rescuer_.joinable()) {
            rescuer_.join();
        }
        ::unlink(path_.c_str());
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    [[nodiscard]] bool made() const { return made_; }

private:
    void freeStuckReaders() {
        using namespace std::chrono_literals;
        // Long enough that a reader that does not wait is long gone before the first try.
        std::this_thread::sleep_for(500ms);
        while (!done_) {
            const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
            }
            std::this_thread::sleep_for(50ms);
        }
    }

    std::string path_;
    bool made_ = false;
    std::atomic<bool> done_ = false;
    std::thread rescuer_;
};

} // namespace velmora
