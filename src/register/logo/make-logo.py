#!/usr/bin/env python3
"""Draws the label logo: the word "Korvelan" in a plain frame, 344 x 106 pixels, one bit a
pixel, written as a ZSoft PCX (version 5, run-length encoded, one plane, 44 bytes a line).
The label printer stores it as a graphic and prints it at the top of every label.

    python3 make-logo.py KorvelanLogo.pcx
"""
import struct
import sys

WIDTH, HEIGHT, BYTES_PER_LINE = 344, 106, 44
SCALE = 6  # one dot of the 5 x 7 letters becomes 6 x 6 pixels

LETTERS = {
    "K": ["X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"],
    "o": [".....", ".....", ".XXX.", "X...X", "X...X", "X...X", ".XXX."],
    "r": [".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."],
    "v": [".....", ".....", "X...X", "X...X", "X...X", ".X.X.", "..X.."],
    "e": [".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."],
    "l": [".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."],
    "a": [".....", ".....", ".XXX.", "....X", ".XXXX", "X...X", ".XXXX"],
    "n": [".....", ".....", "X.XX.", "XX..X", "X...X", "X...X", "X...X"],
}


def draw():
    ink = [[False] * WIDTH for _ in range(HEIGHT)]
    # The frame: three pixels wide, four in from the edge.
    for y in range(HEIGHT):
        for x in range(WIDTH):
            inside = 4 <= x < WIDTH - 4 and 4 <= y < HEIGHT - 4
            border = inside and not (7 <= x < WIDTH - 7 and 7 <= y < HEIGHT - 7)
            ink[y][x] = border
    word = "Korvelan"
    gap = SCALE
    width = len(word) * 5 * SCALE + (len(word) - 1) * gap
    left, top = (WIDTH - width) // 2, (HEIGHT - 7 * SCALE) // 2
    for i, letter in enumerate(word):
        x0 = left + i * (5 * SCALE + gap)
        for row, dots in enumerate(LETTERS[letter]):
            for col, dot in enumerate(dots):
                if dot == "X":
                    for dy in range(SCALE):
                        for dx in range(SCALE):
                            ink[top + row * SCALE + dy][x0 + col * SCALE + dx] = True
    return ink


def scanline(row):
    # A set bit is palette entry 1 (white paper), a clear bit entry 0 (black ink); the
    # bits past the last pixel are paper.
    out = bytearray()
    for b in range(BYTES_PER_LINE):
        byte = 0
        for bit in range(8):
            x = b * 8 + bit
            paper = x >= WIDTH or not row[x]
            byte |= (1 if paper else 0) << (7 - bit)
        out.append(byte)
    return out


def encode(line):
    out = bytearray()
    i = 0
    while i < len(line):
        run = 1
        while i + run < len(line) and line[i + run] == line[i] and run < 63:
            run += 1
        if run > 1 or line[i] >= 0xC0:
            out += bytes([0xC0 | run, line[i]])
        else:
            out.append(line[i])
        i += run
    return out


def pcx(ink):
    palette = bytes([0, 0, 0, 255, 255, 255]) + bytes(42)
    header = struct.pack("<BBBBHHHHHH", 10, 5, 1, 1, 0, 0, WIDTH - 1, HEIGHT - 1, 203, 203)
    header += palette + bytes([0, 1]) + struct.pack("<HHHH", BYTES_PER_LINE, 1, 0, 0)
    header += bytes(128 - len(header))
    body = b"".join(encode(scanline(row)) for row in ink)
    return header + body


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "KorvelanLogo.pcx", "wb") as f:
        f.write(pcx(draw()))
