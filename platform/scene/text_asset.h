#pragma once
#include <string>

#include "platform/core/object.h"

namespace platform {

// A file's text as it stands (settings, catalogues); Resources loads .json and .txt as these.
class TextAsset : public Object {
public:
    std::string text;
};

}  // namespace platform
