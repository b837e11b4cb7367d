#!/usr/bin/env bash
# Rebuilds the game's own sound effects and music loops in assets/sounds/ from nothing but sox
# synthesis: plucked strings, soft pads, marimba-like notes, filtered noise and a little reverb.
# The tools are needed only here, to rebuild the assets, never for the build.
#   tools/make_sounds.sh            rebuild every sound
#   tools/make_sounds.sh --report   also print duration, size and RMS of each file
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/sounds"
mkdir -p "$out"

need=()
for p in sox libsox-fmt-all vorbis-tools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ "${#need[@]}" -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

SR=44100
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# sox in repeatable mode (fixed seeds for noise, pluck and dither), errors only.
sx() { sox -R -V1 "$@"; }
# A fresh temporary file name.
tmp() { mktemp -p "$work" XXXXXXXX.wav; }
calc() { awk "BEGIN { printf \"%.6f\", $* }"; }
# Frequency in Hz of a note name: C4, F#3, Bb5 (A4 = 440).
hz() {
  awk -v n="$1" 'BEGIN {
    split("C D E F G A B", names, " "); split("0 2 4 5 7 9 11", semis, " ")
    letter = substr(n, 1, 1); rest = substr(n, 2); acc = 0
    if (substr(rest, 1, 1) == "#") { acc = 1; rest = substr(rest, 2) }
    else if (substr(rest, 1, 1) == "b") { acc = -1; rest = substr(rest, 2) }
    for (i = 1; i <= 7; i++) if (names[i] == letter) s = semis[i]
    midi = 12 * (rest + 1) + s + acc
    printf "%.3f", 440 * 2 ^ ((midi - 69) / 12)
  }'
}

# One note of a voice, exactly `dur` seconds long, mono 16-bit: voice KIND OUT DUR NOTE[+NOTE...]
voice() {
  local kind="$1" o="$2" d="$3" notes="${4:-}"
  local f=""
  if [[ "$notes" =~ ^[A-G] ]]; then f="$(hz "${notes%%+*}")"; fi
  case "$kind" in
    rest)
      sx -n -r $SR -b 16 -c 1 "$o" synth "$d" sine 100 vol 0 ;;
    pluck)  # a nylon-like plucked string
      sx -n -r $SR -b 16 -c 1 "$o" synth "$d" pluck "$f" lowpass 2600 fade q 0.004 "$d" 0.06 ;;
    stac)  # the same string, damped after a short touch
      local g; g="$(calc "$d < 0.16 ? $d : 0.16")"
      sx -n -r $SR -b 16 -c 1 "$o" synth "$d" pluck "$f" lowpass 2400 fade q 0.003 "$g" 0.05 pad 0 "$(calc "$d - $g")" ;;
    bass)  # a round low pluck
      sx -n -r $SR -b 16 -c 1 "$o" synth "$d" pluck "$f" lowpass 700 fade q 0.005 "$d" 0.08 ;;
    softbass)  # a triangle with a gentle attack
      sx -n -r $SR -b 16 -c 1 "$o" synth "$d" triangle "$f" lowpass 500 fade h 0.03 "$d" "$(calc "$d * 0.5")" ;;
    marimba)  # a struck bar: fundamental and a quieter fourth partial, fast decay
      local a="$work/m_a.wav" b="$work/m_b.wav"
      sx -n -r $SR -b 16 -c 1 "$a" synth "$d" sine "$f" fade l 0.003 "$d" "$(calc "$d - 0.003")"
      sx -n -r $SR -b 16 -c 1 "$b" synth "$d" sine "$(calc "$f * 4")" fade l 0.002 "$d" "$(calc "$d - 0.002")" vol 0.25
      sx -m "$a" "$b" -b 16 "$o" lowpass 5000 fade q 0 "$d" 0.02 ;;
    bell)  # a soft chime: three inharmonic partials
      sx -n -r $SR -b 16 "$o" synth "$d" sine "$f" sine "$(calc "$f * 2.01")" sine "$(calc "$f * 3.97")" \
        remix 1v0.6,2v0.3,3v0.1 fade l 0.004 "$d" "$(calc "$d - 0.004")" ;;
    pad)  # a chord of detuned sine pairs that breathes in and out
      local args=() n chord
      IFS='+' read -ra chord <<<"$notes"
      for n in "${chord[@]}"; do
        args+=(sine "$(hz "$n")" sine "$(calc "$(hz "$n") * 1.004")")
      done
      sx -n -r $SR -b 16 "$o" synth "$d" "${args[@]}" remix - lowpass 1400 \
        fade h "$(calc "$d * 0.25")" "$d" "$(calc "$d * 0.3")" ;;
    kick)  # a soft low thump
      sx -n -r $SR -b 16 -c 1 "$o" synth 0.16 sine 120-45 fade q 0.002 0.16 0.14 lowpass 300 pad 0 "$(calc "$d - 0.16")" ;;
    hat)  # a light tick of high noise
      sx -n -r $SR -b 16 -c 1 "$o" synth 0.035 whitenoise highpass 7000 fade q 0.001 0.035 0.03 vol 0.5 \
        pad 0 "$(calc "$d - 0.035")" ;;
    snap)  # a finger snap: a burst of mid noise
      sx -n -r $SR -b 16 -c 1 "$o" synth 0.05 whitenoise band 2300 900 fade q 0.001 0.05 0.045 \
        pad 0 "$(calc "$d - 0.05")" ;;
    *) echo "make_sounds: unknown voice $kind" >&2; exit 1 ;;
  esac
}

