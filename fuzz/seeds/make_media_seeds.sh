#!/usr/bin/env bash
# Makes the seed files of the sound and video fuzz targets in fuzz/corpus/sound and fuzz/corpus/theora:
# WAVs and a Theora video from make_media_seeds.cpp, Ogg Vorbis and MP3 encoded by oggenc and lame.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
corpus=$root/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$corpus/sound" "$corpus/theora"
c++ -std=c++20 -O1 -I "$root/tests" -o "$work/make_media_seeds" "$root/fuzz/seeds/make_media_seeds.cpp" \
  $(pkg-config --cflags --libs sndfile theoraenc theoradec theora ogg)
"$work/make_media_seeds" "$corpus"
oggenc -Q -q -1 -o "$corpus/sound/short.ogg" "$corpus/sound/pcm16.wav"
lame --quiet -b 8 "$corpus/sound/pcm16.wav" "$corpus/sound/short.mp3"
