#!/usr/bin/env bash
# Checks the include graph of the code tree. Usage: scripts/check-deps.sh [code folder]
#  - the engine's libraries (one per folder: platform/<area>, qorv_base, qorv/<area>) include each other
#    in one direction only: no cycle;
#  - only code/platform includes SDL, OpenGL, X11, the audio codecs, FreeType, fontconfig, stb or
#    POSIX/system headers (the engine's own codecs, zlib, libpng, libjpeg, Ogg and Theora, are allowed);
#  - the game (code/game) never includes the platform layer, and its folders (one library each) keep the
#    order below: a file includes only from its own folder or from folders listed before it, and no game
#    files include each other in a circle.
# Prints every fault, with file and line, and exits 1 when there is one.
set -euo pipefail
code=${1:-$(cd "$(dirname "$0")/.." && pwd)/code}
cd "$code"

# The game's folders, bottom to top. A lower folder that must ask a higher one at run time does it through
# a narrow interface of its own that the higher one implements.
game_order="SpyGame Shell Items/Objects Items Personages Rooms CutScenes Comics Dialogs/GamePanel Dialogs Events
            Investigation Rooms/Puzzles Puzzles Credits Program"

edges=$(mktemp)
file_edges=$(mktemp)
trap 'rm -f "$edges" "$file_edges"' EXIT

# One line per include: "<file>:<text>"; awk maps files and quoted includes to libraries, writes the
# edges to the file and prints the stray includes.
set +e
find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) -print0 |
  xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' |
  awk -v edges="$edges" -v file_edges="$file_edges" -v game_order="$game_order" '
    function library(path,   parts, n) {
      sub(/^\.\//, "", path)
      n = split(path, parts, "/")
      if (parts[1] == "platform" && n > 2) return "platform_" parts[2]
      if (parts[1] == "qorv_base") return "qorv_base"
      if (parts[1] == "qorv" && n > 2) return parts[2]
      if (parts[1] == "game") {
        if (n <= 3) return "game/SpyGame"
        if (n > 4 && ("game/" parts[3] "/" parts[4]) in rank) return "game/" parts[3] "/" parts[4]
        return "game/" parts[3]
      }
      return ""
    }
    BEGIN {
      n = split(game_order, folders, /[[:space:]]+/)
      for (i = 1; i <= n; i++) rank["game/" folders[i]] = i
      forbidden = "^(SDL[^/]*\\.h|SDL2/.*|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*|X11/.*|vorbis/.*|mpg123\\.h|" \
                  "sndfile\\.h|ft2build\\.h|freetype/.*|fontconfig/.*|stb[_/].*|unistd\\.h|fcntl\\.h|sys/.*|" \
                  "dirent\\.h|dlfcn\\.h|pthread\\.h|signal\\.h|execinfo\\.h|poll\\.h|pwd\\.h|grp\\.h|" \
                  "termios\\.h|spawn\\.h|sched\\.h|semaphore\\.h|syslog\\.h|link\\.h|elf\\.h|ucontext\\.h|" \
                  "linux/.*|netinet/.*|arpa/.*|netdb\\.h|glob\\.h|fnmatch\\.h|wordexp\\.h|langinfo\\.h|" \
                  "iconv\\.h|malloc\\.h|mntent\\.h)$"
      faults = 0
    }
    {
      colon = index($0, ":")
      file = substr($0, 1, colon - 1); sub(/^\.\//, "", file)
      text = substr($0, colon + 1)
      colon = index(text, ":")
      line = substr(text, 1, colon - 1)
      text = substr(text, colon + 1)
      from = library(file)
      if (from == "") next
      if (match(text, /"[^"]+"/)) {
        included = substr(text, RSTART + 1, RLENGTH - 2)
        to = library(included)
        if (to == "") next
        if (from ~ /^game/ && to ~ /^platform_/) {
          print "check-deps: game code includes the platform layer: " file ":" line " -> " included
          faults = 1
        }
        if (from ~ /^game/ && !(from in rank) && !(from in unplaced)) {
          print "check-deps: game folder " substr(from, 6) " has no place in the game order: " file
          unplaced[from] = 1
          faults = 1
        }
        if (from ~ /^game/ && to ~ /^game/) {
          print file, included > file_edges
          if ((from in rank) && (to in rank) && rank[to] > rank[from]) {
            print "check-deps: game folder " substr(from, 6) " includes " substr(to, 6) ", which is above it: " \
                  file ":" line " -> " included
            faults = 1
          }
        }
        if (from != to) print from, to > edges
      } else if (match(text, /<[^>]+>/)) {
        included = substr(text, RSTART + 1, RLENGTH - 2)
        if (from !~ /^platform_/ && included ~ forbidden) {
          print "check-deps: system header outside code/platform: " file ":" line " -> <" included ">"
          faults = 1
        }
      }
    }
    END { exit faults }'
faults=$?
set -e

# A cycle between libraries: tsort names the members of each loop it breaks.
loops=$(sort -u "$edges" | tsort 2>&1 >/dev/null || true)
if [ -n "$loops" ]; then
  echo "check-deps: libraries include each other in a cycle:"
  echo "$loops" | awk '/input contains a loop/ { if (loop != "") print "  " loop; loop = ""; next }
                      { sub(/^tsort: /, ""); loop = loop == "" ? $0 : loop " -> " $0 }
                      END { if (loop != "") print "  " loop }'
  faults=1
fi

# A circle between game files (within one folder; the order rules out one across folders).
loops=$(sort -u "$file_edges" | tsort 2>&1 >/dev/null || true)
if [ -n "$loops" ]; then
  echo "check-deps: game files include each other in a circle:"
  echo "$loops" | awk '/input contains a loop/ { if (loop != "") print "  " loop; loop = ""; next }
                      { sub(/^tsort: /, ""); loop = loop == "" ? $0 : loop " -> " $0 }
                      END { if (loop != "") print "  " loop }'
  faults=1
fi

[ "$faults" = 0 ] && echo "check-deps: $(sort -u "$edges" | wc -l) library dependencies, no cycle, no stray include"
exit "$faults"
