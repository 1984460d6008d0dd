#!/usr/bin/env bash
# The browser build's end-to-end tests, in headless Chromium against the simulator with the same
# seed and clock: tests/web/visit.script played in the page (with a lost WebGL context on the way),
# and tests/web/reload.script played twice in the same browser (a reload), whose second trace must
# be the simulator's second run on the same writable folder (the store kept in IndexedDB, as on
# disk). Both compare traces.
# They must be the same line for line (the scene changes, sounds and host calls among them, in the
# same order): the page runs the same game on the same frames. Needs build/default (the simulator)
# and build/web, which scripts/test builds first.
set -euo pipefail
cd "$(dirname "$0")/../.."
for built in build/default/apps/pantrio-sim/pantrio-sim build/web/apps/web/pantrio.js; do
  [ -e "$built" ] || { echo "web: $built is not built"; exit 1; }
done

work=$(mktemp -d)
feed_server=""
simulator_feed=""
# shellcheck disable=SC2086 # the ids are numbers or nothing
trap 'kill $feed_server $simulator_feed 2>/dev/null || true; rm -rf "$work"' EXIT
seed=1
clock=1700000000
mkdir "$work/simulator-shots" "$work/page-shots"
repo=$PWD

# The icon feed's service on loopback (tests/web/feed_server.py): a goods list whose icons are a torn
# picture, an ftp:// address, an answer over the size limit with its length declared and one without,
# one that never comes, a redirect to a good icon, a redirect loop, a redirect to ftp, and last a good
# icon. The simulator plays it at once, in the background: its stalled icon waits out libcurl's whole
# minute (the page is given 2 s), while the visit and the reload below are played.
feed="$work/feed"
mkdir -p "$feed/goods" "$feed/icons" "$work/feed-writable"
cp build/default/assets/pack/winGame/lian2.png "$feed/icons/lion.png"
head -c 3000 "$feed/icons/lion.png" >"$feed/icons/torn.png"
python3 tests/web/feed_server.py "$feed" "$work/feed-port" &
feed_server=$!
for _ in $(seq 100); do [ -s "$work/feed-port" ] && break; sleep 0.05; done
goods="http://127.0.0.1:$(cat "$work/feed-port")"
icons=""
for icon in "$goods/icons/torn.png" "ftp://${goods#http://}/icons/lion.png" "$goods/cases/big" \
  "$goods/cases/endless" "$goods/cases/stall" "$goods/cases/moved" "$goods/cases/loop" "$goods/cases/to-ftp" \
  "$goods/icons/lion.png"; do
  icons="$icons${icons:+,}{\"image_path\":\"$icon\"}"
done
printf '{"code":"0","obj":{"7:新品上线":[%s]}}' "$icons" >"$feed/goods/goodsinfo"
# The page skips wait-net: the last wait gives its answers the time to arrive.
printf 'wait 0.1\nwait-net 90\nwait 5\n' >"$work/feed.script"
sim_feed=(build/default/apps/pantrio-sim/pantrio-sim --seed "$seed" --clock "$clock" --writable "$work/feed-writable"
  --script "$work/feed.script")
"${sim_feed[@]}" --network on --goods-url "$goods" --trace "$work/feed-simulator-1.jsonl" &
simulator_feed=$!
# The simulator writes the script's screenshots into its working folder.
(cd "$work/simulator-shots" && "$repo/build/default/apps/pantrio-sim/pantrio-sim" --seed "$seed" --clock "$clock" \
  --script "$repo/tests/web/visit.script" --trace "$work/simulator.jsonl")
python3 tests/web/page_run.py --page build/web/apps/web --script tests/web/visit.script \
  --seed "$seed" --clock "$clock" --trace "$work/page.jsonl" --shots "$work/page-shots" 2>"$work/page.log" ||
  { cat "$work/page.log"; exit 1; }
# The script's `app context-lost` really lost the context, not the stand-in for a browser that cannot.
for wanted in "the WebGL context was lost" "the WebGL context is back"; do
  grep -qF "pantrio-web: $wanted" "$work/page.log" || { cat "$work/page.log"; echo "web: the page never said: $wanted"; exit 1; }
done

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

