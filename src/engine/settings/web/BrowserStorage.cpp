#include "engine/settings/web/BrowserStorage.h"

#include <emscripten.h>

#include <utility>

#include "engine/settings/SettingsStore.h"

namespace burrow {

// One syncfs at a time: a write during a copy marks the folder dirty and is copied right after.
EM_JS(void, burrow_storage_flush, (), {
    var s = Module.burrowStorage || (Module.burrowStorage = {busy : false, dirty : false});
    if (s.busy) {
        s.dirty = true;
        return;
    }
    s.busy = true;
    s.dirty = false;
    FS.syncfs(false, function(err) {
        s.busy = false;
        if (err) console.warn('settings: could not save to browser storage: ' + err);
        if (s.dirty) _burrow_storage_flush_again();
    });
});

extern "C" EMSCRIPTEN_KEEPALIVE void burrow_storage_flush_again() { burrow_storage_flush(); }

void BrowserStorage::Flush() { burrow_storage_flush(); }

void BrowserStorage::Attach(SettingsStore& store) {
    auto before = std::move(store.onWrite);
    store.onWrite = [before = std::move(before)](const std::string& key, const std::string& json) {
        if (before) before(key, json);
        Flush();
    };
}

}  // namespace burrow
