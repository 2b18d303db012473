/*
 * Keeps the pointer to the store in use; the fallback, once made, is kept, so returning to it
 * finds its earlier values.
 */
#include "engine/settings/Settings.h"

#include <memory>

namespace burrow {

namespace {
SettingsStore* g_current = nullptr;
std::unique_ptr<SettingsStore> g_fallback;
}  // namespace

void Settings::Use(SettingsStore* store) { g_current = store; }

SettingsStore& Settings::Store() {
    if (!g_current) {
        if (!g_fallback) g_fallback = SettingsStore::OpenInMemory();
        g_current = g_fallback.get();
    }
    return *g_current;
}

}  // namespace burrow
