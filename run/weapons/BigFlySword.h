// BigFlySword: the big sword, declared beside the flying sword it extends.
#pragma once

#include "run/weapons/FlySword.h"
