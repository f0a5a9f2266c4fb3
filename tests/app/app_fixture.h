/*
 * Parses bare arguments as a command line by putting a program name before them.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"
#include "tests/support/test_folder.h"

inline app::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "silent-station");
    return app::ParseOptions(static_cast<int>(args.size()), args.data());
}
