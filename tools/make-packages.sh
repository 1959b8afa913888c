#!/bin/bash
# Makes the Windows packages from a Windows build folder:
#   <dist>/Pellory-<version>-win64.zip   Pellory.exe, pellory-batch.exe, README.txt and the
#                                        licences, in a folder of the same name
#   <dist>/Pellory-<version>-setup.exe   the per-user installer (NSIS, packaging/Pellory.nsi)
#   <dist>/SHA256SUMS                    of both
#
#   tools/make-packages.sh [BUILD_DIR [DIST_DIR]]     (default build/windows and dist)
#
# <version> is the language pack's version text (1.10). The zip holds its entries in name
# order with one time, the commit's (or SOURCE_DATE_EPOCH), so two builds of one commit
# give the same bytes.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build/windows}")
DIST=$(realpath -m "${2:-$ROOT/dist}")
ENV_FILE=$BUILD/generated/version/product.env
ICON=$BUILD/generated/resources/pellory.ico

die() { echo "make-packages.sh: $*" >&2; exit 1; }
for f in "$BUILD/Pellory.exe" "$BUILD/pellory-batch.exe" "$ENV_FILE" "$ICON"; do
  [[ -f $f ]] || die "no $f: build $BUILD first"
done
command -v makensis >/dev/null || die "no makensis: run tools/install-deps.sh"
# PRODUCT_NAME REGISTRY_NAME VERSION_TEXT FILE_VERSION COMPANY COPYRIGHT, checked by CMake
# when it wrote them (cmake/ProductVersion.cmake).
. "$ENV_FILE"

# The licences of what the programs link statically, as Debian ships them with the very
# sources the libraries were built from.
LICENCES=(
  "libjpeg-turbo.txt:/usr/share/doc/libjpeg62-turbo/copyright"
  "libpng.txt:/usr/share/doc/libpng16-16/copyright"
  "zlib.txt:/usr/share/doc/libz-mingw-w64/copyright"
  "mingw-w64-runtime.txt:/usr/share/doc/mingw-w64-common/copyright"
)

# crlf SOURCE TARGET: the text with Windows line ends (Notepad before Windows 10 needs them).
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

NAME=Pellory-$VERSION_TEXT-win64
STAGE=$DIST/.stage/$NAME
rm -rf "$DIST/.stage"
mkdir -p "$STAGE/licences"
cp "$BUILD/Pellory.exe" "$BUILD/pellory-batch.exe" "$STAGE/"
guide=$(<"$ROOT/packaging/README.txt")
for v in PRODUCT_NAME REGISTRY_NAME VERSION_TEXT COMPANY COPYRIGHT; do
  guide=${guide//@$v@/"${!v}"}
done
printf '%s\n' "$guide" >"$STAGE/README.txt.lf"
crlf "$STAGE/README.txt.lf" "$STAGE/README.txt"
rm "$STAGE/README.txt.lf"
for entry in "${LICENCES[@]}"; do
  [[ -f ${entry#*:} ]] || die "no ${entry#*:}: run tools/install-deps.sh"
  crlf "${entry#*:}" "$STAGE/licences/${entry%%:*}"
done

STAMP=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || echo 0)}
# The installer keeps each file's time too.
find "$STAGE" -exec touch -h -d "@$STAMP" {} +
ZIP=$DIST/$NAME.zip
python3 "$ROOT/tools/reproducible-zip.py" "$ZIP" "$STAGE" "$STAMP"

SETUP=$DIST/Pellory-$VERSION_TEXT-setup.exe
makensis -V2 -INPUTCHARSET UTF8 \
  "-DPRODUCT_NAME=$PRODUCT_NAME" "-DREGISTRY_NAME=$REGISTRY_NAME" "-DVERSION_TEXT=$VERSION_TEXT" \
  "-DFILE_VERSION=$FILE_VERSION" "-DCOMPANY=$COMPANY" "-DCOPYRIGHT=$COPYRIGHT" \
  "-DSTAGE=$STAGE" "-DICON=$ICON" "-DOUTFILE=$SETUP" "$ROOT/packaging/Pellory.nsi" >/dev/null

(cd "$DIST" && sha256sum "$(basename "$ZIP")" "$(basename "$SETUP")" >SHA256SUMS)
echo "make-packages.sh: $(cd "$DIST" && ls -l --time-style=+ "$(basename "$ZIP")" "$(basename "$SETUP")" |
                            awk '{ printf "%s%s (%d bytes)", sep, $NF, $5; sep = ", " }')"
