"""Drawing kit of the buildings family: a three-quarter projection of the ground plane, solids
(boxes, roofs, round towers, cones), props (trees, rocks, water, fences, smoke) and the role
badges with their emblems.

World axes: x to the right, y away from the viewer, z up. The viewer stands front-right and
above, so the front (y = y0), the right side (x = x1) and tops show; the light comes from the
upper left, so fronts take a material's base tone, right sides its dark tone, tops its light
tone. Every solid is drawn twice: once as a thick dark silhouette, then its faces with thin
inner edges, so a heap of shapes reads as one outlined object.
"""
import math

import style as S

KX, KY = 0.5, 0.3        # how far a step away from the viewer moves right and up on screen
ER = 0.36                # height of a round top's ellipse over its width


def num(v):
    r = round(v, 1)
    if r == 0:
        return "0"
    return f"{r:.1f}".rstrip("0").rstrip(".")


def pts_d(pts, closed=True):
    d = "M" + "L".join(f"{num(x)},{num(y)}" for x, y in pts)
    return d + "Z" if closed else d


def arc(cx, cy, rx, ry, a0, a1, steps=10):
    """Points on an ellipse from angle a0 to a1 (degrees; 0 right, 90 down)."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def tone(base):
    """A material's three tones: base, light, dark."""
    return base, S.lighter(base, 0.22), S.darker(base, 0.22)


# Materials: base colours; light and dark tones come from tone().
MAT = {
    "thatch": S.THATCH, "tile": S.RED_TILE, "slate": S.SLATE, "timber": S.TIMBER,
    "plaster": S.PLASTER, "stone": S.STONE, "plank": "#B07A48", "earth": "#9A7450",
    "grass": "#86AD5A", "water": "#5E9CC4", "ore": "#8C4A32", "iron": "#5A5E66",
    "clay": "#B9784E", "brick": S.BRICK, "canvas": "#E4D3AE", "gold": S.GOLD,
    "leaf": S.LEAF, "pine": "#4F7D45", "paving": "#B9B1A2", "lacquer": "#A8332A",
    "bronze": "#9C7A3C", "field": "#A98A4E", "wheat": "#D8B454", "hay": "#D6B45E",
    "rock": "#8F8A80", "cloth": S.PLAYER_CLOTH, "dark": "#3A2A20",
}


def mat(name):
    return tone(MAT[name])


class Pen:
    """One picture being drawn: the projection (origin, scale) and the parts in paint order."""

    def __init__(self, ox, oy, k=1.0, line=4.0):
        self.ox, self.oy, self.k, self.line = ox, oy, k, line
        self.parts = []
        # the shadow stays on the ground patch
        self.shadow_max, self.shadow_left, self.shadow_right = 1e9, -1e9, 1e9
        self.ground = True       # a picture of its own draws its ground patch
        self.marks = True        # wall textures; a town leaves out the ones nobody sees

    def moved(self, x, y):
        """A pen drawing into the same picture with the world origin moved to (x, y) and no
        ground patch of its own (a building in a town)."""
        ox, oy = self.p(x, y)
        pen = Pen(ox, oy, self.k, self.line)
        pen.parts = self.parts
        pen.ground = False
        pen.marks = self.marks
        return pen

    # projection -----------------------------------------------------------------------------
    def p(self, x, y, z=0.0):
        return (self.ox + self.k * (x + KX * y), self.oy - self.k * (z + KY * y))

    def ps(self, *pts):
        return [self.p(*q) for q in pts]

    def add(self, *items):
        self.parts.extend(items)

    # painting -------------------------------------------------------------------------------
    def solid(self, faces, details=(), outer=1.0, inner=0.4):
        """faces: (points or ("e", cx, cy, rx, ry) or ("d", path data), fill). The silhouette
        gets the full outline, inner edges a thin one.

        SDL_image's renderer pays for every filled or stroked shape over the whole picture, so
        a solid is one outline stroke, its fills, one stroke for its inner edges."""
        w = self.line
        edges = "".join(_d(geo) for geo, _ in faces)
        self.parts.append(S.shape("path", d=edges, fill="none", stroke=S.OUTLINE,
                                  stroke_width=num(2 * w * outer), stroke_linejoin="round"))
        self.parts.extend(_fills(faces))
        self.parts.append(S.shape("path", d=edges, fill="none", stroke=S.OUTLINE,
                                  stroke_width=num(w * inner), stroke_linejoin="round"))
        self.parts.extend(details)

    def flat(self, faces, inner=0.4):
        """Faces with thin edges only (marks on a wall, windows, field rows)."""
        self.parts.extend(_fills(faces))
        self.parts.append(S.shape("path", d="".join(_d(g) for g, _ in faces), fill="none",
                                  stroke=S.OUTLINE, stroke_width=num(self.line * inner),
                                  stroke_linejoin="round"))

    def fills(self, faces, **kw):
        """Faces with no edge at all (highlights, glows, water shine)."""
        self.parts.append(S.group(_fills(faces), **kw))

    def lines(self, polylines, width=0.4, colour=S.OUTLINE, opacity=None):
        ds = "".join(pts_d(pl, closed=False) for pl in polylines)
        self.parts.append(S.shape("path", d=ds, fill="none", stroke=colour,
                                  stroke_width=num(self.line * width), stroke_linecap="round",
                                  stroke_linejoin="round", opacity=opacity))

    def wlines(self, polylines3, width=0.4, colour=S.OUTLINE, opacity=None):
        """lines() with world points."""
        self.lines([[self.p(*q) for q in pl] for pl in polylines3], width, colour, opacity)

    def shadow(self, x0, x1, y0, y1, grow=1.0, opacity=0.24):
        """The soft shadow under a footprint, thrown a little to the back right."""
        cx, cy = self.p((x0 + x1) / 2 + 4, (y0 + y1) / 2 + 2)
        rx = min(((x1 - x0) / 2 + KX * (y1 - y0) / 2 + 6) * self.k * grow, self.shadow_max)
        ry = ((y1 - y0) * KY / 2 + 5) * self.k * grow
        cx = min(max(cx, self.shadow_left + rx), self.shadow_right - rx)
        self.add(S.ground_shadow(num(cx), num(cy), num(rx), num(ry), opacity))

    def svg(self, w, h):
        return S.svg(w, h, self.parts)


