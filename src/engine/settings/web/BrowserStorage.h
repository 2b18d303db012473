// BrowserStorage: keeps the settings database across page loads. The page mounts the browser's
// IndexedDB (emscripten's IDBFS) at kMountPoint and loads it before the game starts (storage.js);
// after every committed write the store's file is copied back to IndexedDB, one copy at a time,
// so a reload or a closed tab loses at most the write in flight, as a killed desktop process does.
#pragma once

namespace burrow {

class SettingsStore;

class BrowserStorage {
public:
    static constexpr const char* kMountPoint = "/persist";
    // Chains a flush to IndexedDB after each of the store's successful writes.
    static void Attach(SettingsStore& store);
    // Copies the mounted folder to IndexedDB now (queued behind a copy already running).
    static void Flush();
};

}  // namespace burrow
