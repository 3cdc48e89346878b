#!/usr/bin/env python3
"""Writes random .3ds scenes for comparing two builds of zorvex.

random_scenes.py <folder> <count> [seed]

Each scene mixes what the converter acts on: materials (colours, black
among them, transparency, two-sided, textures with and without a leading
'_', names with spaces), objects with repeated and sub-unit positions, hidden
edges in every combination, face-material groups (some naming materials
defined later or never), "box_" and "obb_" objects, lights and cameras; a
third of the scenes are then damaged (cut short, bytes changed) so that the
reader's recovery paths run as well.
"""
import random
import struct
import sys


def chunk(cid, data):
    return struct.pack("<HI", cid, 6 + len(data)) + data


def cstr(s):
    return s.encode("latin-1") + b"\0"


def material(rng, name):
    parts = [chunk(0xA000, cstr(name))]
    if rng.random() < 0.8:
        rgb = bytes([0, 0, 0]) if rng.random() < 0.2 else bytes(rng.randrange(256) for _ in range(3))
        parts.append(chunk(0xA010, chunk(0x0011, rgb)))
    if rng.random() < 0.4:
        parts.append(chunk(0xA050, chunk(0x0030, struct.pack("<h", rng.choice([0, 33, 50, 100, rng.randrange(-5, 120)])))))
    if rng.random() < 0.3:
        parts.append(chunk(0xA081, b""))
    if rng.random() < 0.5:
        tex = rng.choice(["WOOD.TGA", "_grid.bmp", "SKY.JPG", "pic.Jpg", "_a.gif", "x"])
        sub = chunk(0xA300, cstr(tex))
        if rng.random() < 0.5:
            sub = chunk(0x0030, struct.pack("<h", rng.randrange(0, 101))) + sub
        parts.append(chunk(0xA200, sub))
    rng.shuffle(parts)
    return chunk(0xAFFF, b"".join(parts))


def mesh_object(rng, name, names, box=False):
    if box:
        x0, y0, z0 = (rng.uniform(-500, 500) for _ in range(3))
        x1, y1, z1 = x0 + rng.uniform(2, 300), y0 + rng.uniform(2, 300), z0 + rng.uniform(2, 300)
        vs = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
              (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
        quads = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
        tris = []
        for a, b, c, d in quads:
            tris += [(a, b, c, 6), (a, c, d, 3)]  # the diagonal a-c hidden in both
        if rng.random() < 0.2:
            tris = tris[:-1]
    else:
        n = rng.randrange(1, 300)
        grid = rng.choice([1, 2, 10, 1000])
        scale = rng.choice([1.0, 0.01, 37.5])
        pool = [tuple(rng.randrange(-grid, grid + 1) * scale + (rng.random() if rng.random() < 0.2 else 0)
                      for _ in range(3)) for _ in range(max(1, n // rng.choice([1, 2, 4])))]
        vs = [rng.choice(pool) for _ in range(n)]
        tris = []
        for _ in range(rng.randrange(1, 400)):
            a, b, c = (rng.randrange(n) for _ in range(3))
            if rng.random() < 0.02:
                c = n + rng.randrange(3)  # a corner outside the object
            tris.append((a, b, c, rng.randrange(8)))
    body = chunk(0x4110, struct.pack("<H", len(vs)) + b"".join(struct.pack("<fff", *v) for v in vs))
    if rng.random() < 0.5:
        body += chunk(0x4140, struct.pack("<H", len(vs)) +
                      b"".join(struct.pack("<ff", rng.uniform(-2, 200), rng.uniform(-2, 2)) for _ in vs))
    faces = struct.pack("<H", len(tris)) + b"".join(struct.pack("<HHHH", a, b, c, f) for a, b, c, f in tris)
    for _ in range(rng.randrange(0, 2 if box else 4)):
        picked = [rng.randrange(-1, len(tris) + 1) for _ in range(rng.randrange(0, len(tris) + 1))]
        mname = rng.choice(names) if names and rng.random() < 0.9 else "nowhere"
        faces += chunk(0x4130, cstr(mname) + struct.pack("<H", len(picked)) +
                       b"".join(struct.pack("<h", f) for f in picked))
    body += chunk(0x4120, faces)
    return chunk(0x4000, cstr(name) + chunk(0x4100, body))


def scene(rng):
    names = []
    parts = []
    for i in range(rng.randrange(0, 12)):
        if rng.random() < 0.4 and names:
            name = names[-1]
        else:
            name = rng.choice(["mat", "dark wood", "m", "_t"]) + str(i)
            names.append(name)
        parts.append(material(rng, name))
    objs = []
    for i in range(rng.randrange(1, 25)):
        r = rng.random()
        if r < 0.15:
            objs.append(mesh_object(rng, "box_%d" % rng.randrange(100), names, box=True))
        elif r < 0.35:
            objs.append(mesh_object(rng, "obb_%d" % i, names, box=True))
        elif r < 0.4:
            objs.append(chunk(0x4000, cstr("cam%d" % i) + chunk(0x4700, b"\0" * 32)))
        else:
            objs.append(mesh_object(rng, rng.choice(["obj", "a b", "x"]) + str(i), names))
    # materials and objects interleaved: some groups name materials read later
    for o in objs:
        parts.insert(rng.randrange(len(parts) + 1), o)
    data = chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)) + chunk(0x3D3D, b"".join(parts)))
    if rng.random() < 0.33:
        data = bytearray(data)
        for _ in range(rng.randrange(1, 6)):
            data[rng.randrange(len(data))] = rng.randrange(256)
        if rng.random() < 0.5:
            data = data[:rng.randrange(8, len(data))]
        data = bytes(data)
    return data


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    for i in range(count):
        with open("%s/random%04d.3ds" % (folder, i), "wb") as f:
            f.write(scene(rng))


main()