def _d(geo):
    """Path data of a face, every polygon and ellipse wound the same way round, so faces of
    one colour can share a path without cutting holes in each other."""
    if isinstance(geo, tuple) and geo and geo[0] == "e":
        _, cx, cy, rx, ry = geo
        a, b = f"{num(cx - rx)},{num(cy)}", f"{num(cx + rx)},{num(cy)}"
        r = f"{num(rx)},{num(ry)}"
        return f"M{a}A{r} 0 1 1 {b}A{r} 0 1 1 {a}Z"
    if isinstance(geo, tuple) and geo and geo[0] == "d":
        return geo[1]
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(geo, geo[1:] + geo[:1]))
    return pts_d(geo if area >= 0 else geo[::-1])


def _fills(faces):
    """Fill-only shapes for faces, neighbours of one colour joined into one path; a raw path
    face keeps its own, as its winding is not known."""
    out, run, colour = [], [], None
    for geo, fill in faces:
        raw = isinstance(geo, tuple) and geo and geo[0] == "d"
        if run and (fill != colour or raw):
            out.append(S.shape("path", d="".join(run), fill=colour))
            run = []
        if raw:
            out.append(S.shape("path", d=geo[1], fill=fill))
            continue
        run.append(_d(geo))
        colour = fill
    if run:
        out.append(S.shape("path", d="".join(run), fill=colour))
    return out


# -------------------------------------------------------------------------------------------
# Boxes and roofs


class Box:
    """An upright block x0..x1, y0..y1, z0..z1; front() and side() place rectangles on its
    front and right faces in the face's own units (across, up)."""

    def __init__(self, pen, x0, x1, y0, y1, z0, z1):
        self.pen = pen
        self.x0, self.x1, self.y0, self.y1, self.z0, self.z1 = x0, x1, y0, y1, z0, z1

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def d(self):
        return self.y1 - self.y0

    @property
    def h(self):
        return self.z1 - self.z0

    def front(self, a, b, w, h, dy=0.0):
        x, y, z = self.x0 + a, self.y0 - dy, self.z0 + b
        return self.pen.ps((x, y, z), (x + w, y, z), (x + w, y, z + h), (x, y, z + h))

    def side(self, a, b, w, h, dx=0.0):
        x, y, z = self.x1 + dx, self.y0 + a, self.z0 + b
        return self.pen.ps((x, y, z), (x, y + w, z), (x, y + w, z + h), (x, y, z + h))

    def faces(self, material, top=True):
        base, light, dark = material
        p = self.pen.p
        x0, x1, y0, y1, z0, z1 = self.x0, self.x1, self.y0, self.y1, self.z0, self.z1
        out = [([p(x0, y0, z0), p(x1, y0, z0), p(x1, y0, z1), p(x0, y0, z1)], base),
               ([p(x1, y0, z0), p(x1, y1, z0), p(x1, y1, z1), p(x1, y0, z1)], dark)]
        if top:
            out.append(([p(x0, y0, z1), p(x1, y0, z1), p(x1, y1, z1), p(x0, y1, z1)], light))
        return out


def block(pen, x0, x1, y0, y1, z0, z1, material, top=True, details=()):
    b = Box(pen, x0, x1, y0, y1, z0, z1)
    pen.solid(b.faces(material, top), details)
    return b


def gable_x_faces(pen, b, rise, over, roof, wall, over_y=1.5):
    """A gable roof with its ridge running left-right: the front slope, the right gable.
    The eaves stand out `over` at the gables and `over_y` at the front and back, which is
    kept small so the front wall stays in sight."""
    r, rl, rd = roof
    w, wl, wd = wall
    p = pen.p
    ym = (b.y0 + b.y1) / 2
    half = (b.y1 - b.y0) / 2
    slope = rise / half
    ze = b.z1 - over_y * slope
    zr = b.z1 + rise
    xa, xb = b.x0 - over, b.x1 + over
    back = [p(xa, ym, zr), p(xb, ym, zr), p(xb, b.y1 + over_y, ze), p(xa, b.y1 + over_y, ze)]
    gable = [p(b.x1, b.y0, b.z1), p(b.x1, ym, zr - 1), p(b.x1, b.y1, b.z1)]
    front = [p(xa, b.y0 - over_y, ze), p(xb, b.y0 - over_y, ze), p(xb, ym, zr), p(xa, ym, zr)]
    # the eave's thickness and the ridge cap
    t = 2.6
    eave = [p(xa, b.y0 - over_y, ze), p(xb, b.y0 - over_y, ze), p(xb, b.y0 - over_y, ze + t),
            p(xa, b.y0 - over_y, ze + t)]
    cap = [p(xa - 0.5, ym, zr - 1.2), p(xb + 0.5, ym, zr - 1.2), p(xb + 0.5, ym, zr + 1.6),
           p(xa - 0.5, ym, zr + 1.6)]
    return ([(back, rd), (gable, wd), (front, rl), (eave, r), (cap, rd)],
            (xa, xb, b.y0 - over_y, ym, ze + t, zr - 1.2))


