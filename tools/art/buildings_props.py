"""Props of the buildings family: the ground patch, trees, rocks, water, fences and stakes,
smoke and fire, logs, wheels and carts, chimneys."""
import math

import buildings_kit as K
from buildings_kit import Box, MAT, arc, mat, num
import style as S


def ground(pen, cx, cy, rx, ry, surface="grass", lip=5.0):
    """The small patch of land a picture stands on: a top and an earth lip."""
    g, gl, gd = mat(surface)
    e, el, ed = mat("earth")
    pen.solid([(("e", cx, cy + lip, rx, ry), ed), (("e", cx, cy, rx, ry), g)], outer=0.9)


def tufts(pen, spots, colour=None):
    colour = colour or S.darker(MAT["grass"], 0.25)
    lines = []
    for x, y in spots:
        lines += [[(x - 2.5, y), (x - 1.5, y - 3)], [(x, y), (x, y - 4)], [(x + 2.5, y),
                                                                        (x + 1.5, y - 3)]]
    pen.lines(lines, 0.35, colour)


def tree(pen, x, y, size=1.0, kind="round", fruit=None, z=0.0):
    """A tree standing at world (x, y): round (broadleaf), pine or young (a sapling)."""
    sx, sy = pen.p(x, y, z)
    s = size * pen.k
    tb, tl, td = mat("timber")
    pen.add(S.ground_shadow(num(sx + 4 * s), num(sy), num(9 * s), num(3.2 * s), 0.22))
    if kind == "pine":
        g, gl, gd = mat("pine")
        trunk = [(sx - 1.6 * s, sy), (sx + 1.6 * s, sy), (sx + 1.6 * s, sy - 7 * s),
                 (sx - 1.6 * s, sy - 7 * s)]
        tiers = []
        for i, (w, top, bot) in enumerate(((10, 20, 4), (8, 28, 12), (5.5, 35, 20))):
            tiers.append(([(sx - w * s, sy - bot * s), (sx + w * s, sy - bot * s),
                           (sx, sy - top * s)], g))
            tiers.append(([(sx + 0.8 * s, sy - bot * s), (sx + w * s, sy - bot * s),
                           (sx, sy - top * s)], gd))
        pen.solid([(trunk, td)] + tiers)
        return
    g, gl, gd = mat("leaf")
    if kind == "young":
        s *= 0.6
    trunk = [(sx - 1.8 * s, sy), (sx + 1.8 * s, sy), (sx + 1.2 * s, sy - 12 * s),
             (sx - 1.2 * s, sy - 12 * s)]
    blobs = [(sx - 5 * s, sy - 15 * s, 7 * s), (sx + 5 * s, sy - 15 * s, 7 * s),
             (sx, sy - 21 * s, 8 * s)]
    faces = [(trunk, tb)] + [(("e", bx, by, r, r), g) for bx, by, r in blobs]
    pen.solid(faces)
    pen.fills([(("e", sx - 3 * s, sy - 23 * s, 3.6 * s, 3 * s), gl),
               (("e", sx + 6.5 * s, sy - 13 * s, 3.5 * s, 3.5 * s), gd)])
    if fruit:
        spots = [(-5, 14), (4, 18), (-1, 22), (6, 12), (-6, 19), (2, 13)]
        pen.flat([(("e", sx + dx * s, sy - dy * s, 1.7 * s, 1.7 * s), fruit)
                  for dx, dy in spots], inner=0.25)


def bush(pen, x, y, size=1.0, colour=None, flowers=None):
    sx, sy = pen.p(x, y)
    s = size * pen.k
    c = colour or MAT["leaf"]
    pen.solid([(("e", sx - 3 * s, sy - 3 * s, 4.5 * s, 4 * s), c),
               (("e", sx + 3 * s, sy - 3 * s, 4.5 * s, 4 * s), S.darker(c, 0.12)),
               (("e", sx, sy - 6 * s, 4.5 * s, 4 * s), S.lighter(c, 0.1))], outer=0.7)
    if flowers:
        spots = [(-4, 4), (1, 7), (4, 3), (-1, 2)]
        pen.fills([(("e", sx + dx * s, sy - dy * s, 1.5 * s, 1.5 * s), flowers[i % len(flowers)])
                   for i, (dx, dy) in enumerate(spots)])


