#include "band_workers.h"

#include <algorithm>
#include <system_error>

namespace frustum {

namespace {

constexpr int kSpinsBeforeSleep = 200;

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
    for (int spin = 0; spin < kSpinsBeforeSleep && activeHelpers_.load() != 0; ++spin) {
        std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return activeHelpers_.load() == 0; });
    work_ = nullptr;
}

void BandWorkers::HelperLoop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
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
