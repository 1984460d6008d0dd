#!/usr/bin/env bash
# scripts/web against stand-ins for deps and cmake and a page folder that is also a build folder:
# --help and a wrong port are answered plainly, and the server prints its address and serves the
# page's own files only (nothing of the build beside them, nothing above the folder, no listing).
#   web_script_test.sh REPO
set -euo pipefail
repo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pantrio-web-script-test-XXXXXX")
server=""
# shellcheck disable=SC2317 # run by the trap
stop() { [ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -rf "$work"; }
trap stop EXIT
fail() { echo "FAIL $*"; exit 1; }

fake=$work/repo
page=$fake/build/web/apps/web
mkdir -p "$fake/scripts" "$work/bin" "$page/CMakeFiles"
cp "$repo/scripts/web" "$repo/scripts/version" "$fake/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$fake/scripts/deps"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/bin/cmake"
chmod +x "$fake/scripts/"* "$work/bin/cmake"
echo "<title>the page</title>" >"$page/index.html"
echo "the program" >"$page/pantrio.js"
echo "wait 1" >"$page/run.script"
echo "build rules" >"$page/cmake_install.cmake"
echo "an object" >"$page/CMakeFiles/main.o"
echo "beside the page" >"$fake/build/web/apps/secret.html"
export PATH="$work/bin:$PATH"

"$fake/scripts/web" --help >"$work/out" 2>&1 || fail "--help failed: $(cat "$work/out")"
grep -q "usage: scripts/web \[PORT\]" "$work/out" || fail "--help says: $(cat "$work/out")"
for wrong in abc -1 65536 99999999999 "8080 9090"; do
  # shellcheck disable=SC2086 # the last case is two arguments
  if "$fake/scripts/web" $wrong >"$work/out" 2>&1; then fail "scripts/web $wrong was taken"; fi
  grep -q "scripts/web: " "$work/out" || fail "scripts/web $wrong says: $(cat "$work/out")"
done

"$fake/scripts/web" 0 >"$work/served" 2>"$work/log" &
server=$!
for _ in $(seq 100); do grep -q "open http" "$work/served" && break; sleep 0.05; done
address=$(sed -n 's#^scripts/web: open \(http://127\.0\.0\.1:[0-9]*\)/index\.html$#\1#p' "$work/served")
[ -n "$address" ] || fail "no address printed: $(cat "$work/served" "$work/log")"
# What each path gives: the status and, when served, the file's first line.
python3 - "$address" >"$work/answers" <<'PY'
import http.client, sys, urllib.parse
host = urllib.parse.urlsplit(sys.argv[1])
for path in ["/index.html", "/pantrio.js", "/run.script", "/", "/cmake_install.cmake", "/CMakeFiles/main.o",
             "/CMakeFiles/", "/../secret.html", "/%2e%2e/secret.html", "/..%2fsecret.html", "//etc/passwd",
             "/index.html/../cmake_install.cmake"]:
    connection = http.client.HTTPConnection(host.hostname, host.port, timeout=5)
    connection.putrequest("GET", path, skip_accept_encoding=True)  # the path exactly as written
    connection.endheaders()
    answer = connection.getresponse()
    body = answer.read().decode(errors="replace").splitlines()
    print(path, answer.status, body[0] if answer.status == 200 and body else "")
PY
expected="/index.html 200 <title>the page</title>
/pantrio.js 200 the program
/run.script 200 wait 1
/ 302 
/cmake_install.cmake 404 
/CMakeFiles/main.o 404 
/CMakeFiles/ 404 
/../secret.html 404 
/%2e%2e/secret.html 404 
/..%2fsecret.html 404 
//etc/passwd 404 
/index.html/../cmake_install.cmake 404 "
[ "$(cat "$work/answers")" = "$expected" ] ||
  fail "the server answered (path status first line):
$(cat "$work/answers")"
echo "PASS web script"
