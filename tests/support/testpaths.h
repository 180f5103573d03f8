#pragma once

// Paths of the checkout and of the build that a test needs (golden files,
// helper scripts, the program under test) are set in its environment by its
// test registration (tests/CMakeLists.txt), not compiled in, so that a test's
// objects are the same in every clone. A test run outside ctest without them
// stops at once and names the missing variable.

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

inline QString testPath(const char* variable)
{
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty()) {
        std::fprintf(stderr, "%s is not set: run the tests through ctest\n", variable);
        std::abort();
    }
    return value;
}

} // namespace testsupport
