#!/usr/bin/env bash
# The include check (scripts/check-deps.sh) on small trees made here: it passes a clean tree and fails,
# naming the fault, when a cycle, a stray system header, a platform include in the game, a game include
# from a lower folder into a higher one, a game folder outside the order or a circle of game files is added.
# Usage: check_deps_test.sh <path of check-deps.sh>
set -uo pipefail
check=${1:?usage: check_deps_test.sh <check-deps.sh>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clean tree: game -> gfx -> graphics -> platform/display (which may include SDL and POSIX headers); in the
# game, a puzzle room -> the investigation -> rooms -> items, each folder including only downward.
make_tree() {
  local root=$1
  mkdir -p "$root"/platform/display "$root"/qorv/graphics "$root"/qorv/gfx "$root"/game/SpyGame/Rooms \
           "$root"/game/SpyGame/Items "$root"/game/SpyGame/Investigation "$root"/game/SpyGame/Rooms/Puzzles
  printf '#include <SDL.h>\n#include <unistd.h>\n' >"$root/platform/display/window.cpp"
  printf '#include "platform/display/window.h"\n#include <vector>\n' >"$root/qorv/graphics/a_graph_server.cpp"
  printf '#include "qorv/graphics/a_graph_server.h"\n#include <png.h>\n' >"$root/qorv/gfx/a_image.cpp"
  printf '#include "qorv/gfx/a_image.h"\n#include "game/SpyGame/Items/SpyItem.h"\n' \
    >"$root/game/SpyGame/Rooms/RoomBase.cpp"
  printf '#include "game/SpyGame/Items/SpyItem.h"\n' >"$root/game/SpyGame/Items/SpyItem.cpp"
  printf '#include "game/SpyGame/Rooms/RoomBase.h"\n#include "game/SpyGame/Items/SpyItem.h"\n' \
    >"$root/game/SpyGame/Investigation/Investigation.cpp"
  printf '#include "game/SpyGame/Investigation/Investigation.h"\n#include "game/SpyGame/Rooms/RoomBase.h"\n' \
    >"$root/game/SpyGame/Rooms/Puzzles/Alpha.cpp"
  printf '#include "game/SpyGame/Rooms/RoomItems.h"\n' >"$root/game/SpyGame/Rooms/RoomBase.h"
  printf '#include "game/SpyGame/Items/SpyItem.h"\n' >"$root/game/SpyGame/Rooms/RoomItems.h"
}

# name | line added | file it goes into | expected exit code | text the report must hold | line written to a
# game/upward-includes.txt left in the tree (no such list allows an upward include)
up_text="game folder Items includes Rooms, which is above it: game/SpyGame/Items/SpyItem.cpp:2 -> game/SpyGame/Rooms/RoomBase.h"
cases=(
  "clean|||0|no cycle, no stray include"
  "cycle|#include \"qorv/gfx/a_font.h\"|qorv/graphics/a_graph_server.h|1|libraries include each other in a cycle"
  "sdl in the engine|#include <SDL.h>|qorv/gfx/a_image.h|1|system header outside code/platform: qorv/gfx/a_image.h:1 -> <SDL.h>"
  "posix in the engine|#  include <sys/stat.h>|qorv/graphics/a_graph_server.cpp|1|-> <sys/stat.h>"
  "gl in the game|#include <GL/gl.h>|game/SpyGame/Items/SpyItem.cpp|1|-> <GL/gl.h>"
  "game includes the platform|#include \"platform/display/window.h\"|game/SpyGame/Rooms/RoomBase.cpp|1|game code includes the platform layer"
  "item includes its room|#include \"game/SpyGame/Rooms/RoomBase.h\"|game/SpyGame/Items/SpyItem.cpp|1|$up_text"
  "room includes the investigation|#include \"game/SpyGame/Investigation/Investigation.h\"|game/SpyGame/Rooms/RoomBase.cpp|1|game folder Rooms includes Investigation, which is above it: game/SpyGame/Rooms/RoomBase.cpp:3 -> game/SpyGame/Investigation/Investigation.h"
  "room includes a puzzle|#include \"game/SpyGame/Rooms/Puzzles/Alpha.h\"|game/SpyGame/Rooms/RoomBase.cpp|1|game folder Rooms includes Rooms/Puzzles, which is above it"
  "a list allows nothing|#include \"game/SpyGame/Rooms/RoomBase.h\"|game/SpyGame/Items/SpyItem.cpp|1|$up_text|game/SpyGame/Items/SpyItem.cpp -> game/SpyGame/Rooms/RoomBase.h"
  "folder out of the order|#include \"game/SpyGame/Items/SpyItem.h\"|game/SpyGame/Gadgets/Gadget.cpp|1|game folder Gadgets has no place in the game order"
  "circle of game files|#include \"game/SpyGame/Rooms/RoomBase.h\"|game/SpyGame/Rooms/RoomItems.h|1|game files include each other in a circle"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name line file expected text listed <<<"$entry"
  tree="$work/${name// /_}"
  make_tree "$tree"
  [ -n "$file" ] && mkdir -p "$(dirname "$tree/$file")"
  [ -n "$line" ] && printf '%s\n' "$line" >>"$tree/$file"
  [ -n "$listed" ] && printf '# still to cut\n%s\n' "$listed" >"$tree/game/upward-includes.txt"
  output=$(bash "$check" "$tree" 2>&1)
  code=$?
  if [ "$code" != "$expected" ] || [[ $output != *"$text"* ]]; then
    echo "FAIL $name: exit $code (expected $expected), report:"
    echo "$output" | sed 's/^/  /'
    failed=1
  else
    echo "ok   $name"
  fi
done
exit "$failed"
