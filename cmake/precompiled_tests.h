// The test executables' precompiled headers: the folders' own and the test framework.
#pragma once

#include "precompiled.h"

#include <gtest/gtest.h>
