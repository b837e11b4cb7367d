#!/usr/bin/env bash
# Rebuilds the game's font subsets in assets/fonts/ from Debian's Noto fonts (OFL-1.1).
# The font packages are needed only here, to rebuild the assets, never for the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/fonts"
mkdir -p "$out"

need=()
for p in fonttools fonts-noto-core fonts-noto-cjk fontconfig; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ "${#need[@]}" -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Debian's pyftsubset (the first python3 on PATH may lack fontTools).
subset=(/usr/bin/pyftsubset)
if [ ! -x /usr/bin/pyftsubset ]; then subset=(/usr/bin/python3 -m fontTools.subset); fi

# Ranges shared by both faces.
latin="U+0020-007E,U+00A0-00FF,U+0100-017F,U+0192,U+0218-021B,U+02C6-02DD"
vietnamese="U+01A0-01A1,U+01AF-01B0,U+0300-0309,U+0323,U+1EA0-1EF9,U+20AB"
cyrillic="U+0400-045F,U+0490-0491"
punctuation="U+2010-2027,U+2030-203A,U+2044,U+20AC,U+2122,U+2190-2193,U+2212,U+FFFD"

noto_sans="$(fc-match -f '%{file}' 'Noto Sans:style=Regular')"
case "$noto_sans" in *NotoSans-Regular.ttf) ;; *) echo "make_fonts: Noto Sans Regular not found (got $noto_sans)" >&2; exit 1 ;; esac
"${subset[@]}" "$noto_sans" \
  --unicodes="$latin,$vietnamese,$cyrillic,$punctuation" \
  --layout-features='*' --name-IDs='*' --notdef-outline \
  --output-file="$out/NotoSans-Game.ttf"

read -r cjk_file cjk_index < <(fc-match -f '%{file} %{index}\n' 'Noto Sans CJK KR:style=Regular')
case "$cjk_file" in *NotoSansCJK*) ;; *) echo "make_fonts: Noto Sans CJK KR not found (got $cjk_file)" >&2; exit 1 ;; esac
hangul="U+3130-318F,U+AC00-D7A3"
cjk_punct="U+3000-3003,U+3008-3011,U+301C,U+FF01-FF5E"
"${subset[@]}" "$cjk_file" --font-number="$cjk_index" \
  --unicodes="$latin,$vietnamese,$cyrillic,$punctuation,$hangul,$cjk_punct" \
  --layout-features='*' --name-IDs='*' --notdef-outline \
  --output-file="$out/NotoSansCJKKR-Game.otf"

# Arabic: the whole Arabic block and its presentation forms (the shaper picks joined forms from them),
# with ASCII for digits and punctuation; the layout features carry the joining.
arabic_file="$(fc-match -f '%{file}' 'Noto Sans Arabic:style=Regular')"
case "$arabic_file" in *NotoSansArabic-Regular.ttf) ;; *) echo "make_fonts: Noto Sans Arabic not found (got $arabic_file)" >&2; exit 1 ;; esac
"${subset[@]}" "$arabic_file" \
  --unicodes="U+0020-007E,U+00A0,U+00AB,U+00BB,U+0600-06FF,U+200C-200F,U+FB50-FDFF,U+FE70-FEFF" \
  --layout-features='*' --name-IDs='*' --notdef-outline \
  --output-file="$out/NotoSansArabic-Game.ttf"

# Chinese and Japanese: the regional faces of the same collection, each with Latin, the CJK punctuation,
# every character its language file uses (Han) and, for Japanese, all kana.
texts_of() { sed -e 's/<[^>]*>//g' "$root/assets/Localize/$1.xml"; }
for region in SC JP; do
  case $region in SC) language=Chinese; extra="" ;; JP) language=Japanese; extra=",U+3040-30FF,U+31F0-31FF" ;; esac
  read -r face_file face_index < <(fc-match -f '%{file} %{index}\n' "Noto Sans CJK $region:style=Regular")
  case "$face_file" in *NotoSansCJK*) ;; *) echo "make_fonts: Noto Sans CJK $region not found (got $face_file)" >&2; exit 1 ;; esac
  chars="$(mktemp)"
  texts_of "$language" >"$chars"
  "${subset[@]}" "$face_file" --font-number="$face_index" \
    --unicodes="$latin,$punctuation,$cjk_punct$extra" --text-file="$chars" \
    --layout-features='*' --name-IDs='*' --notdef-outline \
    --output-file="$out/NotoSansCJK$region-Game.otf"
  rm -f "$chars"
done

# The licence travels with the fonts: the OFL text from Debian's copyright file.
copyright=/usr/share/doc/fonts-noto-cjk/copyright
{
  echo "Noto Sans: Copyright 2015 Google LLC. All Rights Reserved."
  echo "Noto Sans Arabic: Copyright 2015-2020 Google LLC. All Rights Reserved."
  echo "Noto Sans CJK KR, SC and JP: (c) 2014-2021 Adobe (http://www.adobe.com/)."
  echo "NotoSans-Game.ttf, NotoSansArabic-Game.ttf and NotoSansCJK{KR,SC,JP}-Game.otf are subsets made by"
  echo "tools/make_fonts.sh."
  echo
  echo "This Font Software is licensed under the SIL Open Font License, Version 1.1."
  echo "This license is copied below, and is also available at: http://scripts.sil.org/OFL"
  echo
  awk '/^License: SIL-1.1$/ { n++; if (n == 2) { on = 1; next } }
       on && /^[^ ]/ { exit }
       on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$copyright"
} >"$out/OFL.txt"
ls -l "$out"
