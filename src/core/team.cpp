// team.cpp - the engine's team of sleeping threads (contract in team.hpp).
#include "core/team.hpp"

#include <omp.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace klova {

namespace {

// Rows lo..hi of block t of `threads` blocks over first..last: n/threads
// rows each, the first n % threads blocks one more.
void block_of(int first, int last, int threads, int t, int& lo, int& hi) {
  const int n = last - first + 1;
  const int q = n / threads;
  const int r = n % threads;
  lo = first + t * q + (t < r ? t : r);
  hi = lo + q + (t < r ? 1 : 0) - 1;
}

thread_local bool tl_in_loop = false;

using Clock = std::chrono::steady_clock;

// The least work worth a thread of its own: waking a sleeping thread costs
// processor time of the order of ten microseconds, so a loop is split only
// into blocks that take twenty times that.
constexpr Clock::duration kMinBlock = std::chrono::microseconds(200);

// How long a thread keeps looking for its next block, or the caller for the
// end of the loop, before it sleeps: a tenth of the time its own block took,
// and never more than 50 microseconds. Loops of small rows that follow each
// other closely (the report sections of one pile after another) are caught
// while the thread is still awake, which saves the latency of waking it; the
// processor time spent looking stays within a tenth of the work, and a team
// that has nothing to do sleeps.
Clock::duration look_time(Clock::duration block) {
  const Clock::duration cap = std::chrono::microseconds(50);
  const Clock::duration t = block / 10;
  return t < cap ? t : cap;
}

// Tries `ready` until it holds or `look` has passed; true when it held.
template <class F>
bool look_for(Clock::duration look, F&& ready) {
  const auto until = Clock::now() + look;
  for (;;) {
    for (int k = 0; k < 32; ++k) {
      if (ready()) return true;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (Clock::now() >= until) return false;
  }
}

class Team {
 public:
  ~Team() {
    // The end of the process: wake every thread to leave, then wait for it.
    stop_.store(true, std::memory_order_release);
    for (auto& w : workers_) give(*w);
    for (auto& w : workers_) {
      if (w->th.joinable()) w->th.join();
    }
  }

  void run(int first, int last, int threads, team_detail::RowFn fn, void* ctx) {
    const int n = last - first + 1;
    if (n <= 0) return;
    if (threads > n) threads = n;
    std::unique_lock<std::mutex> one_loop(loop_, std::try_to_lock);
    if (threads <= 1 || tl_in_loop || !one_loop.owns_lock()) {
      for (int i = first; i <= last; ++i) fn(ctx, i);
      return;
    }
    // No more threads than the loop has work for: each block at least
    // kMinBlock long by the time the rows of this loop took last time.
    Site& site = site_of(fn);
    if (site.row > Clock::duration::zero()) {
      const auto work = site.row * n;
      const auto useful = std::max<long long>(1, work / kMinBlock);
      if (useful < threads) threads = static_cast<int>(useful);
    }
    if (threads <= 1 || !grow(threads - 1)) {
      const auto t0 = Clock::now();
      for (int i = first; i <= last; ++i) fn(ctx, i);
      site.row = (Clock::now() - t0) / n;
      return;
    }

    job_ = Job{first, last, threads, fn, ctx};
    failure_ = nullptr;
    remaining_.store(threads - 1, std::memory_order_relaxed);
    // Each thread's ticket (a release store) publishes job_ to it.
    for (int t = 1; t < threads; ++t) give(*workers_[static_cast<std::size_t>(t - 1)]);

    tl_in_loop = true;
    const auto t0 = Clock::now();
    try {
      run_block(0);
    } catch (...) {
      keep_failure(std::current_exception());
    }
    tl_in_loop = false;
    {
      int lo = 0, hi = -1;
      block_of(first, last, threads, 0, lo, hi);
      site.row = (Clock::now() - t0) / (hi - lo + 1);
    }
    // The last thread to finish brings remaining_ to 0 and then signals.
    const auto finished = [this] { return remaining_.load(std::memory_order_acquire) == 0; };
    if (!look_for(look_time(Clock::now() - t0), finished)) {
      std::unique_lock<std::mutex> lock(done_mu_);
      done_cv_.wait(lock, finished);
    }
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  // The time one row of a loop took last time, per loop (its row routine).
  struct Site {
    team_detail::RowFn fn = nullptr;
    Clock::duration row{0};
  };
  Site& site_of(team_detail::RowFn fn) {
    for (Site& s : sites_) {
      if (s.fn == fn) return s;
    }
    Site& s = sites_[next_site_++ % sites_.size()];  // a new loop takes the oldest slot
    s = Site{fn, Clock::duration::zero()};
    return s;
  }

  struct Job {
    int first = 1;
    int last = 0;
    int threads = 1;
    team_detail::RowFn fn = nullptr;
    void* ctx = nullptr;
  };
  // A thread of the team: it runs one block for each new ticket.
  struct Worker {
    std::atomic<unsigned> ticket{0};
    std::mutex mu;
    std::condition_variable cv;
    std::thread th;
  };

  // A new ticket for w; the empty lock orders it with a thread about to
  // sleep, so the notification is never lost.
  static void give(Worker& w) {
    w.ticket.fetch_add(1, std::memory_order_release);
    { const std::lock_guard<std::mutex> lock(w.mu); }
    w.cv.notify_one();
  }

  void run_block(int t) {
    int lo = 0, hi = -1;
    block_of(job_.first, job_.last, job_.threads, t, lo, hi);
    for (int i = lo; i <= hi; ++i) job_.fn(job_.ctx, i);
  }

  void keep_failure(std::exception_ptr e) {
    const std::lock_guard<std::mutex> lock(failure_mu_);
    if (!failure_) failure_ = std::move(e);
  }

  // Thread t (1..) waits for its next ticket, looking for it a short while
  // and then asleep. w is its own slot: the list of slots may grow meanwhile.
  void work(Worker& w, int t) {
    tl_in_loop = true;  // a loop inside a row runs on that row's thread
    unsigned seen = 0;
    Clock::duration look{0};  // the first loop finds the thread asleep
    const auto fresh = [&w, &seen] { return w.ticket.load(std::memory_order_acquire) != seen; };
    for (;;) {
      if (!look_for(look, fresh)) {
        std::unique_lock<std::mutex> lock(w.mu);
        w.cv.wait(lock, fresh);
      }
      ++seen;  // one ticket per loop: the caller waits for every block before the next
      if (stop_.load(std::memory_order_acquire)) return;
      const auto t0 = Clock::now();
      try {
        run_block(t);
      } catch (...) {
        keep_failure(std::current_exception());
      }
      look = look_time(Clock::now() - t0);
      if (remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        { const std::lock_guard<std::mutex> lock(done_mu_); }
        done_cv_.notify_one();
      }
    }
  }

  // At least k threads besides the caller; false when they cannot be started.
  bool grow(int k) {
    try {
      while (static_cast<int>(workers_.size()) < k) {
        auto w = std::make_unique<Worker>();
        const int t = static_cast<int>(workers_.size()) + 1;
        Worker* slot = w.get();
        workers_.push_back(std::move(w));
        try {
          slot->th = std::thread([this, slot, t] { work(*slot, t); });
        } catch (...) {
          workers_.pop_back();
          throw;
        }
      }
    } catch (...) {
      return static_cast<int>(workers_.size()) >= k;
    }
    return true;
  }

  std::mutex loop_;  // one loop at a time
  std::array<Site, 16> sites_{};
  std::size_t next_site_ = 0;
  std::vector<std::unique_ptr<Worker>> workers_;
  Job job_;
  std::atomic<int> remaining_{0};
  std::mutex done_mu_;
  std::condition_variable done_cv_;
  std::atomic<bool> stop_{false};
  std::mutex failure_mu_;
  std::exception_ptr failure_;
};

Team& team() {
  static Team t;
  return t;
}

// Loop accounting (team_account): the least rows of a loop counted (0 off),
// the depth of team loops of this thread, and the processor time calling
// threads spent in their outermost counted loops (ns).
std::atomic<int> g_account{0};
thread_local int tl_depth = 0;
std::atomic<long long> g_loop_ns{0};

long long thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

namespace team_detail {

void run_rows(int first, int last, int threads, RowFn fn, void* ctx) {
  const int least = g_account.load(std::memory_order_relaxed);
  if (least <= 0 || last - first + 1 < least || tl_depth > 0) {
    team().run(first, last, threads, fn, ctx);
    return;
  }
  // The calling thread's own processor time covers the loop's whole work
  // on a team of one; the block of a larger team is what it ran itself.
  struct Depth {
    long long t0 = thread_cpu_ns();
    Depth() { ++tl_depth; }
    ~Depth() {
      --tl_depth;
      g_loop_ns.fetch_add(thread_cpu_ns() - t0, std::memory_order_relaxed);
    }
  } depth;
  team().run(first, last, threads, fn, ctx);
}

int team_threads() {
  return omp_get_max_threads();
}

}  // namespace team_detail

void team_account(int min_rows) {
  g_account.store(min_rows, std::memory_order_relaxed);
}

double team_loop_seconds() {
  return 1.0e-9 * static_cast<double>(g_loop_ns.load(std::memory_order_relaxed));
}

}  // namespace klova
