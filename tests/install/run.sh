#!/bin/bash
# The packages under Wine, as a user meets them:
#   1. the zip unpacked into a folder of its own, and made again from what came out: the
#      same bytes, whatever the files' times and order on disk;
#   2. install_tests.exe (tests/install) in a fresh Wine prefix: silent install, first start,
#      install over it, both refusing while Pellory runs, uninstall, the zip's programs.
#
#   tests/install/run.sh [BUILD_DIR [DIST_DIR]]     (default build/windows and dist)
#
# The prefix, ~/.cache/pellory-wine/install-prefix (PELLORY_INSTALL_PREFIX chooses
# another), is replaced on every run by a copy of the Windows tests' prefix, so it never
# shares a wineserver with them. Prints one line per case; the exit status is non-zero on
# any failure.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build/windows}")
DIST=$(realpath -m "${2:-$ROOT/dist}")
CACHE=$HOME/.cache/pellory-wine
BASE=$CACHE/prefix
PREFIX=${PELLORY_INSTALL_PREFIX:-$CACHE/install-prefix}

die() { echo "install: $*" >&2; exit 1; }
[[ -f $BUILD/generated/version/product.env ]] || die "no $BUILD/generated/version/product.env"
. "$BUILD/generated/version/product.env"
SETUP=$DIST/Pellory-$VERSION_TEXT-setup.exe
ZIP=$DIST/Pellory-$VERSION_TEXT-win64.zip
TESTS=$BUILD/install_tests.exe
for f in "$SETUP" "$ZIP" "$TESTS"; do
  [[ -f $f ]] || die "no $f (tools/make-packages.sh makes the packages)"
done

# One run of this suite at a time, across checkouts: they share the prefix.
mkdir -p "$CACHE"
exec 8>"$CACHE/.install-lock"
flock 8

WORK=$(mktemp -d)
export WINEPREFIX=$PREFIX WINEDEBUG=-all
# No menu entries on this machine for the shortcuts, no web browser for the product page.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winebrowser.exe=d"
q() { "$@" </dev/null >/dev/null 2>&1 8>&-; }
cleanup() {
  q wineserver -k
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

FAILED=0
report() {  # report OK|FAIL NAME [REASON]
  echo "$1 $2${3:+: $3}"
  [[ $1 == ok ]] || FAILED=1
}

# 1. The zip: unpacked into a folder with a space in its name, then zipped again.
UNPACKED="$WORK/unpacked here"
mkdir -p "$UNPACKED"
python3 -m zipfile -e "$ZIP" "$UNPACKED" || die "cannot unpack $ZIP"
PORTABLE=$UNPACKED/Pellory-$VERSION_TEXT-win64
stamp=$(python3 -c 'import sys, zipfile, calendar
print(calendar.timegm(zipfile.ZipFile(sys.argv[1]).infolist()[0].date_time + (0, 0, 0)))' "$ZIP")
python3 "$ROOT/tools/reproducible-zip.py" "$WORK/again.zip" "$PORTABLE" "$stamp"
if cmp -s "$ZIP" "$WORK/again.zip"; then
  report ok zip_is_reproducible
else
  report FAIL zip_is_reproducible "made again from its own files, the zip differs"
fi

# 2. A fresh prefix: a copy of the Windows tests' one, made while no test run uses it, or a
# new one when there is none yet.
q wineserver -k
rm -rf "$PREFIX"
if [[ -f $BASE/system.reg ]]; then
  (flock -x 9; cp -a "$BASE" "$PREFIX") 9>"$CACHE/.lock"
fi
sh "$ROOT/tools/wine-up.sh" null 8>&- || die "cannot bring up the Wine prefix $PREFIX"

winpath() { local p=${1//\//\\}; echo "Z:$p"; }
PELLORY_SETUP=$(winpath "$SETUP") PELLORY_PORTABLE=$(winpath "$PORTABLE") \
  timeout -k 10 600 wine "$TESTS" </dev/null 2>&1 8>&- | tr -d '\r' | tee "$WORK/gtest.log"
rc=${PIPESTATUS[0]}
while read -r status name; do
  report "$status" "$name"
done < <(sed -n 's/^\[       OK \] \([^ ]*\).*/ok \1/p; s/^\[  FAILED  \] \([^ ]*\) (.*/FAIL \1/p' "$WORK/gtest.log")
grep -q '^\[  PASSED  \]' "$WORK/gtest.log" || report FAIL install_tests "exit $rc, no test summary"
((rc == 0)) || FAILED=1
exit $FAILED
