// The one header game code includes to reach the window, drawing, text, sound, input and clocks.
// Two backends implement it (sdl/ for the real game, headless/ for tests and tools), chosen at link time.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- Settings that must precede PlatformInit -------------------------------------------------
int SetLogOutput(int enabled);
int SetWindowTitle(const char* utf8Title);
int ChangeWindowMode(int windowed);
int SetScreenMode(int width, int height, int bitsPerPixel, int refreshRate);

// ---- Life cycle ------------------------------------------------------------------------------
int PlatformInit();  // 0, or -1 when no window can be made
int PlatformEnd();   // frees every image and sound

// ---- Screen ----------------------------------------------------------------------------------
constexpr int kScreenWidth = 385;
constexpr int kScreenHeight = 450;
constexpr int kBackBuffer = -2;

int SetDrawTarget(int target);
int ClearScreen();
// Shows the back buffer (which keeps its contents) at once, then waits until one display refresh
// after the frame began (the end of the previous FlipScreen's or WaitUntilMs' wait), so that the
// next frame reads its input just before it is drawn.
int FlipScreen();

// ---- Messages, time -------------------------------------------------------------------------
// 0, or -1 once the window is closed. While the window is inactive it does not return
// until the window is active again or closed.
int ProcessMessage();
// Pumps messages until ms have passed or the window is closed.
int WaitMs(int ms);
// Millisecond clock.
int GetTimeMs();
// Sleeps (without pumping messages) until GetTimeMs() >= deadlineMs; the next frame begins then.
// Used for frame pacing: it sleeps for most of the wait and polls only for the last moment.
void WaitUntilMs(int deadlineMs);
// Wall-clock time in whole seconds (what the C library's time() gives).
long long GetWallSeconds();

// ---- Input ----------------------------------------------------------------------------------
// DirectInput scan codes the game asks for.
constexpr int kKeyEscape = 1;
constexpr int kKeyY = 21;
constexpr int kKeyN = 49;
constexpr int kPadInputKeyAndPad1 = 4097;

constexpr int kPadDown = 1;
constexpr int kPadLeft = 2;
constexpr int kPadRight = 4;
constexpr int kPadUp = 8;
constexpr int kPadShot = 16;

int CheckKey(int scanCode);     // 1 while down, else 0
int GetPadInput(int inputType);  // keyboard and joypad 1 folded into pad bits

// ---- Drawing --------------------------------------------------------------------------------
int MakeColor(int r, int g, int b);
// PNG files. -1 for a missing file, and for one refused unread: not a regular file, above 8 MiB, or
// declaring more than 2048 pixels a side.
int LoadImage(const char* path, int flag);
int DeleteImage(int image, int logFlag);
int GetImageSize(int image, int* width, int* height);
// Top-left at (x, y); pure black pixels are left out when transparent is 1.
int DrawImage(int x, int y, int image, int transparent);
// Centred on (x, y); angle in radians, clockwise on screen; mirror 1 flips left to right.
int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int mirror);
int DrawLine(int x1, int y1, int x2, int y2, int color, int thickness);
// UTF-8 text in fixed cells: 8 px for half-width characters, 16 px for full-width ones, 16 px high.
int DrawText(int x, int y, const char* text, int color, int edgeColor);
int DrawTextFormat(int x, int y, int color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// ---- Sound ----------------------------------------------------------------------------------
constexpr int kPlayOnce = 1;
constexpr int kPlayLoop = 3;

// WAV, MP3 or Ogg Vorbis. An effect (up to ten seconds) is decoded whole and bufferCount plays of
// it can overlap; a longer sound (music) is decoded while it plays, and one plays at a time. -1 for
// a missing file, and for one refused unread: not a regular file, above 16 MiB, or longer than ten
// minutes (than 142 s, where it would be decoded whole).
int LoadSound(const char* path, int bufferCount, int reuseHandle);
// As LoadSound, from a file image in memory, with one play buffer; data may be freed at once.
int LoadSoundFromMemory(const void* data, int size, int reuseHandle);
// As LoadSoundFromMemory, for a sound made from a game file: when the image is no sound the game
// plays, one line on standard error says so under that file's name (see ReportSkippedFile).
int LoadNamedSoundFromMemory(const void* data, int size, const char* name);
// Takes the sound's next play buffer and restarts it. -1 for an invalid handle.
int PlaySound(int sound, int playType, int fromStart);
int StopSound(int sound);  // stops all its play buffers
int DeleteSound(int sound);

// ---- Files ----------------------------------------------------------------------------------
// Opens a game file for binary reading. Paths are written as the game writes them
// ("MUSIC\\pimmo-fly.lzs", ".\\DATA\\g.png"), relative to the game's folder (the working
// directory, or the executable's folder when the working directory holds no game files).
// nullptr for a missing file and for anything that is not a regular file (a directory, a FIFO, a
// device), which is refused without blocking.
std::FILE* OpenGameFile(const char* path);
// The one line on standard error for a game file a load leaves out: "NAME: skipped: REASON", the
// reason in plain words. LoadImage, LoadSound, LoadNamedSoundFromMemory and OpenGameFile write it
// themselves; a loader of the game's own files writes it for what it refuses.
void ReportSkippedFile(const char* name, const char* reason);

// ---- What the game keeps between runs ------------------------------------------------------
// Sets *best to the best score kept from earlier runs, where the platform keeps one (else leaves
// it as it is), and from then on keeps each rise of *best that a flip sees.
void KeepBestScore(int* best);

// ---- Message box ----------------------------------------------------------------------------
// Modal, OK button only. Returns once it is closed.
int ShowMessageBox(const char* utf8Caption, const char* utf8Text);

// ---- Trigonometry ------------------------------------------------------------------------------
// sin, cos and atan2 (y, x) in radians: glibc's own where the game runs on glibc, and elsewhere the
// correctly rounded result, which glibc gives too for the inputs the game uses; so the game moves
// the same on every system (one C library's x87 sin and cos are far off near multiples of pi/2).
double Sin(double radians);
double Cos(double radians);
double Atan2(double y, double x);

// ---- The game's random generator -------------------------------------------------------------
// state := state * 214013 + 2531011 (mod 2^32); gives bits 16..30. State 1 at start, never reseeded.
int GameRand();
// Test aid: puts the generator back to a given state.
void SetGameRandState(uint32_t state);
uint32_t GetGameRandState();

// R(n): uniform 0 .. n-1 as rand() * n / 32768, truncated.
inline int Roll(int n) { return static_cast<int>(static_cast<int64_t>(GameRand()) * n / 32768); }
