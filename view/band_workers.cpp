#include "band_workers.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace frustum {

namespace {

// Waits that usually end within a piece's time are watched this long
// before the thread sleeps: waking a sleeping thread costs more. Helpers
// also watch this long for the next job, which the steps of one draw
// hand out in quick succession.
constexpr std::chrono::microseconds kWatchBeforeSleep{100};

// Yields until ready() or the watch time is over; returns ready().
template <class Ready>
bool WatchBriefly(Ready ready) {
    const auto start = std::chrono::steady_clock::now();
    while (!ready()) {
        if (std::chrono::steady_clock::now() - start > kWatchBeforeSleep) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

BandWorkers::BandWorkers(int helperCount) {
    for (int i = 0; i < helperCount; ++i) {
        try {
            helpers_.emplace_back([this] { HelperLoop(); });
        } catch (const std::system_error &) {
            break;  // no more threads to be had: work with those there are
        }
    }
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &helper : helpers_)
        helper.join();
}

int BandWorkers::HelpersForThisMachine() {
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors - 1, 0, 3);
}

void BandWorkers::DoPieces(const Work &work, int count) {
    for (int piece = nextPiece_.fetch_add(1); piece < count; piece = nextPiece_.fetch_add(1)) {
        work(piece);
    }
}

void BandWorkers::Run(int count, const Work &work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        count_ = count;
        nextPiece_.store(0);
        ++generation_;
    }
    wake_.notify_all();
    DoPieces(work, count);
    // Every piece is taken; helpers still inside finish theirs, which
    // takes about one piece's time: watch for that briefly before
    // sleeping. Their writes are visible here through the mutex they
    // leave by.
    WatchBriefly([this] { return activeHelpers_.load() == 0; });
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return activeHelpers_.load() == 0; });
    work_ = nullptr;
}

void BandWorkers::HelperLoop() {
    uint64_t seen = 0;
    for (;;) {
        WatchBriefly([&] { return generation_.load() != seen; });
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || generation_.load() != seen; });
        if (stopping_) return;
        seen = generation_.load();
        if (work_ == nullptr) continue;  // that job is over already
        const Work &work = *work_;
        const int count = count_;
        ++activeHelpers_;
        lock.unlock();
        DoPieces(work, count);
        lock.lock();
        if (--activeHelpers_ == 0) idle_.notify_all();
    }
}

}  // namespace frustum
