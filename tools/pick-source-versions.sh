#!/bin/bash
# pick-source-versions.sh WANTED < served-versions
# Orders the source versions an archive serves (one a line on stdin) by how near each is to
# the wanted one, nearest first, and prints them one a line. The wanted version itself comes
# first when served. Nearness is the distance in Debian version order; versions of the same
# upstream release come before any other, and between two equally near ones the newer wins
# (a newer Debian revision is usually a security fix on top of the wanted one).
set -euo pipefail
want=$1
upstream() { local v=${1#*:}; echo "${v%-*}"; }

mapfile -t served < <(grep -v '^$' | sort -u -V)
(( ${#served[@]} )) || exit 0
# The position the wanted version has, or would have, in the sorted list.
mapfile -t all < <(printf '%s\n' "${served[@]}" "$want" | sort -u -V)
pos=0
for i in "${!all[@]}"; do [[ ${all[$i]} == "$want" ]] && pos=$i; done
wanted_served=0
printf '%s\n' "${served[@]}" | grep -qxF "$want" && wanted_served=1
for i in "${!all[@]}"; do
  v=${all[$i]}
  if [[ $v == "$want" ]]; then
    ((wanted_served)) || continue
    dist=0
  else
    dist=$(( i > pos ? 2 * (i - pos) - 1 : 2 * (pos - i) ))   # newer before older at equal distance
  fi
  same=1; [[ $(upstream "$v") == "$(upstream "$want")" ]] && same=0
  printf '%d %06d %s\n' "$same" "$dist" "$v"
done | sort -k1,1n -k2,2n | cut -d' ' -f3
