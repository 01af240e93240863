#!/usr/bin/env bash
# scripts/bootstrap-web's check of whether the package sources offer a package, run as the script
# runs it (under pipefail) against a stand-in apt-cache: a long answer with the candidate near the
# top must read as offered (a reader that stops at its match kills the writer with SIGPIPE, and the
# pipe's status would then say "not offered"), a "(none)" candidate and a failing apt-cache as not.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check=$(grep '^has_candidate()' "$root/scripts/bootstrap-web")
[ -n "$check" ] || { echo "FAIL: no has_candidate() in scripts/bootstrap-web"; exit 1; }
eval "$check"

# apt-cache policy PACKAGE, as the stand-in's answer file for PACKAGE says (missing: exit 100).
cat >"$work/apt-cache" <<'SH'
#!/usr/bin/env bash
f="$APT_ANSWERS/$2"
[ -f "$f" ] || exit 100
cat "$f"
SH
chmod +x "$work/apt-cache"
mkdir "$work/answers"
{
  echo "emscripten:"
  echo "  Installed: (none)"
  echo "  Candidate: 3.1.6~dfsg-5"
  echo "  Version table:"
  # Far more than a pipe holds, so that the writer is still writing when the reader has its match.
  for i in $(seq 1 20000); do echo "     3.1.$i~dfsg-1 500 http://deb.example/debian bookworm/main amd64 Packages"; done
} >"$work/answers/long"
printf 'nothing:\n  Installed: (none)\n  Candidate: (none)\n' >"$work/answers/none"

failures=0
for row in "long:0" "none:1" "absent:1"; do
  name=${row%%:*} want=${row#*:}
  for run in 1 2 3 4 5; do
    got=0
    PATH="$work:$PATH" APT_ANSWERS="$work/answers" has_candidate "$name" || got=$?
    [ "$got" -eq 0 ] && got=0 || got=1
    if [ "$got" -ne "$want" ]; then
      echo "FAIL: package '$name' read as $([ $got -eq 0 ] && echo offered || echo 'not offered') (run $run)"
      failures=$((failures + 1))
      break
    fi
  done
done
[ "$failures" -eq 0 ] && echo "ok: the package check reads long, empty and failing answers right"
exit "$failures"
