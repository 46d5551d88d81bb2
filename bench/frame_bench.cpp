// Benchmarks of the game's hot paths, each reported as a ratio against its limit:
// the busiest stage frames against the 17 ms budget (goal: at most 1 ms), the title music's unpacking
// against a plain copy, stage loading in CPU time (goals: 30 ms on a first visit, 1 ms on a retry),
// and headless frames per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <time.h>
#include <cstring>
#include <vector>

#ifdef MM2_BENCH_MPG123
#include <algorithm>
#include <mpg123.h>
#endif

#include "audio/lzs.h"
#include "platform/common/limiter.h"
#include "stage_kit/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"
#include "support/game_reset.h"
#include "support/stage_bot.h"

namespace {

using Clock = std::chrono::steady_clock;

const StageDef* const kStages[5] = {&kStage1, &kStage2, &kStage3, &kStage4, &kStage5};

// CPU time of this thread in milliseconds: steadier than wall time on a machine shared with builds.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Runs a stage and times each frame from the end of one flip's hook to the start of the next,
// so the hook's own set-up work is not counted. Gives the mean milliseconds of the frames after
// the warm-up.
struct FrameTimer {
  int warmup;
  int frames;
  Clock::time_point hookEnd{};
  double hookEndCpu = 0;
  double totalMs = 0;
  double totalCpuMs = 0;
  double worstMs = 0;
  int counted = 0;

