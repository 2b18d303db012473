// The GL entry points the renderer uses, loaded at run time through SDL so the engine links no GL
// library and stays inside the GLES 3.0 API (every function below exists in both GLES 3.0 and
// desktop GL 3.3 core).
#pragma once

// Must come before the include, because the Khronos header sets this to 1 when nobody else has.
// With 0 it still declares the types, the enums and the PFNGL...PROC pointer types used below, but
// not the functions themselves. A stray direct call such as glClear(...) then fails to compile
// here, instead of compiling and leaving a symbol that only a linked GL library could satisfy.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace burrow {

// X-list of (name, type); each becomes a member `Name` of GLApi pointing at gl<Name>.
#define BURROW_GL_FUNCTIONS(X)                                                 \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                   \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                     \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                         \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                               \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                             \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                       \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                               \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                           \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                               \
    X(BufferData, PFNGLBUFFERDATAPROC)                                         \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                                   \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                 \
    X(Clear, PFNGLCLEARPROC)                                                   \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                         \
    X(ColorMask, PFNGLCOLORMASKPROC)                                           \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                   \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                   \
    X(CreateShader, PFNGLCREATESHADERPROC)                                     \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                   \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                         \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                   \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                       \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                     \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                 \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                         \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                                           \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                           \
    X(Disable, PFNGLDISABLEPROC)                                               \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                     \
    X(DrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)                   \
    X(Enable, PFNGLENABLEPROC)                                                 \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)               \
    X(Finish, PFNGLFINISHPROC)                                                 \
    X(Flush, PFNGLFLUSHPROC)                                                   \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)               \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                         \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                               \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                             \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                       \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                               \
    X(GetError, PFNGLGETERRORPROC)                                             \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                       \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                           \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                     \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                             \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                       \
    X(GetString, PFNGLGETSTRINGPROC)                                           \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                         \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                       \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                       \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                                         \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                         \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                       \
    X(RenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                     \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                         \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                   \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                   \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                           \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                           \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                           \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                                           \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                             \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                         \
    X(VertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)                       \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                       \
    X(Viewport, PFNGLVIEWPORTPROC)

struct GLApi {
// Turns each list line into a member that starts null: X(Clear, PFNGLCLEARPROC) becomes a field
// Clear of type PFNGLCLEARPROC. GLApi::Load expands the same list with its own macro into the
// string "glClear" and the address of that field, so declaration and lookup cannot drift apart.
// The names carry no gl prefix because Load pastes it on; writing it in the list would make Load
// ask for "glglClear".
#define BURROW_GL_MEMBER(name, type) type name = nullptr;
    // The list puts no separators between its lines, so each macro passed to it must bring its
    // own: a semicolon here for members, a comma in Load for array elements.
    BURROW_GL_FUNCTIONS(BURROW_GL_MEMBER)
#undef BURROW_GL_MEMBER

    // Fills every entry from the current context; false (naming the first missing one in
    // `missing`) when the driver lacks any of them.
    bool Load(const char** missing);
    // True for a GLES context (shaders then take "#version 300 es" and a precision line).
    bool es = false;
};

}  // namespace burrow