def rock(pen, x, y, size=1.0, material=None, z=0.0, shape=0):
    """A rock of facets: a lit top-left face and a dark right face."""
    base, light, dark = material or mat("rock")
    sx, sy = pen.p(x, y, z)
    s = size * pen.k
    shapes = [
        ([(-8, 0), (-7, -6), (-2, -10), (4, -9), (8, -4), (8, 0)], [(1, -6), (4, -9), (8, -4),
                                                                   (8, 0), (2, 0)]),
        ([(-7, 0), (-5, -8), (1, -11), (7, -6), (7, 0)], [(0, -5), (1, -11), (7, -6), (7, 0),
                                                         (1, 0)]),
        ([(-9, 0), (-6, -5), (0, -6), (7, -4), (9, 0)], [(0, -3), (0, -6), (7, -4), (9, 0),
                                                        (2, 0)]),
    ]
    out, shade = shapes[shape % len(shapes)]
    body = [(sx + a * s, sy + b_ * s) for a, b_ in out]
    dark_face = [(sx + a * s, sy + b_ * s) for a, b_ in shade]
    pen.solid([(body, light), (dark_face, dark)], outer=0.8)


def water(pen, pts, shine=()):
    """A body of water given by its screen outline, with a few shine strokes."""
    w, wl, wd = mat("water")
    pen.solid([(pts, w)], outer=0.8)
    if shine:
        pen.lines(shine, 0.4, S.lighter(w, 0.45))


def fence(pen, pts3, post_h=8.0, colour=None, posts_every=1):
    """A rail fence along world points (ground level)."""
    c = colour or MAT["plank"]
    rails = []
    for z in (post_h * 0.45, post_h * 0.85):
        rails.append([pen.p(x, y, z) for x, y in pts3])
    pen.lines(rails, 0.9, S.OUTLINE)
    pen.lines(rails, 0.42, c)
    posts = [[pen.p(x, y, 0), pen.p(x, y, post_h)] for i, (x, y) in enumerate(pts3)
             if i % posts_every == 0]
    pen.lines(posts, 1.1, S.OUTLINE)
    pen.lines(posts, 0.5, S.darker(c, 0.1))


def palisade(pen, pts3, h=14.0, step=4.0):
    """A wall of pointed stakes along world points."""
    c, cl, cd = mat("timber")
    stakes = []
    for (xa, ya), (xb, yb) in zip(pts3, pts3[1:]):
        n = max(1, int(math.hypot(xb - xa, yb - ya) / step))
        for i in range(n):
            t = i / n
            stakes.append((xa + (xb - xa) * t, ya + (yb - ya) * t))
    stakes.append(pts3[-1])
    faces = []
    for i, (x, y) in enumerate(stakes):
        hh = h + (1.5 if i % 2 else 0)
        a, b = pen.p(x - step / 2, y, 0), pen.p(x + step / 2, y, 0)
        c1, c2 = pen.p(x + step / 2, y, hh), pen.p(x - step / 2, y, hh)
        tip = pen.p(x, y, hh + step * 0.8)
        faces.append(([a, b, c1, tip, c2], c if i % 2 else cl))
    pen.solid(faces, outer=0.8)


def puff(pen, x, y, z, size=1.0, colour="#D9D4CC", n=3):
    """Smoke rising from a world point, drifting right."""
    sx, sy = pen.p(x, y, z)
    s = size * pen.k
    faces = []
    for i in range(n):
        faces.append((("e", sx + i * 4 * s, sy - i * 7 * s, (3.2 + i * 1.1) * s,
                       (2.8 + i * 0.9) * s), colour))
    pen.solid(faces, outer=0.35, inner=0.25)


def flame(pen, sx, sy, size=1.0):
    """A fire glow in screen units (bottom centre at sx, sy)."""
    s = size
    outer = [(sx - 5 * s, sy), (sx - 4 * s, sy - 5 * s), (sx - 1 * s, sy - 8 * s),
             (sx, sy - 12 * s), (sx + 2 * s, sy - 7 * s), (sx + 5 * s, sy - 4 * s),
             (sx + 5 * s, sy)]
    inner = [(sx - 2.5 * s, sy), (sx - 1 * s, sy - 4.5 * s), (sx + 0.5 * s, sy - 7 * s),
             (sx + 2.5 * s, sy - 3 * s), (sx + 2.5 * s, sy)]
    pen.solid([(outer, "#E8742A"), (inner, "#F7D257")], outer=0.6, inner=0.2)


