"""Reads the 8-bit RGB and RGBA PNG files that Chromium's screenshots are, with the standard library."""

import struct
import zlib


class Picture:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 a pixel, rows top to bottom

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def share(self, x0, y0, x1, y1, test, step=4):
        """The share of the pixels of a rectangle (every step-th in each direction) that pass test."""
        hits = total = 0
        for y in range(int(y0), int(y1), step):
            for x in range(int(x0), int(x1), step):
                total += 1
                hits += 1 if test(*self.at(x, y)) else 0
        return hits / total if total else 0.0

    def colours(self, every=7):
        """How many colours (to 5 bits a channel) a sample of the pixels holds."""
        seen = set()
        for i in range(0, len(self.rgb) - 2, 3 * every):
            seen.add((self.rgb[i] & 0xF8, self.rgb[i + 1] & 0xF8, self.rgb[i + 2] & 0xF8))
        return len(seen)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    idat = b""
    width = height = channels = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB or RGBA PNG files without interlacing are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray(width * height * 3)
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                upper_left = previous[i - channels] if i >= channels else 0
                line[i] = (line[i] + _paeth(left, previous[i], upper_left)) & 255
        row = y * width * 3
        if channels == 3:
            out[row:row + stride] = line
        else:
            for x in range(width):
                out[row + x * 3:row + x * 3 + 3] = line[x * 4:x * 4 + 3]
        previous = line
    return Picture(width, height, bytes(out))
