#!/usr/bin/env python3
"""Makes the seeds of roomplay_fuzz in fuzz/corpus/roomplay: one per room of the demo's case "02", its own
files ("room.ini", "layouts.list", "items_ext.ini", "room_ext.ini") after a head that names the room and
plays it: clicks on its items (the click masks "#M_" first), the case's tools that its files name held over them, drags from item to
item, then the skip."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "demo" / "GameData"
CASE = DATA / "_Investigations" / "02"
CUT = "\n--8<--\n"


def read(path):
    return path.read_text(encoding="utf-8-sig") if path.exists() else None


def sections(text):
    return re.findall(r"^\[([^\]\r\n]+)\]", text or "", re.M)


def script(room, items, tools):
    lines = [room, "wait 5"]
    for item in items[:16]:
        lines += [f"click {item}", "wait 2"]
    for tool in tools[:3]:
        lines.append(f"hold {tool}")
        lines += [f"click {item}" for item in items[:4]]
        lines.append("hold")
    for first, second in list(zip(items, items[1:]))[:6]:
        lines.append(f"drag {first} {second}")
    lines += ["wait 10", "skip", "wait 20"]
    return "\n".join(lines)


def main():
    out = ROOT / "fuzz" / "corpus" / "roomplay"
    out.mkdir(parents=True, exist_ok=True)
    inventory = set(sections(read(CASE / "Inventory" / "items_ext.ini")))
    for data in sorted(p for p in CASE.iterdir() if p.is_dir()):
        room = data.name
        place = DATA / "_Locations" / "Puzzles" / room
        files = [read(place / "room.ini"), read(place / "layouts.list"), read(data / "items_ext.ini"),
                 read(data / "room_ext.ini")]
        if files[0] is None:
            continue
        items = [s for s in sections(files[2]) if s not in inventory]
        items.sort(key=lambda name: not name.startswith("#M_"))  # the click masks first
        words = set(re.findall(r"[A-Za-z0-9_]+", "".join(f or "" for f in files) + (read(data / "events.ini") or "")))
        tools = sorted(inventory & words)
        while files[-1] is None:
            files.pop()
        pieces = [script(room, items, tools)] + [f or "" for f in files]
        (out / f"{room}.txt").write_text(CUT.join(p.rstrip("\n") for p in pieces) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
