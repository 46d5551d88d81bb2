/*
 * One writer thread, started by the first Post, keeps at most one waiting job per slot; a later
 * Post for the same slot overwrites a job that has not begun. The thread takes the first filled
 * slot in slot order and runs it with the lock released. With nothing waiting it sleeps on wake_.
 * Finish sets ending_, so the thread drains every slot before returning, and then joins it. In the
 * browser build each job runs inside Post.
 */
#include "platform/common/background_writes.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace background_writes {
namespace {

#ifndef __EMSCRIPTEN__
constexpr size_t kSlots = static_cast<size_t>(Slot::Count);

class Writer {
 public:
  ~Writer() { Finish(); }  // a program that ends without Finish still writes what it posted

  void Post(Slot slot, std::function<void()> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_[static_cast<size_t>(slot)] = std::move(job);
    // A thread that Finish has joined is no longer joinable, so a Post after Finish clears ending_
    // and starts a fresh thread.
    if (!thread_.joinable()) {
      ending_ = false;
      thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }

  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) return;
      ending_ = true;  // the thread runs what waits, then ends
      wake_.notify_one();
    }
    thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      std::function<void()> job;
      for (auto& waiting : waiting_) {
        if (waiting) {
          job = std::move(waiting);
          waiting = nullptr;
          break;
        }
      }
      if (job) {
        // Unlocked while the job runs, so a Post from the frame never waits on the disk and may
        // refill the slot just emptied.
        lock.unlock();
        job();
        lock.lock();
        continue;
      }
      // Checked only once every slot is empty, so Finish never drops a waiting job.
      if (ending_) return;
      // A spurious wake is harmless, because the loop looks at the slots again.
      wake_.wait(lock);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::array<std::function<void()>, kSlots> waiting_;
  bool ending_ = false;
  std::thread thread_;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}
#endif

}  // namespace

void Post(Slot slot, std::function<void()> job) {
  // An empty function would look like an empty slot to Run, so it is dropped here.
  if (!job) return;
#ifdef __EMSCRIPTEN__
  (void)slot;
  job();
#else
  TheWriter().Post(slot, std::move(job));
#endif
}

void Finish() {
#ifndef __EMSCRIPTEN__
  TheWriter().Finish();
#endif
}

}  // namespace background_writes
