// Kept files reaching the browser's storage: the page's hook, called after each write.
#include "platform/common/storage_sync.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

// The page defines the hook (index.html); a page without it is left alone.
EM_JS(void, CallStorageHook, (), {
  if (Module.onFileWritten) Module.onFileWritten();
});

void storage_sync::FileWritten() { CallStorageHook(); }

#else

void storage_sync::FileWritten() {}

#endif
