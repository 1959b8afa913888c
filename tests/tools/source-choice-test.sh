#!/bin/bash
# Which source version build-mingw-deps.sh builds when the archive cannot deliver the
# installed one. The apt calls go to a fake (PELLORY_APT), so no network is needed.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
TMP=$(mktemp -d); trap 'rm -rf "$TMP"' EXIT

# The fake apt: FAKE_SERVED lists the versions the archive indexes, FAKE_DOWNLOADS the ones
# that really download (the others answer like a 404).
cat >"$TMP/apt" <<'FAKE'
#!/bin/bash
case $1 in
  showsrc) for v in $FAKE_SERVED; do printf 'Package: %s\nVersion: %s\n\n' "$2" "$v"; done ;;
  source) v=${2#*=}
          for ok in $FAKE_DOWNLOADS; do
            [[ $ok == "$v" ]] && { mkdir -p "${2%%=*}-$v"; exit 0; }
          done
          echo "E: Failed to fetch ${2%%=*}_$v.dsc  404  Not Found" >&2; exit 100 ;;
  add-deb-src) echo add-deb-src >>"$FAKE_LOG" ;;
esac
FAKE
chmod +x "$TMP/apt"

pass=0 fail=0
# case INSTALLED "SERVED" "DOWNLOADS" EXPECTED   (EXPECTED "-" = the script must fail)
case_() {
  local installed=$1 expected=$4 out got
  rm -rf "$TMP/w"
  out=$(PELLORY_APT="$TMP/apt" FAKE_SERVED=$2 FAKE_DOWNLOADS=$3 FAKE_LOG="$TMP/log" \
        "$ROOT/tools/build-mingw-deps.sh" --fetch-source "$TMP/w" libpng1.6 "$installed" 2>"$TMP/err")
  if [[ $? == 0 ]]; then got=$(sed -n 's/^libpng1.6 \([^ ]*\) .*/\1/p' "$TMP/w/versions")
  else got=-; fi
  if [[ $got == "$expected" && ( $got == - || -d $out ) ]]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL: installed $installed, served [$2], downloads [$3]: chose $got, expected $expected"
    sed 's/^/    /' "$TMP/err"
  fi
}

u=1.6.39-2+deb12u
# The installed version downloads: it is taken.
case_ ${u}4 "${u}3 ${u}4 ${u}5"         "${u}3 ${u}4 ${u}5"  ${u}4
# The machine that failed: deb12u4 installed, u5 and u6 indexed, u6 answering 404.
case_ ${u}4 "${u}5 ${u}6"                "${u}5"              ${u}5
# Only newer ones: the nearest newer that downloads.
case_ ${u}4 "${u}5 ${u}6"                "${u}6"              ${u}6
# Installed one indexed but not served: the nearest, and the newer at equal distance.
case_ ${u}5 "${u}4 ${u}5 ${u}6"          "${u}4 ${u}6"        ${u}6
case_ ${u}5 "${u}3 ${u}4 ${u}5 ${u}6"    "${u}3 ${u}4"        ${u}4
# The same upstream release before another one, even a nearer one.
case_ ${u}4 "1.6.38-1 ${u}6 1.6.40-1"    "1.6.38-1 ${u}6 1.6.40-1" ${u}6
case_ ${u}4 "1.6.38-1 1.6.40-1"          "1.6.38-1 1.6.40-1"  1.6.40-1
# Nothing downloads, or nothing is served: a clear failure.
case_ ${u}4 "${u}5 ${u}6"                ""                   -
case_ ${u}4 ""                           ""                   -

# deb-src entries are added only when the installed version is not indexed.
rm -f "$TMP/log"
case_ ${u}4 "${u}4" "${u}4" ${u}4
[[ ! -f $TMP/log ]] || { fail=$((fail + 1)); echo "FAIL: deb-src added although the version is indexed"; }
case_ ${u}4 "${u}5" "${u}5" ${u}5
[[ -f $TMP/log ]] || { fail=$((fail + 1)); echo "FAIL: deb-src not added for an unindexed version"; }

echo "source choice: $pass passed, $fail failed"
((fail == 0))
