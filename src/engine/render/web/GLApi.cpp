// GLApi in the browser: emscripten links every GL entry point statically (each forwards to the
// WebGL 2 context made current), so the table takes their addresses instead of asking a driver.
#include <GLES3/gl3.h>
#undef GL_GLES_PROTOTYPES

#include "engine/render/GLApi.h"

namespace burrow {

bool GLApi::Load(const char** missing) {
    (void)missing;
#define BURROW_GL_ENTRY(name, type) name = &gl##name;
    BURROW_GL_FUNCTIONS(BURROW_GL_ENTRY)
#undef BURROW_GL_ENTRY
    return true;
}

}  // namespace burrow
