"""Drawing kit of the buildings family: a three-quarter projection of the ground plane and its
solids (boxes, roofs, round towers, cones, walls with their doors and windows).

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
# Walls and openings

GLASS = "#4A3526"
DOOR = "#54301C"


def wall_marks(pen, b, kind, storeys=1):
    """The texture of a wall: planks, a timber frame over plaster, or coursed stone."""
    if not pen.marks and kind != "plaster":
        return
    x0, x1, y0, y1, z0, z1 = b.x0, b.x1, b.y0, b.y1, b.z0, b.z1
    if kind in ("timber", "plank"):
        col = _dark(kind, 0.28)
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
        col = _dark(kind, 0.25)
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


def _dark(kind, t):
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