# What WebGL drew against what the simulator's software renderer drew, frame for frame.
for picture in "$work"/simulator-shots/*.png; do
  python3 tests/web/png_compare.py "$picture" "$work/page-shots/$(basename "$picture")"
done
# After the lost context the counter looks as it did before it (three frames earlier).
python3 tests/web/png_compare.py "$work/page-shots/fruit-counter.png" "$work/page-shots/fruit-counter-restored.png"
grep -q '"text":"nativeInit: the rendering context was made again' "$work/page.jsonl" ||
  { echo "web: the page's trace shows no renderer initialisation after the lost context"; exit 1; }
echo "web: after a lost WebGL context the renderer initialisation ran again and the game went on"

# The reload: what the first run stored, the second finds (the simulator shows what that looks like).
mkdir "$work/writable"
for run in 1 2; do
  build/default/apps/pantrio-sim/pantrio-sim --seed "$seed" --clock "$clock" --writable "$work/writable" \
    --script tests/web/reload.script --trace "$work/simulator-$run.jsonl"
done
if cmp -s "$work/simulator-1.jsonl" "$work/simulator-2.jsonl"; then
  echo "web: tests/web/reload.script stores nothing that a second run sees; the reload test shows nothing"
  exit 1
fi
python3 tests/web/page_run.py --page build/web/apps/web --script tests/web/reload.script \
  --seed "$seed" --clock "$clock" --trace "$work/page-1.jsonl" --trace "$work/page-2.jsonl"
for run in 1 2; do
  if ! diff "$work/simulator-$run.jsonl" "$work/page-$run.jsonl" >"$work/reload.diff"; then
    echo "web: run $run of tests/web/reload.script differs from the simulator's (< simulator, > page):"
    head -20 "$work/reload.diff"
    exit 1
  fi
done
echo "web: the store survives a reload of the page, as it survives a new run of the simulator"

# The icon feed through the browser's fetch, on line against the service above (its stall given a
# 2 s limit), then reloaded off line: it shows the icon it kept.
python3 tests/web/page_run.py --page build/web/apps/web --script "$work/feed.script" --seed "$seed" \
  --clock "$clock" --first-run-param network=on --first-run-param "goods-url=$goods" \
  --first-run-param net-timeout=2 --trace "$work/feed-page-1.jsonl" --trace "$work/feed-page-2.jsonl"
wait "$simulator_feed" || { echo "web: the simulator's feed run failed"; exit 1; }
"${sim_feed[@]}" --trace "$work/feed-simulator-2.jsonl"
# Requests, answers, host calls and the feed's log lines, without the times (answers come when the
# network gives them), the writable folder's place, the words of a failure or a refusal, or the
# status of a failed answer (the browser does not tell the status of a redirect it refused). On
# line, the board's lines are left out too: it changes its icon on a clock, and the stall takes a
# minute in the simulator.
feed_lines() {
  grep -E '"ev":"(http|host|log)"' "$1" | sed -E -e 's/^\{"t":[0-9.e+-]+,/{/' \
    -e "s#$work/feed-writable#WRITABLE#g" -e 's#([":])/save/#\1WRITABLE/#g' -e 's/(skip icon [0-9a-f]+: it ).*"/\1..."/' \
    -e 's/"text":"error response: .*"/"text":"error response: ..."/' -e 's/"ok":false,"status":[0-9]+/"ok":false/'
}
online() { grep -vE '"text":"(icons count|changeIcon|setTheIconImage)'; }
for run in 1 2; do
  keep=cat
  [ "$run" = 1 ] && keep=online
  if ! diff <(feed_lines "$work/feed-simulator-$run.jsonl" | $keep) <(feed_lines "$work/feed-page-$run.jsonl" | $keep) \
    >"$work/feed.diff"; then
    echo "web: run $run of the icon feed differs from the simulator's (< simulator, > page):"
    head -20 "$work/feed.diff"
    exit 1
  fi
done
# Each limit held in the page for its own reason, and the game went on to the last icon.
for wanted in 'skip icon [0-9a-f]+: it' 'skip icon address: not http or https' \
  '"url":"[^"]*/cases/big"[^}]*"ok":false' 'larger than 16777216 bytes".*larger than 16777216 bytes' \
  '"url":"[^"]*/cases/stall"[^}]*"ok":false' 'error response: no whole answer within 2000 ms' \
  '"url":"[^"]*/cases/moved"[^}]*"ok":true' '"url":"[^"]*/cases/loop"[^}]*"ok":false' \
  '"url":"[^"]*/cases/to-ftp"[^}]*"ok":false' '"op":"response","url":"[^"]*/icons/lion.png"[^}]*"ok":true'; do
  grep -qzE "$wanted" "$work/feed-page-1.jsonl" || { echo "web: the page's feed run shows no $wanted"; exit 1; }
done
if grep -q '"op":"request","url":"ftp:' "$work/feed-page-1.jsonl"; then
  echo "web: the page asked for an ftp:// icon"
  exit 1
fi
if ! grep -qE '"text":"setTheIconImage:/save/imageCache/' "$work/feed-page-2.jsonl" ||
  grep -q 'setTheIconImage: refused' "$work/feed-page-2.jsonl"; then
  echo "web: the page reloaded off line does not show the icon it kept"
  exit 1
fi
echo "web: the icon feed goes through the browser's fetch as through the simulator's network, limits too"
