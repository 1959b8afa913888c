#!/bin/sh
# Puts Wine's Marlett symbol font into $WINEPREFIX's Fonts folder, where every Wine process
# finds it at start. Window frames draw their minimise, maximise and close buttons as
# Marlett characters; without the font they read "0", "1" and "r".
set -e
FONT=${PELLORY_MARLETT:-/usr/share/wine/fonts/marlett.ttf}
DEST=$WINEPREFIX/drive_c/windows/Fonts
[ -f "$DEST/marlett.ttf" ] && exit 0
if [ ! -f "$FONT" ]; then
  echo "wine-symbol-font: $FONT not found (install fonts-wine); caption buttons will show letters" >&2
  exit 0
fi
mkdir -p "$DEST"
cp "$FONT" "$DEST/marlett.ttf"