def gable_x(pen, b, rise, over, roof, wall, texture=None, over_y=1.5):
    faces, g = gable_x_faces(pen, b, rise, over, roof, wall, over_y)
    pen.solid(faces)
    if texture:
        roof_texture(pen, texture, g)
    return g


def roof_texture(pen, kind, g, rows=None):
    """Marks on a front roof slope from eave (xa..xb at y0,ze) to ridge (ym, zr)."""
    xa, xb, y0, ym, ze, zr = g
    tone_dark = S.darker(MAT[kind], 0.3)
    rows = rows or (3 if kind == "thatch" else 4)
    lines = []
    for i in range(1, rows + 1):
        t = i / (rows + 1)
        y, z = y0 + (ym - y0) * t, ze + (zr - ze) * t
        lines.append([(xa + 2, y, z), (xb - 1, y, z)])
    if kind == "tile":
        n = max(3, int((xb - xa) / 9))
        for i in range(1, n):
            x = xa + (xb - xa) * i / n
            lines.append([(x, y0, ze), (x, ym, zr)])
    if kind == "slate":
        n = max(3, int((xb - xa) / 8))
        for r_ in range(rows + 1):
            t0, t1 = r_ / (rows + 1), (r_ + 1) / (rows + 1)
            for i in range(1, n):
                x = xa + (xb - xa) * (i + (0.5 if r_ % 2 else 0)) / n
                if x >= xb - 1:
                    continue
                lines.append([(x, y0 + (ym - y0) * t0, ze + (zr - ze) * t0),
                              (x, y0 + (ym - y0) * t1, ze + (zr - ze) * t1)])
    pen.wlines(lines, 0.32, tone_dark)


def gable_y(pen, b, rise, over, roof, wall, texture=None):
    """A gable roof with its ridge running front to back: the front gable, the right slope."""
    r, rl, rd = roof
    w, wl, wd = wall
    p = pen.p
    xm = (b.x0 + b.x1) / 2
    half = (b.x1 - b.x0) / 2
    slope = rise / half
    ze = b.z1 - over * slope
    zr = b.z1 + rise
    ya, yb = b.y0 - over, b.y1 + over
    left = [p(b.x0 - over, ya, ze), p(xm, ya, zr), p(xm, yb, zr), p(b.x0 - over, yb, ze)]
    right = [p(xm, ya, zr), p(b.x1 + over, ya, ze), p(b.x1 + over, yb, ze), p(xm, yb, zr)]
    gable = [p(b.x0, b.y0, b.z1), p(b.x1, b.y0, b.z1), p(xm, b.y0, zr - 1)]
    t = 3.0
    edge = [p(b.x0 - over, ya, ze), p(xm, ya, zr), p(b.x1 + over, ya, ze),
            p(b.x1 + over - t * 0.7, ya, ze - t * 0.3), p(xm, ya, zr - t * 1.2),
            p(b.x0 - over + t * 0.7, ya, ze - t * 0.3)]
    pen.solid([(left, rl), (right, r), (gable, w), (edge, rl)])
    if texture:
        tone_dark = S.darker(MAT[texture], 0.3)
        lines = []
        xr = b.x1 + over
        for i in range(1, 4):
            t_ = i / 4
            x, z = xm + (xr - xm) * t_, zr + (ze - zr) * t_
            lines.append([(x, ya + 1, z), (x, yb, z)])
        if texture in ("tile", "slate"):
            n = max(3, int((yb - ya) / 7))
            for i in range(1, n):
                y = ya + (yb - ya) * i / n
                lines.append([(xm + 0.5, y, zr - 0.5), (xr, y, ze)])
        pen.wlines(lines, 0.32, tone_dark)
    return (xm, ya, yb, ze, zr, slope)


