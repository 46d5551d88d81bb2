// Files the game keeps between runs (best score, settings) live, in a web browser, in a folder that
// the page keeps in the browser's own storage (IndexedDB): what is written there reaches that
// storage only when the page copies the folder over.
#pragma once

namespace storage_sync {

// Call after each successful write of a kept file: in a browser the page copies the folder to its
// storage (in the background; blocked storage leaves the game as it is). Elsewhere it does nothing.
void FileWritten();

}  // namespace storage_sync
