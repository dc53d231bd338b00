// Helper threads, made once for the life of a renderer, that share out
// numbered pieces of work (bands of frame rows) with the calling thread.
// The caller takes pieces too, so a helper that is slow to wake delays
// nothing: the caller just does more of them. Each piece must touch memory
// no other piece touches; which thread does a piece then changes nothing
// in the result.
#ifndef FRUSTUM_BAND_WORKERS_H
#define FRUSTUM_BAND_WORKERS_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace frustum {

class BandWorkers {
public:
    using Work = std::function<void(int piece)>;

    // Starts up to helperCount helpers (fewer if the system refuses more).
    explicit BandWorkers(int helperCount);
    ~BandWorkers();  // stops and joins the helpers
    BandWorkers(const BandWorkers &) = delete;
    BandWorkers &operator=(const BandWorkers &) = delete;

    // The helpers worth having here: one per further processor, up to 3.
    static int HelpersForThisMachine();
    int HelperCount() const { return static_cast<int>(helpers_.size()); }

    // Calls work(piece) once for every piece in 0..count - 1, on this
    // thread and the helpers, and returns when all are done. Called from
    // one thread at a time.
    void Run(int count, const Work &work);

private:
    void HelperLoop();
    // Takes pieces until none are left.
    void DoPieces(const Work &work, int count);

    std::mutex mutex_;
    std::condition_variable wake_;  // a new job, or stopping
    std::condition_variable idle_;  // the last helper left the job
    std::vector<std::thread> helpers_;
    // The job being run, under mutex_; work_ is null between jobs, so a
    // helper that wakes late finds nothing to join.
    const Work *work_ = nullptr;
    int count_ = 0;
    // Counts jobs; set under mutex_, watched without it by helpers that
    // look out for the next job before they sleep.
    std::atomic<uint64_t> generation_{0};
    bool stopping_ = false;
    std::atomic<int> nextPiece_{0};
    // Helpers inside the job: they join under mutex_, and the caller may
    // watch the count without it while it waits for them to leave.
    std::atomic<int> activeHelpers_{0};
};

}  // namespace frustum

#endif
