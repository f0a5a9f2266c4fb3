// TinyGLTF's code, compiled with the game: Debian's shared library is built against libstdc++,
// whose std::string and std::vector a libc++ build cannot share. Like that library it keeps
// its own stb image code, internal to this file, so it cannot clash with the engine's.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