# One line of music: line OUT VOICE BEAT_SECONDS "NOTE:BEATS NOTE:BEATS ..." (r = rest, chords with +).
line() {
  local o="$1" kind="$2" beat="$3" pattern="$4" tok p d parts=()
  for tok in $pattern; do
    d="$(calc "${tok##*:} * $beat")"
    p="$(tmp)"
    if [ "${tok%%:*}" = r ]; then voice rest "$p" "$d"; else voice "$kind" "$p" "$d" "${tok%%:*}"; fi
    parts+=("$p")
  done
  sx "${parts[@]}" "$o"
}

# Mixes layers into a seamless loop of exactly `len` seconds: loop OUT LEN VOL FILE [VOL FILE...].
# The mix is played twice through the reverb and the second pass kept, so the reverb tail of the
# end flows into the start when the file loops.
loop() {
  local o="$1" len="$2"
  shift 2
  local mix args=()
  mix="$(tmp)"
  while [ "$#" -gt 0 ]; do
    args+=(-v "$1" "$2")
    shift 2
  done
  sx -m "${args[@]}" -e floating-point -b 32 "$mix" trim 0 "$len"
  local twice
  twice="$(tmp)"
  sx "$mix" "$mix" -e floating-point -b 32 "$twice"
  sx "$twice" -b 16 "$o" reverb 35 60 70 trim "$len" "$len" norm -3
}

# Encodes a 16-bit WAV to OGG Vorbis at quality q (fixed stream serial, so rebuilds are identical).
encode() {
  local wav="$1" name="$2" q="$3"
  oggenc -Q -q "$q" -s 20240 -o "$out/$name.ogg" "$wav"
}

# Effects: build the WAV, then encode it.
effect() {
  local name="$1" wav="$2" q="${3:-3}"
  encode "$wav" "$name" "$q"
}

# ---- Effects ----

# click: a soft wooden tock for buttons.
a="$(tmp)"; b="$(tmp)"; w="$(tmp)"
sx -n -r $SR -b 16 -c 1 "$a" synth 0.07 pluck 1318.5 lowpass 3500 fade q 0.001 0.07 0.06
sx -n -r $SR -b 16 -c 1 "$b" synth 0.03 sine 1900-900 fade q 0.001 0.03 0.028 vol 0.4
sx -m "$a" "$b" -b 16 "$w" pad 0 0.02 norm -6
effect click "$w"

# pop: a quick falling bubble.
w="$(tmp)"
sx -n -r $SR -b 16 -c 1 "$w" synth 0.09 sine 900-200 fade q 0.002 0.09 0.07 pad 0 0.05 reverb 20 norm -4
effect pop "$w"

# locked: a soft, low double knock for a press on something not open yet.
a="$(tmp)"; b="$(tmp)"; w="$(tmp)"
sx -n -r $SR -b 16 -c 1 "$a" synth 0.06 pluck 392 lowpass 1200 fade q 0.001 0.06 0.05 pad 0 0.035
sx -n -r $SR -b 16 -c 1 "$b" synth 0.08 pluck 330 lowpass 1000 fade q 0.001 0.08 0.07
sx "$a" "$b" -b 16 "$w" pad 0 0.03 norm -9
effect locked "$w"

# whoosh: a breath of filtered noise.
w="$(tmp)"
sx -n -r $SR -b 16 -c 1 "$w" synth 0.5 pinknoise band -n 1800 1400 fade h 0.15 0.5 0.3 norm -5
effect whoosh "$w"

# stretch: a rubbery rising twang as the arm stretches.
a="$(tmp)"; b="$(tmp)"; w="$(tmp)"
sx -n -r $SR -b 16 -c 1 "$a" synth 0.42 sine 190-520 tremolo 16 35 fade q 0.02 0.42 0.15
sx -n -r $SR -b 16 -c 1 "$b" synth 0.42 triangle 95-260 lowpass 900 fade q 0.02 0.42 0.15 vol 0.6
sx -m "$a" "$b" -b 16 "$w" norm -5
effect stretch "$w"

# win: a plucked C major arpeggio that rings out as a chord.
parts=()
for n in C5 E5 G5; do p="$(tmp)"; voice pluck "$p" 0.09 "$n"; parts+=("$p"); done
a="$(tmp)"; sx "${parts[@]}" "$a"
b="$(tmp)"; sx -n -r $SR -b 16 "$b" synth 1.1 pluck "$(hz C5)" pluck "$(hz E5)" pluck "$(hz G5)" pluck "$(hz C6)" \
  remix - lowpass 3000 fade q 0.003 1.1 0.5
w="$(tmp)"; sx "$a" "$b" -b 16 "$w" pad 0 0.3 reverb 40 50 60 norm -3
effect win "$w"

# win_hal: the seasonal win, a tremolo organ in A minor that turns bright at the end.
parts=()
for n in A4 C5 E5; do
  p="$(tmp)"; sx -n -r $SR -b 16 -c 1 "$p" synth 0.14 triangle "$(hz "$n")" fade q 0.005 0.14 0.04; parts+=("$p")
done
a="$(tmp)"; sx "${parts[@]}" "$a"
b="$(tmp)"; sx -n -r $SR -b 16 "$b" synth 1.0 triangle "$(hz A4)" triangle "$(hz C#5)" triangle "$(hz E5)" triangle "$(hz A5)" \
  remix - tremolo 7 40 lowpass 2500 fade q 0.01 1.0 0.55
w="$(tmp)"; sx "$a" "$b" -b 16 "$w" pad 0 0.3 reverb 55 40 80 norm -3
effect win_hal "$w"

# lose: a soft comic "wah wah wah waah", falling semitones on a mellow reed.
parts=()
for pattern in G4:0.26 F#4:0.26 F4:0.26; do
  p="$(tmp)"; sx -n -r $SR -b 16 -c 1 "$p" synth "${pattern##*:}" sawtooth "$(hz "${pattern%%:*}")" lowpass 900 \
    fade h 0.03 "${pattern##*:}" 0.08; parts+=("$p")
done
p="$(tmp)"; sx -n -r $SR -b 16 -c 1 "$p" synth 0.8 sawtooth "$(hz E4)" lowpass 800 tremolo 6 45 fade h 0.03 0.8 0.45
parts+=("$p")
w="$(tmp)"; sx "${parts[@]}" -b 16 "$w" pad 0 0.2 reverb 25 norm -4
effect lose "$w"

# lose_hal: the seasonal loss, a ghostly falling minor line.
parts=()
for pattern in E4:0.24 D#4:0.24 D4:0.24; do
  p="$(tmp)"; sx -n -r $SR -b 16 -c 1 "$p" synth "${pattern##*:}" triangle "$(hz "${pattern%%:*}")" tremolo 9 50 \
    fade h 0.03 "${pattern##*:}" 0.07; parts+=("$p")
done
p="$(tmp)"; sx -n -r $SR -b 16 -c 1 "$p" synth 0.9 triangle "$(hz C#4)-$(hz A3)" tremolo 7 60 fade h 0.03 0.9 0.5
parts+=("$p")
w="$(tmp)"; sx "${parts[@]}" -b 16 "$w" pad 0 0.3 reverb 60 40 90 norm -4
effect lose_hal "$w"

# touch_enemy: a cartoon bonk, a falling thump with a soft burst of noise.
a="$(tmp)"; b="$(tmp)"; w="$(tmp)"
sx -n -r $SR -b 16 -c 1 "$a" synth 0.25 sine 620-90 fade q 0.002 0.25 0.2
sx -n -r $SR -b 16 -c 1 "$b" synth 0.08 brownnoise lowpass 1500 fade q 0.001 0.08 0.07 vol 0.6
sx -m "$a" "$b" -b 16 "$w" pad 0 0.08 reverb 15 norm -1
effect touch_enemy "$w"

# touch_enemy_hal: the seasonal contact, a wobbling ghostly "whooo".
w="$(tmp)"
sx -n -r $SR -b 16 "$w" synth 0.55 sine 520-260 sine 780-390 remix 1v0.7,2v0.3 tremolo 8 50 \
  fade h 0.03 0.55 0.3 pad 0 0.25 reverb 60 40 90 norm -2
effect touch_enemy_hal "$w"

# laughs: "ha-ha-ha" from a buzzing voice through two vowel formants, pitch falling.
laugh() {  # laugh NAME F1 F2 "PITCH PITCH ..."
  local name="$1" f1="$2" f2="$3" pitches="$4" parts=() pch p
  for pch in $pitches; do
    local v="$(tmp)" x="$(tmp)" y="$(tmp)" s="$(tmp)"
    sx -n -r $SR -b 16 "$v" synth 0.13 sawtooth "$pch" sawtooth "$(calc "$pch * 1.01")" remix -
    sx "$v" "$x" band "$f1" "$(calc "$f1 * 0.5")"
    sx "$v" "$y" band "$f2" "$(calc "$f2 * 0.4")" vol 0.6
    sx -m "$x" "$y" -b 16 "$s" fade h 0.02 0.13 0.07 pad 0 0.06
    parts+=("$s")
  done
  p="$(tmp)"
  sx "${parts[@]}" -b 16 "$p" pad 0 0.2 reverb 20 norm -4
  effect "$name" "$p"
}
laugh laugh_1 800 1250 "330 315 300 285 265"
laugh laugh_2 520 950 "210 200 190 175"
laugh laugh_3 650 1700 "400 380 390 360 340 320"

# confetti: a pop, then sparkles of high plucked notes scattered over a C major pentatonic.
parts=()
p="$(tmp)"; sx -n -r $SR -b 16 -c 1 "$p" synth 0.07 sine 1200-300 fade q 0.001 0.07 0.05 pad 0 0.9; parts+=("$p")
i=0
for pattern in C6:0.04 G6:0.11 E6:0.17 A6:0.26 D6:0.31 C7:0.39 G6:0.46 E7:0.55 A6:0.62; do
  p="$(tmp)"
  sx -n -r $SR -b 16 -c 1 "$p" synth 0.25 pluck "$(hz "${pattern%%:*}")" fade q 0.001 0.25 0.2 vol 0.6 \
    pad "${pattern##*:}" "$(calc "0.72 - ${pattern##*:}")"
  parts+=("$p"); i=$((i + 1))
done
w="$(tmp)"; sx -m "${parts[@]}" -b 16 "$w" pad 0 0.2 reverb 45 50 60 norm -4
effect confetti "$w"

# alarm: a gentle two-tone "dee-doo", twice.
parts=()
for n in A5 E5 A5 E5; do
  p="$(tmp)"
  sx -n -r $SR -b 16 "$p" synth 0.2 sine "$(hz "$n")" triangle "$(hz "$n")" remix 1v0.7,2v0.3 fade h 0.015 0.2 0.06
  parts+=("$p")
done
w="$(tmp)"; sx "${parts[@]}" -b 16 "$w" pad 0 0.25 reverb 20 norm -5
effect alarm "$w"

# clocks: wooden tick-tock loops, exactly one (fast) or two (slow) seconds long.
tick() {  # tick OUT SLOT_SECONDS FREQ
  local a="$(tmp)" b="$(tmp)"
  sx -n -r $SR -b 16 -c 1 "$a" synth 0.03 pluck "$3" lowpass 4000 fade q 0.0005 0.03 0.025
  sx -n -r $SR -b 16 -c 1 "$b" synth 0.012 whitenoise band 3500 1500 fade q 0.0005 0.012 0.01 vol 0.5
  sx -m "$a" "$b" -b 16 "$1" pad 0 "$(calc "$2 - 0.03")"
}
clock() {  # clock NAME SLOT_SECONDS TICKS
  local name="$1" slot="$2" ticks="$3" parts=() k p
  for ((k = 0; k < ticks; k++)); do
    p="$(tmp)"
    if ((k % 2 == 0)); then tick "$p" "$slot" 1760; else tick "$p" "$slot" 1320; fi
    parts+=("$p")
  done
  p="$(tmp)"
  sx "${parts[@]}" -b 16 "$p" norm -6 trim 0 "$(calc "$slot * $ticks")"
  effect "$name" "$p"
}
clock clock_fast 0.25 4
clock clock_slow 0.5 4

# time_offer: two soft rising chimes.
a="$(tmp)"; b="$(tmp)"; w="$(tmp)"
voice bell "$a" 0.16 G5
voice bell "$b" 0.9 D6
sx "$a" "$b" -b 16 "$w" pad 0 0.2 reverb 40 50 60 norm -4
effect time_offer "$w"

# ---- Music loops ----

# music_home: calm, 84 beats a minute, C Am F G C Em F G; pad, arpeggio, soft bass and a marimba tune.
beat="$(calc "60 / 84")"
len="$(calc "32 * $beat")"
pad="$(tmp)"; line "$pad" pad "$beat" "C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:4 G3+B3+D4:4 C4+E4+G4:4 E3+G3+B3:4 F3+A3+C4:4 G3+B3+D4:4"
arp="$(tmp)"; line "$arp" pluck "$beat" "
  C4:0.5 G4:0.5 E5:0.5 G4:0.5 C5:0.5 G4:0.5 E5:0.5 G4:0.5
  A3:0.5 E4:0.5 C5:0.5 E4:0.5 A4:0.5 E4:0.5 C5:0.5 E4:0.5
  F3:0.5 C4:0.5 A4:0.5 C4:0.5 F4:0.5 C4:0.5 A4:0.5 C4:0.5
  G3:0.5 D4:0.5 B4:0.5 D4:0.5 G4:0.5 D4:0.5 B4:0.5 D4:0.5
  C4:0.5 G4:0.5 E5:0.5 G4:0.5 C5:0.5 G4:0.5 E5:0.5 G4:0.5
  E3:0.5 B3:0.5 G4:0.5 B3:0.5 E4:0.5 B3:0.5 G4:0.5 B3:0.5
  F3:0.5 C4:0.5 A4:0.5 C4:0.5 F4:0.5 C4:0.5 A4:0.5 C4:0.5
  G3:0.5 D4:0.5 B4:0.5 D4:0.5 G4:0.5 D4:0.5 B4:0.5 D4:0.5"
bass="$(tmp)"; line "$bass" softbass "$beat" "C2:2 G2:2 A2:2 E2:2 F2:2 C3:2 G2:2 D3:2 C2:2 G2:2 E2:2 B2:2 F2:2 C3:2 G2:2 D3:2"
mel="$(tmp)"; line "$mel" marimba "$beat" "
  E5:1.5 D5:0.5 C5:1 G4:1   A4:1.5 C5:0.5 E5:2   F5:1 E5:1 C5:1 A4:1   B4:1.5 C5:0.5 D5:2
  E5:1.5 G5:0.5 E5:1 C5:1   B4:1.5 D5:0.5 E5:2   A5:1 G5:1 F5:1 C5:1   D5:3 r:1"
w="$(tmp)"; loop "$w" "$len" 0.35 "$pad" 0.55 "$arp" 0.6 "$bass" 0.5 "$mel"
encode "$w" music_home 0

# music_gameplay_1: playful, 104 beats a minute, F Dm Bb C F Dm Gm C; marimba tune, bouncing bass, light drums.
beat="$(calc "60 / 104")"
len="$(calc "32 * $beat")"
pad="$(tmp)"; line "$pad" pad "$beat" "F3+A3+C4:4 D3+F3+A3:4 F3+Bb3+D4:4 E3+G3+C4:4 F3+A3+C4:4 D3+F3+A3:4 G3+Bb3+D4:4 E3+G3+C4:4"
mel="$(tmp)"; line "$mel" marimba "$beat" "
  C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 C5:1     D5:0.5 F5:0.5 A5:1 F5:1 D5:1
  Bb4:0.5 D5:0.5 F5:1 D5:0.5 F5:0.5 Bb5:1   G5:1 E5:0.5 C5:0.5 E5:1 G5:1
  A5:0.5 G5:0.5 F5:1 C5:0.5 D5:0.5 F5:1     A5:0.5 F5:0.5 D5:1 E5:0.5 F5:0.5 A5:1
  Bb5:1 A5:0.5 G5:0.5 D5:1 G5:1             E5:1 G5:0.5 E5:0.5 C5:2"
bar() { echo "$1:0.5 r:0.5 $2:0.5 r:0.5 $3:0.5 r:0.5 $2:0.5 r:0.5"; }
bass="$(tmp)"; line "$bass" bass "$beat" "$(bar F2 C3 F3) $(bar D2 A2 D3) $(bar Bb1 F2 Bb2) $(bar C2 G2 C3)
  $(bar F2 C3 F3) $(bar D2 A2 D3) $(bar G2 D3 G3) $(bar C2 G2 C3)"
kicks="$(tmp)"; line "$kicks" kick "$beat" "$(for i in 1 2 3 4 5 6 7 8; do echo "k:1 r:1 k:1 r:1"; done)"
hats="$(tmp)"; line "$hats" hat "$beat" "$(for i in 1 2 3 4 5 6 7 8; do echo "r:0.5 h:0.5 r:0.5 h:0.5 r:0.5 h:0.5 r:0.5 h:0.5"; done)"
w="$(tmp)"; loop "$w" "$len" 0.25 "$pad" 0.6 "$mel" 0.75 "$bass" 0.5 "$kicks" 0.25 "$hats"
encode "$w" music_gameplay_1 0

# music_gameplay_2: sneaky, 116 beats a minute, Am Am F E Am Am Dm E; walking bass, snaps, staccato tune.
beat="$(calc "60 / 116")"
len="$(calc "32 * $beat")"
pad="$(tmp)"; line "$pad" pad "$beat" "A3+C4+E4:8 F3+A3+C4:4 E3+G#3+B3:4 A3+C4+E4:8 D3+F3+A3:4 E3+G#3+B3:4"
walk() { echo "$1:1 $2:1 $3:1 $4:1"; }
bass="$(tmp)"; line "$bass" stac "$beat" "$(walk A2 C3 E3 C3) $(walk A2 C3 E3 G3) $(walk F2 A2 C3 A2) $(walk E2 G#2 B2 D3)
  $(walk A2 C3 E3 C3) $(walk A2 E3 A3 G3) $(walk D3 F3 A3 F3) $(walk E3 D3 B2 G#2)"
snaps="$(tmp)"; line "$snaps" snap "$beat" "$(for i in 1 2 3 4 5 6 7 8; do echo "r:1 s:1 r:1 s:1"; done)"
mel="$(tmp)"; line "$mel" stac "$beat" "
  r:1 E4:0.5 A4:0.5 C5:0.5 r:0.5 B4:0.5 A4:0.5     E5:1 D5:0.5 C5:0.5 B4:1 r:1
  r:1 C5:0.5 F5:0.5 A5:0.5 r:0.5 G5:0.5 F5:0.5     E5:1.5 D5:0.5 B4:1 G#4:1
  r:1 E4:0.5 A4:0.5 C5:0.5 r:0.5 E5:0.5 A5:0.5     G5:1 E5:0.5 C5:0.5 A4:1 r:1
  r:1 D5:0.5 F5:0.5 A5:0.5 r:0.5 F5:0.5 D5:0.5     E5:1 B4:0.5 G#4:0.5 E4:1 r:1"
w="$(tmp)"; loop "$w" "$len" 0.3 "$pad" 0.9 "$bass" 0.35 "$snaps" 0.7 "$mel"
encode "$w" music_gameplay_2 0

if [ "${1:-}" = "--report" ]; then
  for f in "$out"/*.ogg; do
    rms="$(sox "$f" -n stat 2>&1 | awk '/RMS     amplitude/ { print $3 }')"
    printf "%-22s %6.2f s %7d bytes  RMS %s\n" "$(basename "$f")" "$(soxi -D "$f")" "$(stat -c %s "$f")" "$rms"
  done
fi
