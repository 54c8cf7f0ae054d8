#pragma once
// The data tests use the shared temp folder and file helpers.
#include "tests/support/TempFolder.h"

namespace DataTests {
using TestSupport::ReadBytes;
using TestSupport::TempFolder;
using TestSupport::WriteBytes;
}  // namespace DataTests
