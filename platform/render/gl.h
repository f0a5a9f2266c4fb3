#pragma once
// The one place the GL ES 3.0 API comes in, so every file sees the same declarations.
#include <GLES3/gl3.h>
