#!/bin/sh
# Fuzzes one target for a while on every core, and keeps what it finds.
#
#   tools/fuzz-long.sh TARGET MINUTES      e.g. tools/fuzz-long.sh png 30
#
# TARGET is jpeg, png, gif, ico or image (fuzz/<TARGET>_fuzzer.cpp). The target
# runs in fork mode with one job per core. Its corpus lives outside the tree, in
# ${PELLORY_FUZZ_HOME:-~/.cache/pellory-fuzz}/<TARGET>/corpus, seeded from the
# shared image corpus, and is minimised (merged into a fresh folder) after the
# run. Every crash, timeout or out-of-memory input is copied into
# tests/data/<format>/malformed/ under a name that says what it broke, with a
# line in that folder's expected.txt: the failure the file must give from now
# on (edit the line if the fix gives another). The table test
# MalformedFiles.EachFailsAsExpected then runs it.
# Prints the executions, executions per second, coverage and finds.
set -eu

usage() { echo "usage: $0 jpeg|png|gif|ico|image MINUTES" >&2; exit 2; }
[ $# -eq 2 ] || usage
TARGET=$1
MINUTES=$2
case "$TARGET" in jpeg|png|gif|ico|image) ;; *) usage ;; esac
case "$MINUTES" in ''|*[!0-9]*) usage ;; esac

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${PELLORY_FUZZ_BUILD:-$ROOT/build/fuzz}
CORPUS_DIR=${PELLORY_CORPUS_DIR:-$ROOT/../shared/corpus}
HOME_DIR=${PELLORY_FUZZ_HOME:-$HOME/.cache/pellory-fuzz}/$TARGET
JOBS=${PELLORY_FUZZ_JOBS:-$(nproc)}
FUZZER=$BUILD/${TARGET}_fuzzer

if [ ! -x "$FUZZER" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DPELLORY_FUZZ=ON >/dev/null
  cmake --build "$BUILD" --target "${TARGET}_fuzzer"
fi

mkdir -p "$HOME_DIR/corpus" "$HOME_DIR/artifacts"
SEEDS=
if [ -d "$CORPUS_DIR" ]; then
  for d in bmp gif ico jpeg png odd; do
    [ -d "$CORPUS_DIR/$d" ] && SEEDS="$SEEDS $CORPUS_DIR/$d"
  done
fi
[ -d "$ROOT/fuzz/seeds/${TARGET}_fuzzer" ] && SEEDS="$SEEDS $ROOT/fuzz/seeds/${TARGET}_fuzzer"

LOG=$HOME_DIR/last-run.log
echo "fuzzing $TARGET for $MINUTES min on $JOBS cores; corpus $HOME_DIR/corpus; log $LOG"
# Fork mode keeps going after a crash, timeout or OOM, so one run collects them all.
# Each job starts from a handful of seeds; by default they are drawn mostly from the
# largest files of the corpus (the GIF jobs then spent their time on the heaviest
# animations: 340 executions per CPU second against 1770 with groups). With corpus
# groups a job draws its seeds from one band of sizes, the bands taken in turn.
# shellcheck disable=SC2086
TIMER=
[ -x /usr/bin/time ] && TIMER="/usr/bin/time -f %U_%S -o $HOME_DIR/cpu.txt"
rm -f "$HOME_DIR/cpu.txt"
$TIMER "$FUZZER" -fork="$JOBS" -fork_corpus_groups=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time=$((MINUTES * 60)) -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$HOME_DIR/artifacts/" \
  "$HOME_DIR/corpus" $SEEDS >"$LOG" 2>&1 || true

# Minimise: merge into a fresh folder, keeping one input per feature.
rm -rf "$HOME_DIR/corpus.min"
mkdir -p "$HOME_DIR/corpus.min"
"$FUZZER" -merge=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  "$HOME_DIR/corpus.min" "$HOME_DIR/corpus" >"$HOME_DIR/merge.log" 2>&1 || true
if [ -n "$(ls -A "$HOME_DIR/corpus.min")" ]; then
  rm -rf "$HOME_DIR/corpus"
  mv "$HOME_DIR/corpus.min" "$HOME_DIR/corpus"
fi

# The format a find belongs to: the target's own, or for the whole-pipeline
# target what its first bytes say.
format_of() {
  case "$TARGET" in
    jpeg|png|gif|ico) echo "$TARGET"; return ;;
  esac
  magic=$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')
  case "$magic" in
    ffd8ff*) echo jpeg ;;
    474946383761*|474946383961*) echo gif ;;
    89504e470d0a1a0a*) echo png ;;
    424d*) echo bmp ;;
    00000100*) echo ico ;;
    *) echo other ;;
  esac
}

extension_of() {
  case "$1" in jpeg) echo jpg ;; other) echo bin ;; *) echo "$1" ;; esac
}

FOUND=0
for artifact in "$HOME_DIR"/artifacts/crash-* "$HOME_DIR"/artifacts/timeout-* "$HOME_DIR"/artifacts/oom-* "$HOME_DIR"/artifacts/leak-*; do
  [ -f "$artifact" ] || continue
  kind=${artifact##*/}
  kind=${kind%%-*}
  format=$(format_of "$artifact")
  hash=$(sha1sum "$artifact" | cut -c1-12)
  dir=$ROOT/tests/data/$format/malformed
  name="${TARGET}-${kind}-${hash}.$(extension_of "$format")"
  mkdir -p "$dir"
  if [ ! -f "$dir/$name" ]; then
    cp "$artifact" "$dir/$name"
    # Until the fault is fixed and the line edited, the file must at least
    # fail cleanly: no output, a named reason, no crash.
    printf '%s\tfails\t# found by %s_fuzzer (%s), %s\n' "$name" "$TARGET" "$kind" "$(date -u +%Y-%m-%d)" >>"$dir/expected.txt"
    FOUND=$((FOUND + 1))
    echo "kept $dir/$name"
  fi
  mv "$artifact" "$artifact.kept"
done

# The run's own figures, from libFuzzer's last status line and final stats.
last=$(grep -E '#[0-9]+' "$LOG" | tail -1 || true)
execs=$(echo "$last" | sed -n 's/.*#\([0-9]*\).*/\1/p')
cov=$(echo "$last" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
ft=$(echo "$last" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
crashes=$(grep -c -E '^==[0-9]+== ERROR|deadly signal|Test unit written' "$LOG" || true)
seconds=$((MINUTES * 60))
# On a shared machine the wall-clock rate says as much about the other load as about
# the target; the rate per CPU second is the target's own.
cpu=$(tr '_' ' ' <"$HOME_DIR/cpu.txt" 2>/dev/null | awk '{printf "%.0f", $1 + $2}')
cpu=${cpu:-0}
echo "target:      $TARGET"
echo "executions:  ${execs:-?} in ${MINUTES} min (${JOBS} jobs): $(( ${execs:-0} / seconds )) exec/s;" \
     "$cpu CPU s: $(( ${execs:-0} / (cpu > 0 ? cpu : 1) )) exec per CPU second; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "coverage:    cov ${cov:-?}, features ${ft:-?}"
echo "corpus:      $(ls "$HOME_DIR/corpus" | wc -l) inputs after minimising"
echo "finds:       $FOUND new input(s) kept in tests/data/*/malformed/ (${crashes} fault report(s) in the log)"
