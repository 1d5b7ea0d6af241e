#!/usr/bin/env bash
# The layer check against a small tree of its own with the units the build would describe: the
# engine's modules, layers, and test, benchmark and fuzz programs, each reaching what it links.
# A tree that keeps to the links passes; each planted include that does not is refused with its
# file and line, and nothing else is.
# Usage: check-units.sh CMAKE_COMMAND CHECK_SCRIPT
set -euo pipefail
source "$(dirname "$0")/fixture-tree.sh" "$@"

# The units, as cmake/QuarnLayerUnits.cmake writes them: render links core only, the config
# tests link the shell, the world tests the run, the physics benchmark physics, and the fuzz
# programs the foundation with their own copy of the configuration readers.
engine="engine/core;engine/physics;engine/render"
foundation="framework/values;$engine"
shell="framework/config;$foundation"
run="scrolls;$shell"
put units.cmake "$(cat <<EOF
set(QUARN_UNITS core physics render foundation shell run test_config test_world test_render
    bench_physics fuzz)
set(QUARN_UNIT_core_KIND module)
set(QUARN_UNIT_core_NAME core)
set(QUARN_UNIT_core_FOLDERS engine/core)
set(QUARN_UNIT_core_REACH engine/core)
set(QUARN_UNIT_physics_KIND module)
set(QUARN_UNIT_physics_NAME physics)
set(QUARN_UNIT_physics_FOLDERS engine/physics)
set(QUARN_UNIT_physics_REACH engine/physics engine/core)
set(QUARN_UNIT_render_KIND module)
set(QUARN_UNIT_render_NAME render)
set(QUARN_UNIT_render_FOLDERS engine/render)
set(QUARN_UNIT_render_REACH engine/render engine/core)
set(QUARN_UNIT_foundation_KIND layer)
set(QUARN_UNIT_foundation_NAME foundation)
set(QUARN_UNIT_foundation_FOLDERS framework/values)
set(QUARN_UNIT_foundation_REACH "$foundation")
set(QUARN_UNIT_shell_KIND layer)
set(QUARN_UNIT_shell_NAME shell)
set(QUARN_UNIT_shell_FOLDERS framework/config)
set(QUARN_UNIT_shell_REACH "$shell")
set(QUARN_UNIT_run_KIND layer)
set(QUARN_UNIT_run_NAME run)
set(QUARN_UNIT_run_FOLDERS scrolls)
set(QUARN_UNIT_run_REACH "$run")
set(QUARN_UNIT_test_config_KIND program)
set(QUARN_UNIT_test_config_NAME test_config)
set(QUARN_UNIT_test_config_FOLDERS tests/framework/config)
set(QUARN_UNIT_test_config_REACH "tests/framework/config;$shell")
set(QUARN_UNIT_test_world_KIND program)
set(QUARN_UNIT_test_world_NAME test_world)
set(QUARN_UNIT_test_world_FOLDERS tests/world)
set(QUARN_UNIT_test_world_REACH "tests/world;$run")
set(QUARN_UNIT_test_render_KIND program)
set(QUARN_UNIT_test_render_NAME test_render)
set(QUARN_UNIT_test_render_FOLDERS tests/engine/render)
set(QUARN_UNIT_test_render_REACH tests/engine/render engine/render engine/core)
set(QUARN_UNIT_bench_physics_KIND program)
set(QUARN_UNIT_bench_physics_NAME bench_physics)
set(QUARN_UNIT_bench_physics_FOLDERS bench/physics)
set(QUARN_UNIT_bench_physics_REACH bench/physics engine/physics engine/core)
set(QUARN_UNIT_fuzz_KIND program)
set(QUARN_UNIT_fuzz_NAME "fuzz_*")
set(QUARN_UNIT_fuzz_FOLDERS fuzz)
set(QUARN_UNIT_fuzz_REACH "fuzz;framework/config;$foundation")
EOF
)"
run_check() {
  status=0
  output=$("$cmake" -DROOT="$root" -DUNITS="$root/units.cmake" -P "$check" 2>&1) || status=$?
}

