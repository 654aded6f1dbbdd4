#!/usr/bin/env bash
# Figures of the game's sound, by measuring rather than by tests:
#  1. each synthesised sound written to WAV and measured with sox (peak, RMS, clipping), with
#     a spectrogram PNG of each in the output directory;
#  2. the time from a frame's input to the first sample of the sound it starts being mixed,
#     over the effects of an autoplay in the window (SDL's dummy audio driver unless AUDIO=real);
#  3. the CPU of the window standing idle for SECONDS with sound on and nothing playing (the
#     music switched off) against --mute, where no audio device is opened at all.
# Needs xvfb-run and sox. BUILD_DIR picks the build (default build); OUT the output directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${OUT:-$(mktemp -d)}
seconds=${SECONDS_IDLE:-20}
mkdir -p "$out"
cmake --build "$build" -j8 --target facepuzzle sound_wav >/dev/null
game="$build/facepuzzle"
[ "${AUDIO:-}" = real ] || export SDL_AUDIODRIVER=dummy
window() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

echo "== the sounds (sox stat of each WAV; full scale is 1.0)"
"$build/sound_wav" "$out" >/dev/null
printf "%-9s %7s %9s %9s %8s\n" sound seconds peak rms clipped
for f in "$out"/*.wav; do
  n=$(basename "$f" .wav)
  stat=$(sox "$f" -n stat 2>&1)
  len=$(awk '/Length/ {print $3}' <<<"$stat")
  max=$(awk '/Maximum amplitude/ {print $3}' <<<"$stat")
  min=$(awk '/Minimum amplitude/ {print $3}' <<<"$stat")
  rms=$(awk '/RMS     amplitude/ {print $3}' <<<"$stat")
  peak=$(python3 -c "print(f'{max(abs($max), abs($min)):.3f}')")
  clip=$(python3 -c "print('yes' if max(abs($max), abs($min)) >= 0.999 else 'no')")
  printf "%-9s %7.2f %9s %9.3f %8s\n" "$n" "$len" "$peak" "$rms" "$clip"
  sox "$f" -n spectrogram -o "$out/$n-spectrogram.png" -t "$n" >/dev/null 2>&1 || true
done
echo "spectrograms and WAVs in $out"

echo "== latency: frame input to the first sample mixed (autoplay of 3 levels in the window)"
window "$game" --data-dir "$out/latency" --seed 3 --autoplay 3 --stats 2>&1 | grep "sound through" || true

echo "== CPU standing idle for $seconds s: sound on with nothing playing, against --mute"
# The music switch off, through the settings panel as a player would.
printf '0.3 tap 985 225\n1.2 tap 540 735\n1.5 quit\n' >"$out/music-off.txt"
"$game" --headless --data-dir "$out/idle" --script "$out/music-off.txt" >/dev/null
cpu() {  # user + system seconds of one idle run
  /usr/bin/time -o "$out/time.txt" -f "%U %S" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --data-dir "$out/idle" --seconds "$seconds" "$@" >/dev/null 2>&1
  awk '{print $1 + $2}' "$out/time.txt"
}
on=$(cpu); off=$(cpu --mute); on2=$(cpu); off2=$(cpu --mute)
python3 - "$seconds" "$on" "$off" "$on2" "$off2" <<'PY'
import sys
s, on, off, on2, off2 = map(float, sys.argv[1:])
won, woff = (on + on2) / 2, (off + off2) / 2
print(f"sound on, idle: {won:.2f} s CPU; muted: {woff:.2f} s CPU; difference {100 * (won - woff) / s:+.2f} % of a core")
PY
