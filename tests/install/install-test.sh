#!/usr/bin/env bash
# The desktop install: `cmake --install BUILD --prefix TMP`, then the installed game started from
# elsewhere with no --content for a few headless frames (it must find the installed content, which
# its log names), the units pointing at the installed program, and the desktop entry and AppStream
# description passing their validators.
#   install-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
id=example.marlowin.Marlowin
fail=0
need() { [ -e "$prefix/$1" ] || { echo "FAIL: $1 is not installed"; fail=1; }; }
need bin/marlowin
need share/marlowin/content/Catalogue/Levels.txt
need share/applications/$id.desktop
need share/metainfo/$id.metainfo.xml
for size in 48 64 128 256 512; do need share/icons/hicolor/${size}x$size/apps/$id.png; done
need lib/systemd/user/marlowin-reminders.service
need lib/systemd/user/marlowin-reminders.timer
[ -z "$(find "$prefix/share/marlowin/content" -name '*.md')" ] || { echo "FAIL: the content's notes were installed"; fail=1; }
grep -qx "ExecStart=$prefix/bin/marlowin reminders deliver" "$prefix/lib/systemd/user/marlowin-reminders.service" ||
  { echo "FAIL: the installed service does not run the installed program"; fail=1; }

# Started from another folder, with the data in a fresh one: five frames and a clean exit.
(cd "$work" && "$prefix/bin/marlowin" --headless --frames 5 --data-dir "$work/data" --log-level info >"$work/run.log" 2>&1) ||
  { echo "FAIL: the installed game did not run"; cat "$work/run.log"; fail=1; }
grep -q "content $prefix/share/marlowin/content" "$work/run.log" ||
  { echo "FAIL: the installed game did not use the installed content"; grep -i "content" "$work/run.log" | head -3; fail=1; }

appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { echo "FAIL: appstreamcli validate"; cat "$work/appstream.log"; fail=1; }
desktop-file-validate "$prefix/share/applications/$id.desktop" || { echo "FAIL: desktop-file-validate"; fail=1; }
[ "$fail" -eq 0 ] && echo "ok: installed, ran from the prefix on its own content, and validated"
exit "$fail"
