#pragma once

#include <cstdint>

// The GL entry points of StubGles2.cpp, which a program links in place of the driver's.
namespace stubgl {

// GL calls made since the program started.
std::uint64_t callCount();

} // namespace stubgl
