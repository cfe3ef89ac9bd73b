// team.cpp - the engine's team of sleeping threads (contract in team.hpp).
#include "core/team.hpp"

#include <omp.h>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>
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

class Team {
 public:
  ~Team() {
    // The end of the process: wake every thread to leave, then wait for it.
    stop_.store(true, std::memory_order_release);
    for (auto& w : workers_) w->go.release();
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
    if (!grow(threads - 1)) {
      for (int i = first; i <= last; ++i) fn(ctx, i);
      return;
    }

    job_ = Job{first, last, threads, fn, ctx};
    failure_ = nullptr;
    remaining_.store(threads - 1, std::memory_order_relaxed);
    // The release of each semaphore publishes job_ to its thread.
    for (int t = 1; t < threads; ++t) workers_[static_cast<std::size_t>(t - 1)]->go.release();

    tl_in_loop = true;
    try {
      run_block(0);
    } catch (...) {
      keep_failure(std::current_exception());
    }
    tl_in_loop = false;
    done_.acquire();  // the last thread to finish releases it
    if (failure_) std::rethrow_exception(failure_);
  }

  int started() {
    const std::lock_guard<std::mutex> lock(loop_);
    return static_cast<int>(workers_.size());
  }

 private:
  struct Job {
    int first = 1;
    int last = 0;
    int threads = 1;
    team_detail::RowFn fn = nullptr;
    void* ctx = nullptr;
  };
  struct Worker {
    std::binary_semaphore go{0};
    std::thread th;
  };

  void run_block(int t) {
    int lo = 0, hi = -1;
    block_of(job_.first, job_.last, job_.threads, t, lo, hi);
    for (int i = lo; i <= hi; ++i) job_.fn(job_.ctx, i);
  }

  void keep_failure(std::exception_ptr e) {
    const std::lock_guard<std::mutex> lock(failure_mu_);
    if (!failure_) failure_ = std::move(e);
  }

  // Thread t (1..) sleeps on its semaphore until a loop gives it a block.
  void work(int t) {
    tl_in_loop = true;  // a loop inside a row runs on that row's thread
    for (;;) {
      workers_[static_cast<std::size_t>(t - 1)]->go.acquire();
      if (stop_.load(std::memory_order_acquire)) return;
      try {
        run_block(t);
      } catch (...) {
        keep_failure(std::current_exception());
      }
      if (remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) done_.release();
    }
  }

  // At least k threads besides the caller; false when none can be started.
  bool grow(int k) {
    try {
      while (static_cast<int>(workers_.size()) < k) {
        auto w = std::make_unique<Worker>();
        const int t = static_cast<int>(workers_.size()) + 1;
        workers_.push_back(std::move(w));
        try {
          workers_.back()->th = std::thread([this, t] { work(t); });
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
  std::vector<std::unique_ptr<Worker>> workers_;
  Job job_;
  std::atomic<int> remaining_{0};
  std::binary_semaphore done_{0};
  std::atomic<bool> stop_{false};
  std::mutex failure_mu_;
  std::exception_ptr failure_;
};

Team& team() {
  static Team t;
  return t;
}

}  // namespace

namespace team_detail {

void run_rows(int first, int last, int threads, RowFn fn, void* ctx) {
  team().run(first, last, threads, fn, ctx);
}

int team_threads() {
  return omp_get_max_threads();
}

}  // namespace team_detail

int team_started() {
  return team().started();
}

}  // namespace klova