# Includes that keep to the links: within a module and down it, a program into what it links,
# a program's header shared with a program that links as much, the fuzz programs into the
# readers they build again, libraries' headers.
put engine/core/Log.h '#pragma once\n#include <vector>\n'
put engine/physics/Bounds.h '#pragma once\n#include "engine/core/Log.h"\n'
put engine/render/Sprite.h '#pragma once\n#include "../core/Log.h"\n'
put framework/values/Decimal.h '#pragma once\n#include "engine/physics/Bounds.h"\n'
put framework/config/Items.h '#pragma once\n#include "framework/values/Decimal.h"\n'
put scrolls/Scroll.h '#pragma once\n#include "framework/config/Items.h"\n'
put tests/world/Fixture.h '#pragma once\n#include "scrolls/Scroll.h"\n'
put tests/world/Plain.h '#pragma once\n#include "framework/config/Items.h"\n'
put tests/world/WorldTest.cpp '#include <gtest/gtest.h>\n#include "Fixture.h"\n'
put tests/framework/config/ItemsTest.cpp '#include "tests/world/Plain.h"\n'
put tests/engine/render/SpriteTest.cpp '#include "engine/render/Sprite.h"\n'
put bench/physics/StepBench.cpp '#include <benchmark/benchmark.h>\n#include "engine/physics/Bounds.h"\n'
put fuzz/fuzz_items.cpp '#include "framework/config/Items.h"\n#include "tools/Server.h"\n'
put tools/Server.h '#pragma once\n'
put fuzz/corpus/fuzz_items/seed '#include "scrolls/Scroll.h"\n'
run_check
[ "$status" -eq 0 ] || fail "a tree that keeps to the links was refused"

# The planted cases: the file, its text, and the line the check must give for it. Code lines
# with ';' and '[' before an include keep its line number right.
cases=(
  'engine/render/fx/Fx.h'
  'int a[2]; int b;\n#include "engine/physics/Bounds.h"\n'
  'engine/render/fx/Fx.h:2: includes "engine/physics/Bounds.h", of the engine module '\''physics'\'', which the engine module '\''render'\'' does not link'

  'tests/framework/config/SpriteTest.cpp'
  '// the sprites\n#include "framework/config/Items.h"\n#include "scrolls/Scroll.h"\n'
  'tests/framework/config/SpriteTest.cpp:3: includes "scrolls/Scroll.h", of the layer '\''run'\'', which test_config does not link'

  'tests/engine/render/DrawTest.cpp'
  '#include <engine/physics/Bounds.h>\n'
  'tests/engine/render/DrawTest.cpp:1: includes <engine/physics/Bounds.h>, of the engine module '\''physics'\'', which test_render does not link'

  'bench/physics/LaneBench.cpp'
  '\n#  include "framework/values/Decimal.h"\n'
  'bench/physics/LaneBench.cpp:2: includes "framework/values/Decimal.h", of the layer '\''foundation'\'', which bench_physics does not link'

  'fuzz/fuzz_scrolls.cpp'
  '#include "../scrolls/Scroll.h"\n'
  'fuzz/fuzz_scrolls.cpp:1: includes "../scrolls/Scroll.h", of the layer '\''run'\'', which fuzz_* does not link'

  'tests/world/MacroTest.cpp'
  '#include <gtest/gtest.h>\n#define WORLD_HEADER "scrolls/Scroll.h"\n#include WORLD_HEADER\n'
  'tests/world/MacroTest.cpp:3: includes through the macro WORLD_HEADER, which the layer check cannot follow: name the header'

  'scrolls/Pick.cpp'
  '#include "scrolls/Scroll.h"\n  #  include SCROLL_H\n'
  'scrolls/Pick.cpp:2: includes through the macro SCROLL_H, which the layer check cannot follow: name the header'

  'tests/framework/config/WorldFixtureTest.cpp'
  '#include "tests/world/Fixture.h"\n'
  'tests/world/Fixture.h:2: includes "scrolls/Scroll.h", of the layer '\''run'\'', which test_config does not link (included by tests/framework/config/WorldFixtureTest.cpp)'

  'scrolls/Testing.h'
  '#pragma once\n#include "tests/world/Plain.h"\n'
  'scrolls/Testing.h:2: includes "tests/world/Plain.h", of test_world, which the layer '\''run'\'' does not link'

  'framework/config/Loader.cpp'
  '#include "scrolls/Scroll.h"\n'
  'framework/config/Loader.cpp:1: includes "scrolls/Scroll.h", of the layer '\''run'\'' above '\''shell'\'''
)
count=$((${#cases[@]} / 3))
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  put "${cases[i]}" "${cases[i + 1]}"
done
run_check
[ "$status" -ne 0 ] || fail "the planted includes passed"
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  grep -qF -- "${cases[i + 2]}" <<<"$output" || fail "missing: ${cases[i + 2]}"
done
grep -qF "$count refused includes" <<<"$output" || fail "the count is not $count"

# Each case alone is refused, so none is hidden behind another's report.
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  rm -f "$root/${cases[i]}"
done
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  put "${cases[i]}" "${cases[i + 1]}"
  run_check
  [ "$status" -ne 0 ] || fail "passed alone: ${cases[i]}"
  grep -qF "1 refused includes" <<<"$output" || fail "not the only report: ${cases[i]}"
  grep -qF -- "${cases[i + 2]}" <<<"$output" || fail "missing alone: ${cases[i + 2]}"
  rm -f "$root/${cases[i]}"
done
echo "check-units: ok"