def hip(pen, b, rise, over, roof, ridge=0.5, texture=None, curl=0.0):
    """A hip roof (a pyramid when ridge is 0): front trapezoid and right triangle.
    curl lifts the eave corners (the upturned eaves of halls and shrines)."""
    r, rl, rd = roof
    p = pen.p
    ym = (b.y0 + b.y1) / 2
    oy = min(over, 2.0)
    xa, xb, ya, yb = b.x0 - over, b.x1 + over, b.y0 - oy, b.y1 + oy
    slope = rise / ((b.y1 - b.y0) / 2)
    ze, zr = b.z1 - oy * slope, b.z1 + rise
    inset = (xb - xa) * (1 - ridge) / 2
    ra, rb = xa + inset, xb - inset
    if ra > rb:
        ra = rb = (xa + xb) / 2
    if curl <= 0:
        front = [p(xa, ya, ze), p(xb, ya, ze), p(rb, ym, zr), p(ra, ym, zr)]
        right = [p(xb, ya, ze), p(xb, yb, ze), p(rb, ym, zr)]
        pen.solid([(right, rd), (front, rl)])
    else:
        a, bb = p(xa, ya, ze + curl), p(xb, ya, ze + curl)
        c, d_ = p(rb, ym, zr), p(ra, ym, zr)
        e = p(xb, yb, ze + curl)
        mid = p((xa + xb) / 2, ya, ze - curl * 0.3)
        sag = p(xb, (ya + yb) / 2, ze - curl * 0.3)
        q = lambda pt: f"{num(pt[0])},{num(pt[1])}"
        front = (f"M{q(a)}Q{q(mid)} {q(bb)}L{q(c)}L{q(d_)}Z")
        right = f"M{q(bb)}Q{q(sag)} {q(e)}L{q(c)}Z"
        pen.solid([(("d", right), rd), (("d", front), rl)])
    if texture:
        roof_texture(pen, texture, (ra + (xa - ra) * 0.6, rb + (xb - rb) * 0.6, ya, ym, ze, zr),
                     rows=2 if rise < 14 else 3)
    return (xa, xb, ya, ym, ze, zr)


def lean_to(pen, b, rise, over, roof, wall):
    """A single slope rising towards the back; the right wall gets its triangle."""
    r, rl, rd = roof
    w, wl, wd = wall
    p = pen.p
    slope = rise / (b.y1 - b.y0)
    ze, zt = b.z1 - over * slope, b.z1 + rise + over * slope
    tri = [p(b.x1, b.y0, b.z1), p(b.x1, b.y1, b.z1 + rise), p(b.x1, b.y1, b.z1)]
    top = [p(b.x0 - over, b.y0 - over, ze), p(b.x1 + over, b.y0 - over, ze),
           p(b.x1 + over, b.y1 + over, zt), p(b.x0 - over, b.y1 + over, zt)]
    pen.solid([(tri, wd), (top, rl)])


def chimney(pen, x, y, z0, h, material=None, smoke=False):
    material = material or mat("stone")
    b = Box(pen, x, x + 6, y, y + 5, z0, z0 + h)
    pen.solid(b.faces(material), outer=0.6)
    if smoke:
        puff(pen, x + 3, y + 2, z0 + h + 4, 0.8)


# -------------------------------------------------------------------------------------------
# Round solids


def cyl(pen, x, y, z0, r, h, material, top=True, bands=()):
    """An upright round body; returns its top centre on screen and its radii."""
    base, light, dark = material
    cx, cy = pen.p(x, y, z0)
    rx, ry, hh = r * pen.k, r * pen.k * ER, h * pen.k
    body = [(cx - rx, cy - hh), (cx + rx, cy - hh)] + arc(cx, cy, rx, ry, 0, 180, 12)
    shade = [(cx + rx * 0.35, cy - hh), (cx + rx, cy - hh)] + arc(cx, cy, rx, ry, 0, 69, 6)
    faces = [(body, base), (shade, dark)]
    if top:
        faces.append((("e", cx, cy - hh, rx, ry), light))
    det = []
    pen.solid(faces, det)
    if bands:
        pen.lines([arc(cx, cy - b_ * pen.k, rx, ry, 0, 180, 12) for b_ in bands], 0.35)
    return cx, cy - hh, rx, ry


def cone(pen, cx, cy, rx, ry, rise, material, rows=2, lines_colour=None):
    """A cone roof over an ellipse (screen units) centred (cx, cy)."""
    base, light, dark = material
    apex = (cx, cy - rise)
    body = [apex, (cx + rx, cy)] + arc(cx, cy, rx, ry, 0, 180, 12)
    shade = [apex, (cx + rx, cy)] + arc(cx, cy, rx, ry, 0, 55, 5)
    pen.solid([(body, light), (shade, base)])
    col = lines_colour or S.darker(base, 0.3)
    rings = []
    for i in range(1, rows + 1):
        t = i / (rows + 1)
        rings.append(arc(cx, cy - rise * (1 - t), rx * t, ry * t, 15, 165, 8))
    pen.lines(rings, 0.32, col)


