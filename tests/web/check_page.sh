#!/usr/bin/env bash
# The browser build's end-to-end test: plays tests/web/visit.script in the page
# in headless Chromium and in the simulator with the same seed and clock, and compares the traces.
# They must be the same line for line (the scene changes, sounds and host calls among them, in the
# same order): the page runs the same game on the same frames. Needs build/default (the simulator)
# and build/web, which scripts/test builds first.
set -euo pipefail
cd "$(dirname "$0")/../.."
for built in build/default/apps/pantrio-sim/pantrio-sim build/web/apps/web/pantrio.js; do
  [ -e "$built" ] || { echo "web: $built is not built"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed=1
clock=1700000000
build/default/apps/pantrio-sim/pantrio-sim --seed "$seed" --clock "$clock" \
  --script tests/web/visit.script --trace "$work/simulator.jsonl"
python3 tests/web/page_run.py --page build/web/apps/web --script tests/web/visit.script \
  --seed "$seed" --clock "$clock" --trace "$work/page.jsonl"

# The events a player hears and sees, first: a difference there is named plainly.
events() { grep -E '"ev":"(scene|effect|effects-stop|music|host)"' "$1" || true; }
if ! diff <(events "$work/simulator.jsonl") <(events "$work/page.jsonl") >"$work/events.diff"; then
  echo "web: the page's scene changes, sounds or host calls differ from the simulator's (< simulator, > page):"
  head -20 "$work/events.diff"
  exit 1
fi
if ! diff "$work/simulator.jsonl" "$work/page.jsonl" >"$work/all.diff"; then
  echo "web: the page's trace differs from the simulator's (< simulator, > page):"
  head -20 "$work/all.diff"
  exit 1
fi
echo "web: the page's trace of tests/web/visit.script is the simulator's ($(wc -l <"$work/page.jsonl") lines)"
