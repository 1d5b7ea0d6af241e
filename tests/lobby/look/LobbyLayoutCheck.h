// The layout check now lives in tests/support, shared with the run's look tests.
#pragma once

#include "tests/support/LayoutCheck.h"
