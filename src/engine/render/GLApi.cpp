/*
 * Looks up each entry of the X-list by its gl-prefixed name and stores it in the matching member,
 * stopping at the first null so later members stay as they were.
 */
#include "engine/render/GLApi.h"

#include <SDL.h>

namespace burrow {

bool GLApi::Load(const char** missing) {
    struct Entry {
        const char* name;
        void** slot;
    };
#define BURROW_GL_ENTRY(name, type) {"gl" #name, reinterpret_cast<void**>(&name)},
    const Entry entries[] = {BURROW_GL_FUNCTIONS(BURROW_GL_ENTRY)};
#undef BURROW_GL_ENTRY
    for (const Entry& e : entries) {
        *e.slot = SDL_GL_GetProcAddress(e.name);
        if (!*e.slot) {
            if (missing) *missing = e.name;
            return false;
        }
    }
    return true;
}

}  // namespace burrow
