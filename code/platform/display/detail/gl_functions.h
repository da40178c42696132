/*
 * Holds one list of OpenGL functions as a macro and expands it here into one extern function
 * pointer per row. gl_functions.cpp expands the same list twice more, once to define the pointers
 * as null and once to fill them in Load, so declaration, definition and loading cannot drift
 * apart. Load must run while a GL context is current, and a pointer may be called only after it
 * has returned true. The pointers are shared by the whole program and written without a lock, so
 * no other thread may use them while Load runs.
 */
#pragma once
// OpenGL 3.3 core entry points, loaded through SDL once a context exists (internal to the layer).
#include <GL/glcorearb.h>

// Each row gives a pointer type from glcorearb.h and the function's name without its gl prefix.
// The name serves twice: as the C++ variable and, turned into text behind "gl", as the name looked
// up at run time. X(PFNGLCLEARPROC, Clear) thus yields a variable Clear and a lookup of glClear,
// so a row with a misspelt name still compiles but can make Load fail. A new row needs no other
// edit, yet it also makes that function a requirement, since Load returns false when a single one
// is absent. Every row but the last must end in a backslash.
#define QORV_GL_FUNCTIONS(X)                                                                           \
    X(PFNGLGETSTRINGPROC, GetString)                                                                   \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                               \
    X(PFNGLGETERRORPROC, GetError)                                                                     \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                     \
    X(PFNGLSCISSORPROC, Scissor)                                                                       \
    X(PFNGLENABLEPROC, Enable)                                                                         \
    X(PFNGLDISABLEPROC, Disable)                                                                       \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                 \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                                                 \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                             \
    X(PFNGLCLEARPROC, Clear)                                                                           \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                   \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                   \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                                               \
    X(PFNGLSTENCILOPPROC, StencilOp)                                                                   \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                                               \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                               \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                         \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                           \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                 \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                 \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                               \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                         \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                               \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                       \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                             \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                         \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                     \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                               \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                     \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                               \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                       \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                 \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                 \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                       \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                       \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                               \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                             \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                 \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                 \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                   \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                 \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                             \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                                         \
    X(PFNGLFINISHPROC, Finish)

namespace Qorv::Platform::GL {

// Turns a row into a declaration: (PFNGLFINISHPROC, Finish) becomes extern PFNGLFINISHPROC Finish.
// The extern matters once several source files include this header; without it each of them would
// define its own variable and the link would fail on duplicates. The semicolon belongs to the
// macro, so the rows of the list need no separator between them. The macro is undefined right
// after its one use, which keeps the helper name out of the files that include this header.
#define QORV_GL_DECLARE(type, name) extern type name;
// The pointers land inside the GL namespace, so short names such as Enable, Clear or Finish do not
// clash with names elsewhere, and a call reads GL::Clear(mask). They are variables and not
// functions: they start as null, calling one before Load has filled it is undefined behaviour, and
// calling Load again overwrites them all with what the context then current offers. That last
// point matters when a context is replaced, because on some platforms, Windows among them, an
// address obtained for one context need not be valid for another.
QORV_GL_FUNCTIONS(QORV_GL_DECLARE)
#undef QORV_GL_DECLARE

// Loads every entry point from the current context; false when one is missing.
bool Load();

} // namespace Qorv::Platform::GL
