#!/usr/bin/env bash
# scripts/storyboard as a user runs it: it writes only its output, leaves what is beside it alone,
# answers --help, refuses unknown options and extra arguments, and fails when its output cannot be
# written.
#   storyboard_test.sh REPO BUILD_DIR
set -euo pipefail
repo=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pantrio-storyboard-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL $*"; exit 1; }
run() { PANTRIO_NO_BUILD=1 PANTRIO_BUILD_DIR="$build" "$repo/scripts/storyboard" "$@"; }

out=$(run --help) || fail "--help exits $?"
case "$out" in usage:*) ;; *) fail "--help prints '$out'" ;; esac
[ ! -e ./--help ] || fail "--help became a file"

out=$(run --version) || fail "--version exits $?"
case "$out" in "pantrio "*" (commit "*")") ;; *) fail "--version prints '$out'" ;; esac

for args in "--frobnicate" "-x" "a.png b.png"; do
  # shellcheck disable=SC2086
  if (cd "$work" && run $args >/dev/null 2>"$work/err"); then fail "'$args' was accepted"; fi
  grep -q "usage:" "$work/err" || fail "'$args' gave no usage: $(cat "$work/err")"
done
[ -z "$(ls -A "$work" | grep -v '^err$')" ] || fail "refused runs left files: $(ls "$work")"

mkdir -p "$work/shots"
echo "mine" > "$work/shots/keep.txt"
(cd "$work" && run sheet.png >/dev/null) || fail "the storyboard did not draw"
[ -s "$work/sheet.png" ] || fail "no sheet at the relative output"
[ "$(cat "$work/shots/keep.txt")" = mine ] || fail "a file beside the output was touched"
[ "$(ls "$work/shots")" = keep.txt ] || fail "the shots folder beside the output changed: $(ls "$work/shots")"
# A sheet that cannot be written whole (a full disk) is a failure, not a cut picture and a success.
if run /dev/full >/dev/null 2>"$work/err"; then fail "a sheet written to a full disk was a success"; fi
grep -q "cannot write /dev/full" "$work/err" || fail "a full disk gave no reason: $(cat "$work/err")"
echo "PASS storyboard"
