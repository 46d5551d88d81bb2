// The best score's file: its one format, and the watch that writes each rise.
#include "platform/common/best_score.h"

#include <cstdio>
#include <utility>

#include "platform/common/background_writes.h"
#include "platform/common/store.h"

namespace best_score {

// One trailing "\n" is removed, then one "\r", so "12\r\n", "12\r" and "12" all give 12. Leading
// zeros are accepted: "0007" gives 7.
bool Parse(const std::string& text, int* score) {
  size_t end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  if (end > 0 && text[end - 1] == '\r') --end;
  if (end == 0 || end > 10) return false;
  long long value = 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  // Ten digits fit in a long long without overflow, so "9999999999" reaches this check and is
  // refused.
  if (value > 2147483647LL) return false;
  *score = static_cast<int>(value);
  return true;
}

std::string Format(int score) { return std::to_string(score) + "\n"; }

// Every field is reset first, so an empty path or a null score leaves score_ null and Check does
// nothing. A fresh flag keeps writes still queued from an earlier Start on their own flag.
void Keeper::Start(const std::string& path, int* score, Writes writes) {
  path_ = path;
  score_ = nullptr;
  kept_ = 0;
  writes_ = writes;
  complained_ = std::make_shared<std::atomic<bool>>(false);
  if (path.empty() || score == nullptr) return;
  std::string text, why;
  const store::Read state = store::ReadFile(path, kMostBytes, &text, &why);
  int value = 0;
  if (state == store::Read::Ok && Parse(text, &value)) {
    kept_ = value;
  } else if (state != store::Read::Missing) {
    if (state == store::Read::Ok) why = "it holds no score";
    if (state == store::Read::TooLarge) why = "it is too large to hold a score";
    std::fprintf(stderr, "morutemorute2: the best score starts at 0: %s cannot be used (%s)\n", path.c_str(),
                 why.c_str());
    std::fflush(stderr);
  }
  *score = kept_;
  score_ = score;
}

void Keeper::Keep() {
  const int score = *score_;
  // Raised before the write runs, so a failing write is not tried again on every Check; only the
  // next rise tries again.
  kept_ = score;  // tried once per rise, whatever comes of it
  // Path, score and flag are captured by value, so the job can run later on the writer thread even
  // after Start or Stop change the Keeper.
  auto write = [path = path_, score, complained = complained_] {
    std::string why;
    const store::Write result = store::Update(
        path, kMostBytes,
        [score](store::Read state, const std::string& current, std::string* next) {
          int there = 0;
          // The file is left as it is when it already holds this score or more, so a lower score
          // never overwrites another game's higher one.
          if (state == store::Read::Ok && Parse(current, &there) && there >= score) return false;
          *next = Format(score);
          return true;
        },
        &why);
    // exchange lets only the first failing write print, even when writes run on another thread.
    if (result == store::Write::Failed && !complained->exchange(true)) {
      std::fprintf(stderr, "morutemorute2: the best score cannot be kept in %s (%s); the game plays on\n",
                   path.c_str(), why.c_str());
      std::fflush(stderr);
    }
  };
  if (writes_ == Writes::InBackground) {
    background_writes::Post(background_writes::Slot::BestScore, std::move(write));
  } else {
    write();
  }
}

}  // namespace best_score
