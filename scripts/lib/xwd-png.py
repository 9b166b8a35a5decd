"""Turns an xwd window dump (ZPixmap, 32 bits a pixel, as Xvfb gives) into a PNG
and prints how many distinct colours it holds, so a test can tell a drawn screen
from an empty one; with R,G,B it prints how many pixels have that colour instead,
so a test can tell one screen from another. Usage: xwd-png.py DUMP PNG [R,G,B]"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    header_size = struct.unpack(">I", data[0:4])[0]
    fields = struct.unpack(">25I", data[0:100])
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    red_mask = fields[15]
    start = header_size + ncolors * 12
    if bits_per_pixel != 32:
        raise SystemExit(f"xwd-png: {bits_per_pixel} bits a pixel is not handled")
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line : start + y * bytes_per_line + width * 4]
        pixels = struct.unpack(f"{order}{width}I", line)
        if red_mask == 0xFF0000:
            rows.append([((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in pixels])
        else:
            rows.append([(p & 255, (p >> 8) & 255, (p >> 16) & 255) for p in pixels])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


width, height, rows = read_xwd(sys.argv[1])
write_png(sys.argv[2], width, height, rows)
if len(sys.argv) > 3:
    colour = tuple(int(c) for c in sys.argv[3].split(","))
    print(sum(row.count(colour) for row in rows))
else:
    print(len({pixel for row in rows for pixel in row}))
