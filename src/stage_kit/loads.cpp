// The one loader of the stages' load tables.
#include "stage_kit/loads.h"

#include "platform/platform.h"

// A quit check returns at once, so later rows stay unloaded and keep their old handles.
int LoadFiles(const LoadTable& rows) {
  for (const LoadRow& row : rows) {
    switch (row.kind) {
      case LoadRow::Image:
        ReloadImage(*row.handle, row.path);
        break;
      case LoadRow::Sound:
        ReloadSound(*row.handle, row.path);
        break;
      case LoadRow::QuitCheck:
        if (QuitRequested()) return StageQuit;
        break;
    }
  }
  return 0;
}

void ReloadImage(int& handle, const char* path) {
  int old = handle;
  handle = LoadImage(path, 0);
  // When the loader returns the handle it held, deleting it would free the picture just loaded, so
  // only a different, real handle is released.
  if (old != -1 && old != handle) DeleteImage(old, 0);
}

void ReloadSound(int& handle, const char* path) {
  int old = handle;
  // Stopped first so a playing sound is silent before its handle may be deleted.
  if (old != -1) StopSound(old);
  handle = LoadSound(path, 3, -1);
  if (old != -1 && old != handle) DeleteSound(old);
}

bool QuitRequested() { return ProcessMessage() == -1 || CheckKey(kKeyEscape) == 1; }

// The lambda captures nothing and reaches the table through self; rows with a null handle, such as
// quit checks, are skipped.
LoadedHandlesReset::LoadedHandlesReset(const LoadTable& rows)
    : ResetsWithPlayState(this,
                          [](void* self) {
                            for (const LoadRow& row : static_cast<LoadedHandlesReset*>(self)->rows_) {
                              if (row.handle != nullptr) *row.handle = -1;
                            }
                          }),
      rows_(rows) {}