# -------------------------------------------------------------------------------------------
# Ground and props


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
        block(pen, x0, x0 + cols * 2 * r, y, y + length, z + row * r * 1.75,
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


# -------------------------------------------------------------------------------------------
# Badges


ROLE = {
    "home": "#5F8A43", "care": "#B0606A", "food": "#B58325", "wood": "#7E5230",
    "stone": "#78746C", "ore": "#9A4B2C", "iron": "#4B505A", "goods": "#6D5A48",
    "trade": "#A9472F", "army": S.PLAYER_CLOTH, "culture": "#6F4E7C", "civic": "#3F7F8F",
}

BADGE_R = 18.0
BADGE_AT = (21.0, 21.0)


def badge(pen, role, emblem, at=BADGE_AT, r=BADGE_R):
    cx, cy = at
    colour = ROLE[role]
    pen.add(S.shape("circle", cx=num(cx), cy=num(cy), r=num(r + 1.2), fill=S.OUTLINE))
    pen.add(S.shape("circle", cx=num(cx), cy=num(cy), r=num(r - 0.6), fill=colour,
                    stroke=S.CREAM, stroke_width="1.6"))
    pen.add(EMBLEMS[emblem](cx, cy, r / 15))


def _g(children, cx, cy, s):
    return S.group(children, transform=f"translate({num(cx)} {num(cy)}) scale({s:.3g})")


def _p(d, fill=S.CREAM, stroke=None, width=None, **kw):
    return S.shape("path", d=d, fill=fill, stroke=stroke, stroke_width=width,
                   stroke_linejoin="round" if stroke else None,
                   stroke_linecap="round" if stroke else None, **kw)


def _c(cx, cy, r, fill=S.CREAM, **kw):
    return S.shape("circle", cx=cx, cy=cy, r=r, fill=fill, **kw)


def _e(cx, cy, rx, ry, fill=S.CREAM, **kw):
    return S.shape("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)


C = S.CREAM
DK = S.OUTLINE

# Each emblem is drawn in a box of about -10..10 around the badge centre.
EMBLEMS = {
    "house": lambda x, y, s: _g([_p("M-9,-1L0,-9L9,-1L6.5,-1L6.5,8L-6.5,8L-6.5,-1Z"),
                                 _p("M-2,8L-2,2L2,2L2,8Z", DK)], x, y, s),
    "heart": lambda x, y, s: _g([_p("M0,9Q-10,2 -10,-3Q-10,-9 -5,-9Q-1.5,-9 0,-5Q1.5,-9 5,-9"
                                    "Q10,-9 10,-3Q10,2 0,9Z")], x, y, s),
    "sheaf": lambda x, y, s: _g([_p("M-7,10L-1.6,1.5L-6,-4L6,-4L1.6,1.5L7,10Z"),
                                 _e(-5, -5.5, 2.2, 4, C, transform="rotate(-30 -5 -5.5)"),
                                 _e(0, -7, 2.2, 4.2),
                                 _e(5, -5.5, 2.2, 4, C, transform="rotate(30 5 -5.5)"),
                                 _p("M-3.4,0.5L3.4,0.5L3.4,3L-3.4,3Z", ROLE["food"]),
                                 _p("M-2,9L-0.6,3M2,9L0.6,3", "none", ROLE["food"], 0.9)],
                                x, y, s),
    "rice": lambda x, y, s: _g([_p("M0,6L0,-3", "none", C, 2.2),
                                _p("M0,-2Q-1,-9 -8,-9Q-7,-3 0,-2Z"),
                                _p("M0,-1Q1,-10 8,-11Q8,-3 0,-1Z"),
                                _p("M0,2Q4,-3 9,-2Q6,3 0,2Z"),
                                _p("M-10,8Q-7.5,5 -5,8Q-2.5,11 0,8Q2.5,5 5,8Q7.5,11 10,8",
                                   "none", C, 2)], x, y, s),
    "fruit": lambda x, y, s: _g([_c(0, 2, 7.5), _p("M0,-5Q-1,-9 -3,-10", "none", C, 2),
                                 _p("M0,-5Q5,-11 9,-7Q5,-3 0,-5Z"),
                                 _p("M0,-5Q-2,2 0,9", "none", ROLE["food"], 1.4)], x, y, s),
    "fish": lambda x, y, s: _g([_p("M-8,0Q-1,-8 6,0Q-1,8 -8,0Z"),
                                _p("M5,0L10,-5L10,5Z"), _c(-3.5, -1, 1.3, DK)], x, y, s),
    "sack": lambda x, y, s: _g([_p("M-4,-6L4,-6L3,-3Q9,1 8,6Q7,9 0,9Q-7,9 -8,6Q-9,1 -3,-3Z"),
                                _p("M-5,-9L5,-9L3,-5L-3,-5Z"),
                                _p("M-4,-4L4,-4", "none", DK, 1.4)], x, y, s),
    "axe": lambda x, y, s: _g([_p("M-7,9L3,-5", "none", C, 2.6),
                               _p("M0,-9L8,-8Q10,-2 6,2L1,-2Z")], x, y, s),
    "log": lambda x, y, s: _g([_c(-4.6, 4, 4.6), _c(4.6, 4, 4.6), _c(0, -4, 4.6),
                               _c(-4.6, 4, 1.8, ROLE["wood"]), _c(4.6, 4, 1.8, ROLE["wood"]),
                               _c(0, -4, 1.8, ROLE["wood"])], x, y, s),
    "pick": lambda x, y, s: _g([_p("M-8,-5Q0,-11 8,-5Q0,-8 -8,-5Z", C, C, 2.2),
                                _p("M0,-8L0,9", "none", C, 2.6)], x, y, s),
    "blocks": lambda x, y, s: _g([_p("M-9,1L-1,1L-1,8L-9,8Z"), _p("M1,1L9,1L9,8L1,8Z"),
                                  _p("M-5,-7L5,-7L5,-1L-5,-1Z")], x, y, s),
    "cart": lambda x, y, s: _g([_p("M-9,-2L9,-2L7,5L-7,5Z"),
                                _c(-4, -4.5, 3), _c(1, -6, 3.4), _c(5.5, -4, 2.6),
                                _c(-4, 8, 2.4), _c(4, 8, 2.4)], x, y, s),
    "nugget": lambda x, y, s: _g([_p("M-9,6L-6,-2L-1,-7L5,-5L9,2L7,8L-6,8Z"),
                                  _p("M-1,-7L1,0L9,2", "none", ROLE["ore"], 1.3),
                                  _p("M1,0L-6,8", "none", ROLE["ore"], 1.3)], x, y, s),
    "flame": lambda x, y, s: _g([_p("M0,-10Q8,-2 6,4Q4,9 0,9Q-6,9 -7,3Q-8,-3 -3,-6Q-2,-1 0,0"
                                    "Q2,-4 0,-10Z"),
                                 _p("M0,3Q3,5 1,8L-1,8Q-3,6 0,3Z", "#E8742A")], x, y, s),
    "ingot": lambda x, y, s: _g([_p("M-9,6L-6,-1L6,-1L9,6Z"), _p("M-5,-2L-3,-8L3,-8L5,-2Z")],
                                x, y, s),
    "hide": lambda x, y, s: _g([_p("M-6,-9Q0,-6 6,-9L8,-4Q6,0 8,4L6,9Q0,6 -6,9L-8,4Q-6,0 -8,-4Z"
                                   )], x, y, s),
    "sword": lambda x, y, s: _g([_p("M-1.6,-10L1.6,-10L1.6,3L-1.6,3Z"),
                                 _p("M-6,3L6,3L6,5.4L-6,5.4Z"),
                                 _p("M-1.2,5L1.2,5L1.2,9.5L-1.2,9.5Z")], x, y, s),
    "shield": lambda x, y, s: _g([_p("M-8,-8L8,-8L8,0Q8,7 0,10Q-8,7 -8,0Z"),
                                  _p("M0,-8L0,10", "none", ROLE["army"], 2),
                                  _p("M-8,-1L8,-1", "none", ROLE["army"], 2)], x, y, s),
    "tower": lambda x, y, s: _g([_p("M-7,9L-7,-5L-7,-9L-4,-9L-4,-6L-1.5,-6L-1.5,-9L1.5,-9"
                                    "L1.5,-6L4,-6L4,-9L7,-9L7,9L2.5,9L2.5,3Q0,0 -2.5,3L-2.5,9Z"
                                    )], x, y, s),
    "torch": lambda x, y, s: _g([_p("M-1.5,-1L1.5,-1L1,10L-1,10Z"),
                                 _p("M0,-11Q6,-5 3,-1L-3,-1Q-6,-5 0,-11Z")], x, y, s),
    "star": lambda x, y, s: _g([_p("M0,-10L2.9,-3.1L9.5,-3.1L4.2,1.2L6.2,8.1L0,4L-6.2,8.1"
                                   "L-4.2,1.2L-9.5,-3.1L-2.9,-3.1Z")], x, y, s),
    "laurel": lambda x, y, s: _g([_p("M-3,9Q-10,2 -4,-9", "none", C, 2),
                                  _p("M3,9Q10,2 4,-9", "none", C, 2),
                                  _e(-7.5, 0, 1.8, 3.2, C, transform="rotate(-30 -7.5 0)"),
                                  _e(-6.5, -5, 1.8, 3.2, C, transform="rotate(-10 -6.5 -5)"),
                                  _e(-6, 5, 1.8, 3.2, C, transform="rotate(-55 -6 5)"),
                                  _e(7.5, 0, 1.8, 3.2, C, transform="rotate(30 7.5 0)"),
                                  _e(6.5, -5, 1.8, 3.2, C, transform="rotate(10 6.5 -5)"),
                                  _e(6, 5, 1.8, 3.2, C, transform="rotate(55 6 5)")], x, y, s),
    "crown": lambda x, y, s: _g([_p("M-9,6L-9,-5L-4.5,0L0,-8L4.5,0L9,-5L9,6Z"),
                                 _p("M-9,6L9,6L9,9L-9,9Z")], x, y, s),
    "mug": lambda x, y, s: _g([_p("M4,-3Q10,-3 10,2Q10,7 4,7", "none", C, 2.4),
                               _p("M-7,-6L5,-6L5,9L-7,9Z"),
                               _p("M-8,-6Q-8,-10 -4,-9Q-1,-12 2,-9Q6,-10 6,-6Z"),
                               _p("M-3,-3L-3,6M1,-3L1,6", "none", ROLE["trade"], 1.3)],
                              x, y, s),
    "horseshoe": lambda x, y, s: _g([_p("M-5,9L-8,-1Q-8,-9 0,-9Q8,-9 8,-1L5,9L1.5,9L4,-1"
                                        "Q4,-5 0,-5Q-4,-5 -4,-1L-1.5,9Z")], x, y, s),
    "scales": lambda x, y, s: _g([_p("M0,-9L0,8M-6,9L6,9M-8,-6L8,-6", "none", C, 2),
                                  _p("M-12,1L-4,1Q-8,6 -12,1Z"), _p("M4,1L12,1Q8,6 4,1Z"),
                                  _p("M-8,-6L-11,1M-8,-6L-5,1M8,-6L5,1M8,-6L11,1", "none", C,
                                     1)], x, y, s),
    "coin": lambda x, y, s: _g([_c(0, 0, 9.5), _p("M-3,-3L3,-3L3,3L-3,3Z", ROLE["trade"])],
                               x, y, s),
    "key": lambda x, y, s: _g([_c(-4, -4, 5.5), _c(-4, -4, 2.2, ROLE["trade"]),
                               _p("M-1,-1L8,8M4,4L7,1M6,6L9,3", "none", C, 2.6)], x, y, s),
    "ding": lambda x, y, s: _g([_p("M-9,-3L9,-3Q8,6 0,6Q-8,6 -9,-3Z"),
                                _p("M-6,-3L-6,-8M6,-3L6,-8", "none", C, 2.2),
                                _p("M-5,5L-6,10M5,5L6,10M0,6L0,10", "none", C, 2.2)], x, y, s),
    "drop": lambda x, y, s: _g([_p("M0,-10Q8,0 7,4Q6,10 0,10Q-6,10 -7,4Q-8,0 0,-10Z"),
                                _p("M-3,3Q-3,6 0,7", "none", ROLE["civic"], 1.4)], x, y, s),
    "incense": lambda x, y, s: _g([_p("M-8,3L8,3Q7,9 0,9Q-7,9 -8,3Z"),
                                   _p("M-3,3L-3,-7M0,3L0,-9M3,3L3,-7", "none", C, 1.6)],
                                  x, y, s),
    "scroll": lambda x, y, s: _g([_p("M-6,-8L6,-8L6,8L-6,8Z"),
                                  _p("M-9,-9L9,-9L9,-6L-9,-6ZM-9,6L9,6L9,9L-9,9Z"),
                                  _p("M-3,-3L3,-3M-3,0L3,0M-3,3L1,3", "none", ROLE["culture"],
                                     1.2)], x, y, s),
    "book": lambda x, y, s: _g([_p("M0,-6Q-5,-9 -10,-7L-10,7Q-5,5 0,8Q5,5 10,7L10,-7Q5,-9 0,-6Z"
                                   ), _p("M0,-6L0,8", "none", ROLE["culture"], 1.4)], x, y, s),
    "bell": lambda x, y, s: _g([_p("M-8,6Q-6,4 -6,-2Q-6,-8 0,-8Q6,-8 6,-2Q6,4 8,6Z"),
                                _c(0, 8, 2.2), _p("M-1.5,-8L-1.5,-10.5L1.5,-10.5L1.5,-8Z")],
                               x, y, s),
    "flower": lambda x, y, s: _g([_c(0, -5.5, 3.6), _c(5.2, -1.7, 3.6), _c(3.2, 4.5, 3.6),
                                  _c(-3.2, 4.5, 3.6), _c(-5.2, -1.7, 3.6),
                                  _c(0, 0, 2.8, S.GOLD)], x, y, s),
    "steam": lambda x, y, s: _g([_p("M-9,4L9,4Q8,10 0,10Q-8,10 -9,4Z"),
                                 _p("M-4,1Q-7,-2 -4,-5Q-1,-8 -4,-11M1,1Q-2,-2 1,-5Q4,-8 1,-11"
                                    "M6,1Q3,-2 6,-5", "none", C, 1.8)], x, y, s),
    "mask": lambda x, y, s: _g([_p("M-9,-7Q0,-10 9,-7Q9,4 0,10Q-9,4 -9,-7Z"),
                                _p("M-6,-3Q-4,-5 -2,-3Q-4,-1 -6,-3ZM6,-3Q4,-5 2,-3Q4,-1 6,-3Z",
                                   ROLE["culture"]),
                                _p("M-4,4Q0,7 4,4", "none", ROLE["culture"], 1.5)], x, y, s),
}


# -------------------------------------------------------------------------------------------
# Walls and openings

GLASS = "#4A3526"
DOOR = "#54301C"


def wall_marks(pen, b, kind, storeys=1):
    """The texture of a wall: planks, a timber frame over plaster, or coursed stone."""
    if not pen.marks and kind != "plaster":
        return
    x0, x1, y0, y1, z0, z1 = b.x0, b.x1, b.y0, b.y1, b.z0, b.z1
    if kind in ("timber", "plank"):
        col = K_dark(kind, 0.28)
        lines = []
        n = max(2, int(b.w / 5.5))
        for i in range(1, n):
            x = x0 + b.w * i / n
            lines.append([(x, y0, z0 + 0.5), (x, y0, z1 - 0.5)])
        m = max(1, int(b.d / 6))
        for i in range(1, m + 1):
            y = y0 + b.d * i / (m + 1)
            lines.append([(x1, y, z0 + 0.5), (x1, y, z1 - 0.5)])
        pen.wlines(lines, 0.3, col)
    elif kind == "plaster":
        col = MAT["timber"]
        beams = []
        hs = [z0 + b.h * i / storeys for i in range(storeys + 1)]
        for za, zb in zip(hs, hs[1:]):
            beams.append([(x0, y0, zb - 0.8), (x1, y0, zb - 0.8)])
            beams.append([(x1, y0, zb - 0.8), (x1, y1, zb - 0.8)])
            n = max(2, int(b.w / 13))
            for i in range(1, n):
                x = x0 + b.w * i / n
                beams.append([(x, y0, za), (x, y0, zb)])
            beams.append([(x0 + 1.2, y0, za), (x0 + b.w / n, y0, zb)])
            beams.append([(x1 - 1.2, y0, za), (x1 - b.w / n, y0, zb)])
            beams.append([(x1, y0 + b.d / 2, za), (x1, y0 + b.d / 2, zb)])
        pen.wlines(beams, 0.55, col)
    elif kind in ("stone", "paving", "brick", "clay"):
        col = K_dark(kind, 0.25)
        lines = []
        row = 6.0 if kind != "brick" else 4.5
        z, r = z0 + row, 0
        while z < z1 - 1.5:
            lines.append([(x0 + 0.5, y0, z), (x1 - 0.5, y0, z)])
            lines.append([(x1, y0 + 0.5, z), (x1, y1 - 0.5, z)])
            off = 4.5 if r % 2 else 0.0
            x = x0 + 4 + off
            while x < x1 - 2:
                lines.append([(x, y0, z - row + 0.6), (x, y0, z - 0.6)])
                x += 9
            y = y0 + 3 + off * 0.6
            while y < y1 - 1.5:
                lines.append([(x1, y, z - row + 0.6), (x1, y, z - 0.6)])
                y += 7
            z += row
            r += 1
        pen.wlines(lines, 0.3, col)


def K_dark(kind, t):
    return S.darker(MAT[kind], t)


def door(pen, b, a, w, h, colour=DOOR, arch=False, side=False, frame=True):
    pts = b.side(a, 0, w, h) if side else b.front(a, 0, w, h)
    if arch and not side:
        (x0, y0), (x1, _), (_, yt), _ = pts
        r = (x1 - x0) / 2
        d = (f"M{num(x0)},{num(y0)}L{num(x1)},{num(y0)}L{num(x1)},{num(yt + r)}"
             f"A{num(r)},{num(r)} 0 0 0 {num(x0)},{num(yt + r)}Z")
        pen.flat([(("d", d), colour)], inner=0.5)
        return
    faces = []
    if frame:
        around = (b.side(a - 1.2, 0, w + 2.4, h + 1.2) if side else
                  b.front(a - 1.2, 0, w + 2.4, h + 1.2))
        faces.append((around, S.lighter(MAT["plank"], 0.15)))
    pen.flat(faces + [(pts, colour)], inner=0.45)


def window(pen, b, a, z, w=7.0, h=7.0, side=False, lit=False):
    windows(pen, b, [] if side else [(a, z)], [(a, z)] if side else [], w, h, lit)


def windows(pen, b, fronts, sides=(), w=7.0, h=7.0, lit=False, side_w=6.0):
    """Windows on a block's front and right side, in one go: glass, frames, the sills."""
    panes = [b.front(a, z, w, h) for a, z in fronts] + [b.side(a, z, side_w, h) for a, z in sides]
    if not panes:
        return
    pen.flat([(pts, "#F2C66D" if lit else GLASS) for pts in panes], inner=0.5)
    sills = []
    for a, z in fronts:
        (x0, y0), _, (x2, _), _ = b.front(a, z, w, h)
        sills.append([(x0 - 1, y0 + 0.6), (x2 + 1, y0 + 0.6)])
    if sills:
        pen.lines(sills, 0.45, S.CREAM)


def walls(pen, x0, x1, y0, y1, z0, z1, kind, storeys=1, top=False):
    b = Box(pen, x0, x1, y0, y1, z0, z1)
    pen.solid(b.faces(mat(kind), top))
    wall_marks(pen, b, kind, storeys)
    return b


def post(pen, x, y, z0, z1, t=2.4, material=None):
    """A square upright beam."""
    b = Box(pen, x - t / 2, x + t / 2, y - t / 2, y + t / 2, z0, z1)
    pen.solid(b.faces(material or mat("timber")), outer=0.55, inner=0.3)
    return b


def crenels(pen, b, size=4.0, gap=3.0, material=None, right=True):
    """Merlons along the front (and right) top edge of a wall block."""
    m = material or mat("stone")
    x = b.x0
    while x + size <= b.x1 + 0.01:
        Box_ = Box(pen, x, x + size, b.y0, b.y0 + 2.5, b.z1, b.z1 + size)
        pen.solid(Box_.faces(m), outer=0.6, inner=0.3)
        x += size + gap
    if right:
        y = b.y0 + 2.5 + gap
        while y + size <= b.y1 + 0.01:
            Box_ = Box(pen, b.x1 - 2.5, b.x1, y, y + size, b.z1, b.z1 + size)
            pen.solid(Box_.faces(m), outer=0.6, inner=0.3)
            y += size + gap


def arch_front(pen, b, a, w, h, material):
    """The front face of a block with an arched opening cut through it (a U-shaped outline),
    and the opening's inside in shade."""
    base, light, dark = material
    p = pen.p
    x0, x1, y0, z0, z1 = b.x0, b.x1, b.y0, b.z0, b.z1
    ox0, ox1 = x0 + a, x0 + a + w
    r = w / 2
    spring = z0 + h - r
    outer = [p(x0, y0, z0), p(ox0, y0, z0), p(ox0, y0, spring)]
    for i in range(1, 12):
        t = math.pi - math.pi * i / 12
        outer.append(p(ox0 + r + r * math.cos(t), y0, spring + r * math.sin(t)))
    outer += [p(ox1, y0, spring), p(ox1, y0, z0), p(x1, y0, z0), p(x1, y0, z1), p(x0, y0, z1)]
    inside = [p(ox0, y0, z0), p(ox1, y0, z0), p(ox1, y0, spring)]
    for i in range(1, 12):
        t = math.pi * i / 12
        inside.append(p(ox0 + r + r * math.cos(t), y0, spring + r * math.sin(t)))
    inside.append(p(ox0, y0, spring))
    side = [p(x1, y0, z0), p(x1, b.y1, z0), p(x1, b.y1, z1), p(x1, y0, z1)]
    top = [p(x0, y0, z1), p(x1, y0, z1), p(x1, b.y1, z1), p(x0, b.y1, z1)]
    return [(side, dark), (top, light), (outer, base)], inside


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
