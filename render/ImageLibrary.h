#pragma once

// Starts DevIL, ILU and ILUT for OpenGL, once per process. Needs a current GL
// context, since ILUT takes the texture size limit from it. Returns true once
// the library is started; false, leaving it to a later call, when no context is
// current. Leaves the context's enables and pixel storage as they were.
bool initImageLibrary();

// Starts DevIL and ILU alone, once per process: enough to decode image files,
// and needs no GL context.
void initImageDecoding();
