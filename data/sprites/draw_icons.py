#!/usr/bin/env python3
"""Draws the run's plain icons: into data/sprites/hud/ one tile per timed-buff source
(hud/buff_<source in lower case>) and the upgrade-skill button's face (hud/skill), and into
data/sprites/status/ one badge per enemy status kind (status/<kind in lower case>, and
status/unknown for a kind without one); and the yellow and green button faces
(ui/button_yellow, ui/button_green) deep enough for white labels to read on them.

Each icon is a rounded tile in its family's colour (upgrade skills purple, scrolls green, weapon
skills orange, map triggers teal) with a darker rim and the source's initials in white over a dark
outline, so that it reads at 64 pixels on any ground. Run it again after adding a source name to
run/buffs/TempBuffName.h or a kind to run/status/EnemyCondition.h; it needs only the standard
library.
"""

import pathlib
import re
import struct
import zlib

SIZE = 96
HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent

# A 5x7 pixel font of the capitals and digits.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001",
    "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110",
    "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111",
    "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111",
    "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110",
    "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001",
    "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001",
    "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110",
    "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101",
    "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110",
    "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110",
    "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010",
    "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100",
    "Z": "11111 00001 00010 00100 01000 10000 11111",
    "?": "01110 10001 00001 00010 00100 00000 00100",
}

FAMILIES = {
    "ActiveSkill_": (150, 90, 220),
    "Scroll_": (70, 170, 90),
    "PassiveSkill_": (230, 140, 50),
}
TRIGGER = (40, 160, 170)
STATUS = (200, 70, 60)
SKILL = (90, 110, 150)


def source_names():
    header = (ROOT / "run/buffs/TempBuffName.h").read_text()
    return re.findall(r'constexpr const char\* \w+ = "([^"]+)";', header)


def status_kinds():
    header = (ROOT / "run/status/EnemyCondition.h").read_text()
    names = re.search(r"kNames\[\] = \{([^}]*)\}", header).group(1)
    return re.findall(r'"([^"]+)"', names)


def initials(name):
    body = name.split("_", 1)[1] if "_" in name else name
    capitals = re.findall(r"[A-Z]", body)
    return ("".join(capitals[:2]) or body[:2]).upper()


def png(pixels, width=SIZE, height=SIZE):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_rounded(x, y, inset, radius, width=SIZE, height=SIZE):
    if x < inset or x > width - 1 - inset or y < inset or y > height - 1 - inset:
        return False
    cx = min(max(x, inset + radius), width - 1 - inset - radius)
    cy = min(max(y, inset + radius), height - 1 - inset - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def button(top, bottom):
    """A 240x96 button face: a vertical gradient from top to bottom inside a darker rim."""
    width, height = 240, 96
    rim = tuple(int(c * 0.6) for c in bottom)
    rows = []
    for y in range(height):
        t = y / (height - 1)
        face = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        row = []
        for x in range(width):
            if inside_rounded(x, y, 1, 14, width, height):
                inner = inside_rounded(x, y, 4, 11, width, height)
                row.extend((*(face if inner else rim), 255))
            else:
                row.extend((0, 0, 0, 0))
        rows.append(row)
    return png(rows, width, height)


def draw(colour, letters):
    rim = tuple(int(c * 0.55) for c in colour)
    light = tuple(min(255, int(c * 1.15) + 10) for c in colour)
    grid = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside_rounded(x, y, 4, 18):
                inner = inside_rounded(x, y, 10, 13)
                top = light if y < SIZE // 2 else colour
                grid[y][x] = (*(top if inner else rim), 255)
    # The initials, 5x7 glyphs at 6 pixels a dot, with a one-dot gap, centred.
    scale = 6 if len(letters) > 1 else 8
    width = len(letters) * 5 * scale + (len(letters) - 1) * scale
    left = (SIZE - width) // 2
    top = (SIZE - 7 * scale) // 2
    ink = set()
    for i, letter in enumerate(letters):
        rows = FONT.get(letter, FONT["O"]).split()
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            ink.add((left + (i * 6 + gx) * scale + dx, top + gy * scale + dy))
    outline = {(x + dx, y + dy) for (x, y) in ink for dx in (-3, 0, 3) for dy in (-3, 0, 3)}
    for (x, y) in outline - ink:
        if 0 <= x < SIZE and 0 <= y < SIZE:
            grid[y][x] = (20, 22, 30, 255)
    for (x, y) in ink:
        grid[y][x] = (255, 255, 255, 255)
    return [[channel for pixel in row for channel in pixel] for row in grid]


def main():
    out = HERE / "hud"
    out.mkdir(exist_ok=True)
    icons = {"buff_tempbufftrigger": (TRIGGER, "TB"), "skill": (SKILL, "SK")}
    for name in source_names():
        colour = next((c for prefix, c in FAMILIES.items() if name.startswith(prefix)), SKILL)
        icons["buff_" + name.lower()] = (colour, initials(name))
    for key, (colour, letters) in sorted(icons.items()):
        (out / (key + ".png")).write_bytes(png(draw(colour, letters)))
    print(f"{len(icons)} icons in {out}")
    badges = HERE / "status"
    badges.mkdir(exist_ok=True)
    kinds = {kind.lower(): "".join(re.findall(r"[A-Z]", kind))[:2] for kind in status_kinds()}
    kinds["unknown"] = "?"
    for key, letters in sorted(kinds.items()):
        (badges / (key + ".png")).write_bytes(png(draw(STATUS, letters)))
    print(f"{len(kinds)} badges in {badges}")
    faces = HERE / "ui"
    (faces / "button_yellow.png").write_bytes(button((176, 120, 20), (140, 92, 10)))
    (faces / "button_green.png").write_bytes(button((46, 130, 60), (30, 100, 44)))
    print(f"2 button faces in {faces}")


if __name__ == "__main__":
    main()
