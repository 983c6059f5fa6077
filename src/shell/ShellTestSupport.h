#pragma once
// Test support of the shell: the windows' own fixture and stand-in document (app/AppTestSupport.h)
// under the names the shell's tests use.
#include "app/AppTestSupport.h"

namespace shelltest {
using apptest::FakeDocument;
class ShellTest : public apptest::AppTest {};
} // namespace shelltest
