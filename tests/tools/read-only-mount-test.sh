#!/bin/bash
# A file on read-only media, seen from outside: the batch tool (and, on the Windows build,
# the main window) must say that its folder takes no files, not convert nothing quietly.
#
#   read-only-mount-test.sh WORK WINDOW_TESTS BATCH [ARGS...]
#
# WORK is a scratch folder. WINDOW_TESTS is the Windows test program (empty natively).
# BATCH [ARGS...] runs pellory-batch (under Wine on the Windows build: "wine ...exe").
# The read-only place is a read-only bind mount, which needs root (or CAP_SYS_ADMIN):
# without it the test is skipped (exit 77) and says so.
set -u
WORK=$1 WINDOW_TESTS=$2
shift 2
SRC=$WORK/source MNT=$WORK/read-only OPEN=$WORK/open
HERE=$(cd "$(dirname "$0")/../.." && pwd)
FIXTURE=$HERE/tests/data/bmp/pal8os2.bmp

umount "$MNT" 2>/dev/null
rm -rf "$WORK"
mkdir -p "$SRC" "$MNT" "$OPEN"
cp "$FIXTURE" "$SRC/a.bmp"
cp "$FIXTURE" "$OPEN/b.bmp"
if ! mount --bind "$SRC" "$MNT" 2>/dev/null; then
  echo "SKIP: cannot make a read-only mount here (needs root or CAP_SYS_ADMIN)"
  exit 77
fi
trap 'umount "$MNT" 2>/dev/null' EXIT
if ! mount -o remount,bind,ro "$MNT" 2>/dev/null || touch "$MNT/x" 2>/dev/null; then
  echo "SKIP: the bind mount did not become read-only"
  exit 77
fi

# The program's own form of a path: Z:\... under Wine.
own() {
  if [[ -n $WINDOW_TESTS ]]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi
}

fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

# The read-only file first: the run goes on to the other folder's file.
"$@" --sharpen 50 -j 1 "$(own "$MNT/a.bmp")" "$(own "$OPEN/b.bmp")" >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
cat "$WORK/out.txt" "$WORK/err.txt"
check "exit status 1 (a file failed), got $status" '[[ $status == 1 ]]'
check "the read-only file is named with the folder message" \
  'grep -q "a.bmp: the output folder is inaccessible or write-protected" "$WORK/err.txt"'
check "nothing was written beside it" '[[ $(ls "$SRC") == a.bmp ]]'
check "the other folder's file was converted" '[[ -f "$OPEN/b (SH +50%).bmp" ]]'

if [[ -n $WINDOW_TESTS ]]; then
  PELLORY_READ_ONLY_FOLDER=$(own "$MNT") ${WINE:-wine} "$WINDOW_TESTS" \
    --gtest_filter='MainDialogWindow.AFolderOnReadOnlyMediaShowsTheMessage:MainDialogWindow.ARunWithAFileOnReadOnlyMediaEndsSayingHowManyAndWhere' \
    >"$WORK/window.txt" 2>&1
  status=$?
  grep -E '^\[ +(OK|FAILED|SKIPPED) +\]|Failure|Expected|Which is' "$WORK/window.txt"
  check "the window shows the folder message (exit $status)" \
    '[[ $status == 0 ]] && grep -q "^\[       OK \] MainDialogWindow.AFolderOnReadOnlyMediaShowsTheMessage" "$WORK/window.txt"'
  check "the window's run ends saying which output it could not write, and where" \
    'grep -q "^\[       OK \] MainDialogWindow.ARunWithAFileOnReadOnlyMediaEndsSayingHowManyAndWhere" "$WORK/window.txt"'
fi
exit $fail
