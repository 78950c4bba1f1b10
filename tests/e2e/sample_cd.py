"""CD folders for the tests of the author's tool: the sample CD of examples/cd staged as ./run
stages it (the menu program at its root, the stand-in program "zeige" wherever the sample's
entries start one), and the reading of the PNG files that `cdstart preview` writes."""

import os
import shutil
import zlib

import harness

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "cd")
# The places scripts/stage-and-start puts the stand-in program.
HIGHLIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
STAND_INS = ("demo/setup.exe", "Programme/zeige.exe", "Viewer/Betrachter/zeige.exe",
             "Viewer/Packer/zeige.exe")


def stage(dest):
    """Copies the sample CD into dest with the programs it needs."""
    shutil.copytree(SOURCE, dest, dirs_exist_ok=True)
    shutil.copy(harness.tool("start"), os.path.join(dest, "start"))
    for relative in STAND_INS:
        path = os.path.join(dest, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copy(harness.tool("zeige"), path)
    return dest


def read_png(path):
    """(width, height, RGB bytes) of an 8-bit RGB or RGBA PNG without interlacing (the alpha
    channel dropped)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG file")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            if body[8:] not in (b"\x08\x02\x00\x00\x00", b"\x08\x06\x00\x00\x00"):
                raise ValueError("not an 8-bit RGB or RGBA picture without interlacing")
            channels = 3 if body[9] == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    if len(raw) != (stride + 1) * height:
        raise ValueError("unexpected picture data")
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = prior[i], (prior[i - channels] if i >= channels else 0)
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown filter {kind} in row {y}")
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        prior = line
    return width, height, b"".join(rows)


def wait_frame(x, win, left, top, height, what):
    """Waits until the raised frame at (left, top) of the window shows: its top edge in the
    highlight colour and its bottom edge in the shadow colour, along ten pixels of each."""
    sx, sy = win.to_screen(left + 1, top)
    harness.wait_for(lambda: x.pixels(sx, sy, 10, 1)[0] == [HIGHLIGHT] * 10
                     and x.pixels(sx, sy + height - 1, 10, 1)[0] == [SHADOW] * 10, what=what)


def open_sub_menu(x, prog, win):
    """Points at the entry "Zusatzsoftware" until its frame is raised, clicks, and returns the
    sub-menu's window."""
    x.move(*win.to_screen(150, 292))
    wait_frame(x, win, 26, 286, 18, "the frame of \"Zusatzsoftware\"")
    win.click(150, 292)
    ids = harness.wait_for(lambda: [w for w in x.windows(pid=prog.pid) if w != win.id],
                           what="the sub-menu window")
    sub = harness.Window(x, ids[0])
    harness.wait_for(lambda: sub.geometry()[2] == 520, what="the sub-menu's size")
    return sub
