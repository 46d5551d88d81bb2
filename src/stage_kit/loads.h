// A stage's files as data: rows of {handle, path} in load order, with the quit checks between the
// groups, read by one loader. The rows every stage shares are written here once.
#pragma once

#include <array>
#include <cstddef>

#include "stage_kit/stage.h"
#include "stage_kit/table.h"

struct LoadRow {
  enum Kind { Image, Sound, QuitCheck } kind;
  int* handle;
  const char* path;
};

constexpr LoadRow ImageRow(int& handle, const char* path) { return {LoadRow::Image, &handle, path}; }
constexpr LoadRow SoundRow(int& handle, const char* path) { return {LoadRow::Sound, &handle, path}; }

using LoadTable = Table<LoadRow>;

// Loads every row in order, releasing what each handle held before. At a quit check, gives
// StageQuit when the window is closing or Escape is down; otherwise gives 0 at the end.
int LoadFiles(const LoadTable& rows);

// Loads path into handle, releasing what the handle held before (after the new load, so a file
// loaded again on a retry is shared rather than decoded anew).
void ReloadImage(int& handle, const char* path);
void ReloadSound(int& handle, const char* path);

bool QuitRequested();  // the window is closing or Escape is down

// A stage's own handles are plain variables in its folder, -1 until loaded. One of these beside its
// load table, `const LoadedHandlesReset kReset(kLoads);`, sets every handle the table loads back
// to -1 whenever the play state is reset.
class LoadedHandlesReset : ResetsWithPlayState {
 public:
  explicit LoadedHandlesReset(const LoadTable& rows);

 private:
  LoadTable rows_;
};

// A stage's table, put together from groups and rows: JoinRows(kCommonImages, kQuitCheck, {...}).
template <std::size_t... N>
constexpr std::array<LoadRow, (N + ...)> JoinRows(const LoadRow (&... groups)[N]) {
  std::array<LoadRow, (N + ...)> all{};
  std::size_t next = 0;
  auto add = [&](const LoadRow* group, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) all[next++] = group[i];
  };
  (add(groups, N), ...);
  return all;
}

constexpr int QuitChecks(const LoadTable& rows) {
  int n = 0;
  for (const LoadRow& r : rows) n += r.kind == LoadRow::QuitCheck;
  return n;
}

// ---- Rows every stage loads ----------------------------------------------------------------------
inline constexpr LoadRow kQuitCheck[] = {{LoadRow::QuitCheck, nullptr, nullptr}};

// The first loads of every stage: stars, ship, explosion, shot, enemy bullet.
inline constexpr LoadRow kCommonImages[] = {
    ImageRow(starImage1, "DATA\\hosi1.png"),  ImageRow(starImage2, "DATA\\hosi2.png"),
    ImageRow(starImage3, "DATA\\hosi3.png"),  ImageRow(shipImage, "DATA\\jiki.png"),
    ImageRow(blastImage, "DATA\\baku.png"),   ImageRow(shotImage, "DATA\\tama1.png"),
    ImageRow(enemyShotImage, "DATA\\tama2.png"),
};

inline constexpr LoadRow kBossShotRow = ImageRow(bossShotImage, "DATA\\tama3.png");
inline constexpr LoadRow kFireworkRow = ImageRow(fireworkImage, ".\\DATA\\g.png");
inline constexpr LoadRow kClearRow = ImageRow(clearImage, ".\\DATA\\clear.png");
inline constexpr LoadRow kDebrisRow = ImageRow(debrisImage, "DATA\\end.png");
inline constexpr LoadRow kHitSoundRow = SoundRow(hitSound, "MUSIC\\teki.wav");
inline constexpr LoadRow kFireworkSoundRow = SoundRow(fireworkSound, "MUSIC\\bomb03.mp3");
inline constexpr LoadRow kExtendSoundRow = SoundRow(extendSound, "MUSIC\\start01.mp3");

// The boss bullet, firework and clear pictures, in that order.
inline constexpr LoadRow kClearImages[] = {kBossShotRow, kFireworkRow, kClearRow};
// The hit, firework and extend sounds, in that order.
inline constexpr LoadRow kEffectSounds[] = {kHitSoundRow, kFireworkSoundRow, kExtendSoundRow};
