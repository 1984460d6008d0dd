#!/usr/bin/env bash
# scripts/test and scripts/play against stand-ins for cmake, ctest and the player, which log what
# they were asked: the test script runs every preset and reports every failure at the end; the play
# script builds only the player and runs it in the caller's folder.
#   test_and_play_test.sh REPO
set -euo pipefail
repo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pantrio-scripts-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL $*"; exit 1; }

fake=$work/repo
mkdir -p "$fake/scripts" "$work/bin" "$fake/build/default/apps/pantrio" "$work/caller"
cp "$repo/scripts/test" "$repo/scripts/play" "$repo/scripts/version" "$fake/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$fake/scripts/deps"
log=$work/log
# cmake and ctest say what they were asked; FAIL_BUILD and FAIL_TESTS name presets that fail.
cat >"$work/bin/cmake" <<'SH'
#!/usr/bin/env bash
echo "cmake $*" >>"$LOG"
if [ "${1:-}" = --build ]; then
  for p in $FAIL_BUILD; do [ "$3" = "$p" ] && exit 1; done
fi
exit 0
SH
cat >"$work/bin/ctest" <<'SH'
#!/usr/bin/env bash
echo "ctest $*" >>"$LOG"
for p in $FAIL_TESTS; do [ "$2" = "$p" ] && exit 8; done
exit 0
SH
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/bin/clang++"
cat >"$fake/build/default/apps/pantrio/pantrio" <<'SH'
#!/usr/bin/env bash
echo "pantrio in $(pwd) with $*" >>"$LOG"
SH
# The browser's page test (run when emscripten and chromium are installed) passes here.
mkdir -p "$fake/tests/web"
printf '#!/usr/bin/env bash\necho "page test" >>"$LOG"\n' >"$fake/tests/web/check_page.sh"
chmod +x "$fake/tests/web/check_page.sh"
chmod +x "$fake/scripts/"* "$work/bin/"* "$fake/build/default/apps/pantrio/pantrio"
export LOG=$log PATH="$work/bin:/usr/bin:/bin"

# One preset's build fails, another's tests: both are reported, and the third still runs.
: >"$log"
if FAIL_BUILD=default FAIL_TESTS=asan "$fake/scripts/test" --asan >"$work/out" 2>&1; then
  fail "scripts/test passed with failures: $(cat "$work/out")"
fi
grep -q "default: the build failed" "$work/out" || fail "the default build's failure is not reported: $(cat "$work/out")"
grep -q "asan: tests failed" "$work/out" || fail "the asan tests' failure is not reported: $(cat "$work/out")"
grep -q "ctest --preset clang" "$log" || fail "the clang preset did not run after the failures: $(cat "$log")"
FAIL_BUILD="" FAIL_TESTS="" "$fake/scripts/test" >"$work/out" 2>&1 || fail "a clean run failed: $(cat "$work/out")"
grep -q "all passed" "$work/out" || fail "a clean run says: $(cat "$work/out")"

# The player: only its own target is built, and it runs where the caller is.
: >"$log"
(cd "$work/caller" && DISPLAY=:99 FAIL_BUILD="" FAIL_TESTS="" "$fake/scripts/play" --seed 3 >"$work/out" 2>&1) ||
  fail "scripts/play failed: $(cat "$work/out")"
builds=$(grep "cmake --build" "$log" || true)
[ "$builds" = "cmake --build --preset default -j $(( $(nproc) > 8 ? 8 : $(nproc) )) --target pantrio_player" ] ||
  fail "scripts/play built more than the player: $builds"
grep -q "pantrio in $work/caller with --seed 3" "$log" || fail "the player did not run in the caller's folder: $(cat "$log")"
# --help is the player's, with a display or without one (no demo tour in its place).
: >"$log"
(cd "$work/caller" && env -u DISPLAY -u WAYLAND_DISPLAY "$fake/scripts/play" --help >"$work/out" 2>&1) ||
  fail "scripts/play --help failed: $(cat "$work/out")"
grep -q "with --help" "$log" || fail "--help did not reach the player: $(cat "$log")"
grep -q "pantrio-sim" "$log" && fail "--help played the demo tour: $(cat "$log")"
grep -q "usage\|scripts/play" "$work/out" || fail "--help says nothing of scripts/play: $(cat "$work/out")"
echo "PASS scripts"