  template <typename Prepare>
  void Run(const StageDef& stage, Prepare prepare) {
    RunSceneWithHook(stage, [&](int frame) {
      const Clock::time_point now = Clock::now();
      const double nowCpu = ThreadCpuMs();
      if (frame > warmup + 1) {
        const double ms = std::chrono::duration<double, std::milli>(now - hookEnd).count();
        totalMs += ms;
        totalCpuMs += nowCpu - hookEndCpu;
        if (ms > worstMs) worstMs = ms;
        ++counted;
      }
      prepare(frame);
      hookEnd = Clock::now();
      hookEndCpu = ThreadCpuMs();
    }, warmup + frames + 1);
  }
};

// All 2001 boss bullets in flight, spread over the window, each at its own heading, in the
// stage-1 boss's third phase (its busiest: a ring every six frames on top).
void FillBossShots() {
  for (int i = 0; i < kBossShotCount; ++i) {
    BossShot& b = bossShots[i];
    b.x = 10 + (i * 37) % 365;
    b.y = 10 + (i * 53) % 430;
    b.angle = (i * 7) % 360;
    b.vx = 0.5;
    b.vy = 0.5;
    b.fastFrames = 0;
    b.active = 1;
  }
}

void ReportFrame(benchmark::State& state, const FrameTimer& t) {
  const double mean = t.counted ? t.totalMs / t.counted : 0;
  const double meanCpu = t.counted ? t.totalCpuMs / t.counted : 0;
  state.counters["ms_per_frame"] = mean;
  state.counters["cpu_ms_per_frame"] = meanCpu;
  state.counters["worst_ms"] = t.worstMs;
  state.counters["ratio_vs_17ms_budget"] = meanCpu / 17.0;
  state.counters["ratio_vs_1ms_goal"] = meanCpu / 1.0;
}

void BM_Stage1BossFrameAllBossBullets(benchmark::State& state) {
  for (auto _ : state) {
    ResetGameState();
    FrameTimer t{30, 300};
    t.Run(kStage1, [](int frame) {
      energy = 5;
      playerState = 0;
      if (frame == 1) {
        stageSeconds = 197;
        bossPhase = 3;
        bossY = 1;
      }
      FillBossShots();
      harness::SetPad(kPadShot | (frame / 30 % 2 ? kPadLeft : kPadRight));
    });
    state.SetIterationTime(t.totalMs / 1000.0);
    ReportFrame(state, t);
  }
}
BENCHMARK(BM_Stage1BossFrameAllBossBullets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Stage 5's final bout with every pool at its fullest: ten falling bullets, all 101 burst bullets,
// a full volley of the player's shots.
void BM_Stage5BusiestBurstFrame(benchmark::State& state) {
  for (auto _ : state) {
    ResetGameState();
    FrameTimer t{30, 300};
    t.Run(kStage5, [](int frame) {
      energy = 5;
      playerState = 2;  // blinking: nothing hits the ship, so the pools stay full
      playerTimer = 100;
      if (frame == 1) {
        secondBout = true;
        bossPhase = 1;
        bossY = 10;
      }
      for (int i = 0; i < 10; ++i) enemies[i] = EnemyRecord{20 + 35 * i, 40 + 15 * i, 0, 0, 0, 0, 1 + i % 5, 1, 0};
      for (int i = 0; i < kBurstShotCount; ++i) {
        burstShots[i] = BurstShot{20.0 + (i * 31) % 340, 30.0 + (i * 17) % 400, 0.5, 0.5, 1 + i % 5, 1};
      }
      for (int i = 0; i < kPlayerShotCount; ++i) playerShots[i] = PlayerShot{(i * 13) % 370, 60 + (i * 29) % 380, 1};
      harness::SetPad(kPadShot);
    });
    state.SetIterationTime(t.totalMs / 1000.0);
    ReportFrame(state, t);
  }
}
BENCHMARK(BM_Stage5BusiestBurstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<uint8_t> ReadFile(const char* path) {
  std::vector<uint8_t> data;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return data;
  std::fseek(f, 0, SEEK_END);
  data.resize(static_cast<size_t>(std::ftell(f)));
  std::fseek(f, 0, SEEK_SET);
  if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
  std::fclose(f);
  return data;
}

void BM_UnpackTitleMusic(benchmark::State& state) {
  const std::vector<uint8_t> file = ReadFile("MUSIC/pimmo-fly.lzs");
  if (file.size() < kLzsHeaderSize) {
    state.SkipWithError("MUSIC/pimmo-fly.lzs not built");
    return;
  }
  std::vector<uint8_t> out(ReadLzsHeader(file.data()).unpackedSize);
  std::vector<uint8_t> copy(out.size());
  double unpackNs = 0, copyNs = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(UnpackCompressedData(file.data(), file.size(), out.data(), out.size()));
    auto t1 = Clock::now();
    std::memcpy(copy.data(), out.data(), out.size());
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    unpackNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    copyNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    ++n;
  }
  state.SetBytesProcessed(n * static_cast<int64_t>(out.size()));
  state.counters["unpack_ms"] = unpackNs / n / 1e6;
  state.counters["memcpy_ms"] = copyNs / n / 1e6;
  state.counters["ratio_vs_memcpy"] = unpackNs / copyNs;
}
BENCHMARK(BM_UnpackTitleMusic)->Unit(benchmark::kMillisecond);

// The final mix's limiter over one frame's worth of sound (44100 / 60 sample frames), as the title
// music gives it: a half-level mix that never comes near the ceiling, and one that often passes it.
void BM_LimiterFrameOfSound(benchmark::State& state) {
  constexpr int kFrames = 735;
  const double peak = state.range(0) != 0 ? 20000.0 : 6000.0;
  std::vector<int16_t> music(2 * 44100);
  for (size_t i = 0; i < music.size() / 2; ++i) {
    const double t = static_cast<double>(i) / 44100.0;
    music[2 * i] = static_cast<int16_t>(peak * std::sin(2 * 3.14159265 * 220.0 * t));
    music[2 * i + 1] = static_cast<int16_t>(peak * std::sin(2 * 3.14159265 * 331.0 * t));
  }
  sound::Limiter limiter(44100);
  std::vector<int16_t> block(2 * kFrames);
  size_t at = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (at + block.size() > music.size()) at = 0;
    std::memcpy(block.data(), music.data() + at, block.size() * sizeof(int16_t));
    at += block.size();
    state.ResumeTiming();
    limiter.Process(block.data(), kFrames);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LimiterFrameOfSound)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

#ifdef MM2_BENCH_MPG123
// Decoding one frame's worth (44100 / 60 sample frames) of story 1's music with libmpg123, set as
// the mixer sets it (16-bit stereo at the file's 44.1 kHz, in 1024-sample reads): the part of the
// sound thread's work that no change of the game's own code can take away while the music plays
// (at 60 frames a second, 16.7 us a frame is 0.1 % of a core).
void BM_Mp3DecodeFrameOfMusic(benchmark::State& state) {
  constexpr int kFrames = 735;
  constexpr size_t kReadBytes = 1024 * 4;
  mpg123_handle* h = mpg123_new(nullptr, nullptr);
  if (h == nullptr || mpg123_format_none(h) != MPG123_OK ||
      mpg123_format(h, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_open(h, "MUSIC/satui.mp3") != MPG123_OK) {
    state.SkipWithError("cannot open MUSIC/satui.mp3 with libmpg123");
    if (h != nullptr) mpg123_delete(h);
    return;
  }
  std::vector<unsigned char> pcm(kReadBytes);
  size_t buffered = 0;  // decoded bytes not yet taken by a frame
  int emptyReads = 0;   // reads in a row that gave nothing (the format's first word, the end)
  for (auto _ : state) {
    size_t want = kFrames * 4;
    while (want > 0 && emptyReads <= 4) {
      if (buffered == 0) {
        const int result = mpg123_read(h, pcm.data(), pcm.size(), &buffered);
        if (result == MPG123_DONE) mpg123_seek(h, 0, SEEK_SET);  // round again from the start
        emptyReads = buffered == 0 ? emptyReads + 1 : 0;
      }
      const size_t take = std::min(want, buffered);
      buffered -= take;
      want -= take;
    }
    if (emptyReads > 4) {
      state.SkipWithError("MUSIC/satui.mp3 gives no sound to decode");
      break;
    }
    benchmark::ClobberMemory();
  }
  mpg123_delete(h);
}
BENCHMARK(BM_Mp3DecodeFrameOfMusic)->Unit(benchmark::kMicrosecond);
#endif

// Time from the stage routine's call to the end of its first frame: the loading of every picture
// and sound. Wall time, and the process's CPU time (steadier on a busy machine).
struct LoadTime {
  double wallMs, cpuMs;
};
LoadTime LoadMs(const StageDef& stage) {
  const Clock::time_point start = Clock::now();
  const std::clock_t cpuStart = std::clock();
  const int firstFlip = harness::FlipCount();
  RunSceneWithHook(stage, [&](int frame) {
    if (frame >= firstFlip + 2) harness::CloseWindow();
  });
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
          1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

void BM_StageLoad(benchmark::State& state) {
  const StageDef& stage = *kStages[state.range(0) - 1];
  double first = 0, retry = 0, firstCpu = 0, retryCpu = 0;
  int64_t n = 0;
  for (auto _ : state) {
    ResetGameState();  // a fresh platform: nothing loaded yet
    energy = 5;
    LoadTime t = LoadMs(stage);
    first += t.wallMs;
    firstCpu += t.cpuMs;
    harness::Reset();  // the window open again, with everything the first visit loaded still held
    t = LoadMs(stage);
    retry += t.wallMs;
    retryCpu += t.cpuMs;
    ++n;
  }
  state.counters["first_visit_ms"] = first / n;
  state.counters["first_visit_cpu_ms"] = firstCpu / n;
  state.counters["retry_ms"] = retry / n;
  state.counters["retry_cpu_ms"] = retryCpu / n;
  state.counters["first_cpu_ratio_vs_30ms"] = firstCpu / n / 30.0;
  state.counters["retry_cpu_ratio_vs_1ms"] = retryCpu / n / 1.0;
}
BENCHMARK(BM_StageLoad)->DenseRange(1, 5)->Iterations(3)->Unit(benchmark::kMillisecond);

// Frames per second of a whole stage-1 run, played by the test bot, pixels drawn.
void BM_HeadlessStageFramesPerSecond(benchmark::State& state) {
  int64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    ResetGameState();
    StageBot bot("bench");
    auto t0 = Clock::now();
    RunSceneWithHook(kStage1, [&](int frame) { bot(frame); }, 40000);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    frames += harness::FlipCount();
  }
  const double fps = frames / seconds;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frames_per_second"] = fps;
  state.counters["ratio_vs_2000fps"] = fps / 2000.0;
}
BENCHMARK(BM_HeadlessStageFramesPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

// A hundred retries of each stage: every start reloads its pictures and sounds, which must
// release or reuse what the previous visit loaded, so resident memory stays flat.
void BM_RetryMemory(benchmark::State& state) {
  const StageDef& stage = *kStages[state.range(0) - 1];
  long afterFirst = 0, afterLast = 0;
  for (auto _ : state) {
    ResetGameState();
    energy = 5;
    for (int i = 0; i < 100; ++i) {
      harness::Reset();
      LoadMs(stage);
      if (i == 0) afterFirst = harness::StatusKiB("VmRSS:");
    }
    afterLast = harness::StatusKiB("VmRSS:");
  }
  state.counters["rss_after_1st_MiB"] = afterFirst / 1024.0;
  state.counters["rss_after_100th_MiB"] = afterLast / 1024.0;
  state.counters["growth_KiB"] = static_cast<double>(afterLast - afterFirst);
  state.counters["peak_rss_MiB"] = harness::StatusKiB("VmHWM:") / 1024.0;
}
BENCHMARK(BM_RetryMemory)->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