def logs_end(pen, x, y, z, r, n_cols, n_rows, material=None):
    """A stack of logs seen end-on on a front plane at world y."""
    base, light, dark = material or mat("plank")
    faces, rings = [], []
    for row in range(n_rows):
        cols = n_cols - row
        for c in range(cols):
            cx, cy = pen.p(x + r + c * 2 * r + row * r, y, z + r + row * r * 1.75)
            faces.append((("e", cx, cy, r * pen.k, r * pen.k), S.lighter(base, 0.3)))
            rings.append(("e", cx, cy, r * pen.k * 0.45, r * pen.k * 0.45))
    return faces, rings


def log_pile(pen, x, y, z, length, r, n_cols, n_rows, material=None):
    """Logs lying left-right would hide their ends; these lie front-back so ends face us."""
    base, light, dark = material or mat("plank")
    # the bodies: one box behind the ends, its top stepped by rows
    for row in range(n_rows):
        cols = n_cols - row
        x0 = x + row * r
        K.block(pen, x0, x0 + cols * 2 * r, y, y + length, z + row * r * 1.75,
              z + row * r * 1.75 + 2 * r, (base, S.lighter(base, 0.12), dark), top=True)
    faces, rings = logs_end(pen, x, y, z, r, n_cols, n_rows, material)
    pen.solid(faces, outer=0.6)
    pen.flat([(g, S.darker(base, 0.05)) for g in rings], inner=0.3)


def figure_pole(pen, x, y, h, colour=S.PLAYER_CLOTH, z=0.0):
    """A flag on a pole."""
    a, b = pen.p(x, y, z), pen.p(x, y, z + h)
    pen.lines([[a, b]], 1.4)
    pen.lines([[a, b]], 0.6, MAT["plank"])
    fx, fy = b
    k = pen.k
    flag = [(fx, fy + 1 * k), (fx + 12 * k, fy + 3 * k), (fx + 10 * k, fy + 6 * k),
            (fx + 13 * k, fy + 9 * k), (fx, fy + 9 * k)]
    pen.solid([(flag, colour)], outer=0.6)


def chimney(pen, x, y, z0, h, material=None, smoke=False):
    material = material or mat("stone")
    b = Box(pen, x, x + 6, y, y + 5, z0, z0 + h)
    pen.solid(b.faces(material), outer=0.6)
    if smoke:
        puff(pen, x + 3, y + 2, z0 + h + 4, 0.8)


def wheel(pen, cx, cy, rx, ry, colour=None, spokes=6):
    """A wheel seen at an angle (screen units)."""
    c = colour or MAT["plank"]
    pen.solid([(("e", cx, cy, rx, ry), c)], outer=0.6, inner=0.3)
    lines = []
    for i in range(spokes):
        a = math.pi * i / spokes
        lines.append([(cx - rx * math.cos(a), cy - ry * math.sin(a)),
                      (cx + rx * math.cos(a), cy + ry * math.sin(a))])
    pen.lines(lines, 0.35)
    pen.lines([arc(cx, cy, rx * 0.75, ry * 0.75, 0, 360, 16)], 0.3, S.darker(c, 0.3))


def cart(pen, x, y, load=None, z=0.0):
    """A small two-wheeled cart, its bed loaded with `load` (a colour) heaped up."""
    bx = Box(pen, x - 8, x + 8, y - 5, y + 5, z + 4, z + 8)
    pen.solid(bx.faces(mat("plank")), outer=0.7)
    if load:
        a, b_ = pen.p(x - 7, y, z + 8), pen.p(x + 7, y, z + 8)
        top = pen.p(x, y, z + 14)
        pen.solid([([a, (a[0] + 3, top[1] + 2), top, (b_[0] - 2, top[1] + 3), b_], load)],
                  outer=0.6)
    cx, cy = pen.p(x + 2, y - 5.5, z + 4)
    wheel(pen, cx, cy, 4.6 * pen.k, 4.6 * pen.k)
    a, b_ = pen.p(x - 8, y - 2, z + 6), pen.p(x - 18, y - 2, z + 3)
    pen.lines([[a, b_]], 0.9)
    pen.lines([[a, b_]], 0.45, MAT["plank"])
