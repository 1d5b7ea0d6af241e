#!/usr/bin/env bash
# The layer check against a small tree of its own: every form of an upward include is refused
# with its file and line, and includes that point down or sideways pass.
# Usage: check-layers.sh CMAKE_COMMAND CHECK_SCRIPT
set -euo pipefail
source "$(dirname "$0")/fixture-tree.sh" "$@"

# Includes that point down or stay in the layer, in every form.
put engine/core/Log.h '#pragma once\n'
put framework/values/Decimal.h '#pragma once\n#include "engine/core/Log.h"\n'
put framework/items/UIItem.h '#pragma once\n#include <framework/values/Decimal.h>\n'
put run/GameManager.h '#pragma once\n#include "../framework/items/UIItem.h"\n#include <vector>\n'
put run/Beside.h '#pragma once\n#include "GameManager.h"\n'
put content/Scene.cpp '#include "run/GameManager.h"\n  #  include <app/Root.h>\n'
put app/Root.h '#pragma once\n'
output=$("$cmake" -DROOT="$root" -P "$check" 2>&1) || fail "a tree that points down was refused"

# One upward include of each form: quoted, angled, through "..", in an .inl and a .hpp, and one
# that only the folder beside the including file resolves.
put framework/items/UIItem.cpp '// the item view\n#include "framework/items/UIItem.h"\n#include "run/GameManager.h"\n'
put framework/values/Format.inl '\n\n#include <app/Root.h>\n'
put run/world/Area.hpp '#include "../../content/Scene.cpp"\n'
put engine/core/Time.cpp '#  include   "framework/values/Decimal.h" // a comment\n'
put run/Beside.cpp '#include "Beside.h"\n'
put lobby/Panel.cpp '#include "Beside.h"\n'
put lobby/Beside.h '#include "../content/Scene.cpp"\n'
status=0
output=$("$cmake" -DROOT="$root" -P "$check" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "upward includes passed"
for expected in \
  'framework/items/UIItem.cpp:3: includes "run/GameManager.h", of the layer '"'"'run'"'"' above '"'"'shell'"'"'' \
  'framework/values/Format.inl:3: includes <app/Root.h>, of the layer '"'"'app'"'"' above '"'"'foundation'"'"'' \
  'run/world/Area.hpp:1: includes "../../content/Scene.cpp", of the layer '"'"'content'"'"' above '"'"'run'"'"'' \
  'engine/core/Time.cpp:1: includes "framework/values/Decimal.h", of the layer '"'"'foundation'"'"' above '"'"'engine'"'"'' \
  'lobby/Beside.h:1: includes "../content/Scene.cpp", of the layer '"'"'content'"'"' above '"'"'screens'"'"''; do
  grep -qF "$expected" <<<"$output" || fail "missing: $expected"
done
grep -q "5 refused includes" <<<"$output" || fail "the count is not 5"

# Report mode names them and succeeds.
output=$("$cmake" -DROOT="$root" -DMODE=report -P "$check" 2>&1) || fail "report mode failed"
grep -q "5 refused includes" <<<"$output" || fail "report mode did not name them"
# A listed exception is reported as known and passes; a listed one that is gone fails.
printf '# waiting for a fix\nframework/items/UIItem.cpp: run/GameManager.h\n' >"$root/known.txt"
rm "$root/framework/values/Format.inl" "$root/run/world/Area.hpp" "$root/engine/core/Time.cpp" \
  "$root/lobby/Beside.h"
output=$("$cmake" -DROOT="$root" -DEXCEPTIONS="$root/known.txt" -P "$check" 2>&1) ||
  fail "a listed exception was refused"
grep -qF "1 known refused includes" <<<"$output" || fail "the listed exception was not reported"
put framework/items/UIItem.cpp '#include "framework/items/UIItem.h"\n'
status=0
output=$("$cmake" -DROOT="$root" -DEXCEPTIONS="$root/known.txt" -P "$check" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "a stale exception passed"
grep -qF "framework/items/UIItem.cpp: run/GameManager.h: listed in" <<<"$output" ||
  fail "the stale exception was not named"
echo "check-layers: ok"
