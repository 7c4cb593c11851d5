"""Shapes the big pictures share: numbers and paths, hills, trees, rocks, clouds, camps.

Not a family of its own (make_art.py only runs the *_art.py modules); scenes_art.py uses it.
Every function returns a list of SVG strings, so pictures are built by adding lists.
"""
import math

from style import OUTLINE, SHADOW, darker, lighter, path, shape


def n(v):
    """A number rounded to one decimal, without a trailing ".0"."""
    r = round(v, 1)
    if r == 0:
        return "0"
    return str(int(r)) if r == int(r) else str(r)


def poly(points):
    """A closed path through the points."""
    return "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points) + "Z"


def curves(points, close=False):
    """The Catmull-Rom curve through the points, as one "C" command a segment."""
    p = list(points)
    count = len(p)
    out = []
    for i in range(count if close else count - 1):
        p0 = p[(i - 1) % count] if close or i > 0 else p[i]
        p1, p2 = p[i], p[(i + 1) % count]
        p3 = p[(i + 2) % count] if close or i + 2 < count else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append(f"C{n(c1[0])},{n(c1[1])} {n(c2[0])},{n(c2[1])} {n(p2[0])},{n(p2[1])}")
    return out


def smooth(points, close=False):
    """A path through the points, rounded with Catmull-Rom curves; closed when asked."""
    d = f"M{n(points[0][0])},{n(points[0][1])} " + " ".join(curves(points, close))
    return d + ("Z" if close else "")


def wave(x0, x1, steps, base, terms):
    """Points of a ridge from x0 to x1: base plus a sum of (amplitude, period, phase) sines."""
    out = []
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        y = base(x) if callable(base) else base
        y += sum(a * math.sin(2 * math.pi * x / period + phase) for a, period, phase in terms)
        out.append((x, y))
    return out


def ribbon(middle, w0, w1):
    """A closed strip along a middle line, its half width growing from w0 at the first point to
    w1 at the last: a river, a road, a track."""
    left, right = [], []
    last = len(middle) - 1
    for i, (x, y) in enumerate(middle):
        half = w0 + (w1 - w0) * (i / last) ** 1.4
        (ax, ay), (bx, by) = middle[max(i - 1, 0)], middle[min(i + 1, last)]
        length = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / length, (bx - ax) / length
        left.append((x + nx * half, y + ny * half))
        right.append((x - nx * half, y - ny * half))
    back = list(reversed(right))
    return (smooth(left) + f" L{n(back[0][0])},{n(back[0][1])} " + " ".join(curves(back)) + "Z")


def band(ridge, bottom, fill, width, rounded=True, piece=4):
    """A band of land below a ridge line down to `bottom`, outlined along its ridge only.

    SDL_image's renderer works through every pixel between a shape's leftmost and rightmost
    edge on each row, so the outline is drawn as short open pieces, not round the band."""
    x0, x1 = ridge[0][0], ridge[-1][0]
    segments = curves(ridge) if rounded else [f"L{n(x)},{n(y)}" for x, y in ridge[1:]]
    start = f"M{n(ridge[0][0])},{n(ridge[0][1])} "
    out = [path(start + " ".join(segments) + f" L{n(x1)},{n(bottom)} L{n(x0)},{n(bottom)}Z", fill)]
    if width:
        for i in range(0, len(segments), piece):
            x, y = ridge[i]
            out.append(shape("path", d=f"M{n(x)},{n(y)} " + " ".join(segments[i:i + piece]),
                             fill="none", stroke=OUTLINE, stroke_width=n(width),
                             stroke_linejoin="round", stroke_linecap="round"))
    return out


def ellipse(cx, cy, rx, ry, fill, width=None, **kw):
    return shape("ellipse", cx=n(cx), cy=n(cy), rx=n(rx), ry=n(ry), fill=fill,
                 stroke=OUTLINE if width else None, stroke_width=n(width) if width else None,
                 **kw)


def circle(cx, cy, r, fill, width=None, **kw):
    return shape("circle", cx=n(cx), cy=n(cy), r=n(r), fill=fill,
                 stroke=OUTLINE if width else None, stroke_width=n(width) if width else None,
                 **kw)


def rect(x, y, w, h, fill, width=None, rx=None, **kw):
    return shape("rect", x=n(x), y=n(y), width=n(w), height=n(h), rx=n(rx) if rx else None,
                 fill=fill, stroke=OUTLINE if width else None,
                 stroke_width=n(width) if width else None, stroke_linejoin="round" if width
                 else None, **kw)


def line(points, colour, width, opacity=None):
    """An open stroked line (no fill) in any colour: furrows, ripples, cracks."""
    d = "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points)
    return shape("path", d=d, fill="none", stroke=colour, stroke_width=n(width),
                 stroke_linecap="round", stroke_linejoin="round", opacity=opacity)


def soft_shadow(cx, cy, rx, ry, opacity=0.2):
    return [ellipse(cx, cy, rx, ry, SHADOW, opacity=opacity)]


def cloud(x, y, w, body, shade, width):
    """A flat cloud: a row of bumps over a flat base, a shaded strip along the base."""
    h = w * 0.32
    r1, r2, r3 = w * 0.2, w * 0.27, w * 0.18
    d = (f"M{n(x)},{n(y)} A{n(r1)},{n(r1)} 0 0 1 {n(x + w * 0.3)},{n(y - h * 0.55)} "
         f"A{n(r2)},{n(r2)} 0 0 1 {n(x + w * 0.72)},{n(y - h * 0.5)} "
         f"A{n(r3)},{n(r3)} 0 0 1 {n(x + w)},{n(y)}Z")
    strip = (f"M{n(x + w * 0.06)},{n(y - h * 0.16)} L{n(x + w * 0.95)},{n(y - h * 0.16)} "
             f"L{n(x + w)},{n(y)} L{n(x)},{n(y)}Z")
    return [path(d, body, width=width), path(strip, shade)]


def scallop(cx, cy, rx, ry, bumps, phase=0.3):
    """A closed lumpy outline round an ellipse: a crown of leaves, a bush."""
    corners = [(cx + rx * math.cos(phase + 2 * math.pi * i / bumps),
                cy + ry * math.sin(phase + 2 * math.pi * i / bumps)) for i in range(bumps)]
    radius = max(rx, ry) * math.sin(math.pi / bumps) * 1.15
    d = f"M{n(corners[0][0])},{n(corners[0][1])}"
    for x, y in corners[1:] + corners[:1]:
        d += f" A{n(radius)},{n(radius)} 0 0 1 {n(x)},{n(y)}"
    return d + "Z"


def round_tree(x, y, r, crown, lit, trunk, width, shadow=True, twigs=None):
    """A broad-leaved tree standing at (x, y): trunk, a lumpy crown shaded low right and lit
    high left; `twigs`, when given, is the colour of bare branches showing through."""
    out = soft_shadow(x + r * 0.25, y, r * 0.95, r * 0.22) if shadow else []
    tw = max(r * 0.22, 2)
    out.append(path(poly([(x - tw / 2, y), (x - tw / 2, y - r * 1.1), (x + tw / 2, y - r * 1.1),
                          (x + tw / 2, y)]), trunk, width=width))
    cy = y - r * 1.55
    bumps = 7 if r > 16 else 6
    out.append(path(scallop(x, cy, r * 0.86, r * 0.8, bumps), darker(crown, 0.16), width=width))
    out.append(path(scallop(x - r * 0.1, cy - r * 0.1, r * 0.7, r * 0.64, bumps), crown))
    if twigs:
        fork = (x, cy + r * 0.15)
        for tip in ((x - r * 0.5, cy - r * 0.35), (x + r * 0.45, cy - r * 0.45), (x + r * 0.05, cy - r * 0.7)):
            out.append(line([(x, y - r * 1.1), fork, tip], twigs, max(r * 0.09, 1.2)))
    out.append(ellipse(x - r * 0.32, cy - r * 0.34, r * 0.42, r * 0.3, lit))
    return out


def pine(x, y, h, body, lit, trunk, width, snow=None, shadow=True, tiers=3):
    """A conifer at (x, y), `h` tall: stacked tiers with their left halves lit; snow, when
    given, lies on each tier's shoulders."""
    w = h * 0.42
    out = soft_shadow(x + w * 0.15, y, w * 0.6, h * 0.06) if shadow else []
    out.append(path(poly([(x - w * 0.07, y), (x - w * 0.07, y - h * 0.2), (x + w * 0.07, y - h * 0.2),
                          (x + w * 0.07, y)]), trunk, width=width))
    outline = []
    lits = []
    snows = []
    top = y - h
    for t in range(tiers):
        # each tier: apex, then its lower corners; tiers overlap downwards and widen
        ay = top + h * 0.8 * t / tiers
        by = top + h * 0.8 * (t + 1) / tiers + h * 0.12
        half = w / 2 * (0.55 + 0.45 * (t + 1) / tiers)
        outline.append(((x, ay), (x - half, by), (x + half, by)))
        lits.append(poly([(x, ay + 1), (x - half + 2, by - 1), (x - half * 0.1, by - 1)]))
        if snow:
            sy = ay + (by - ay) * 0.42
            sh = half * 0.42
            snows.append(poly([(x, ay), (x - sh, sy), (x - sh * 0.4, sy - 2), (x, sy + 2),
                               (x + sh * 0.5, sy - 1), (x + sh, sy)]))
    for i, (a, b, c) in enumerate(outline):
        out.append(path(poly([a, b, c]), body, width=width))
        out.append(path(lits[i], lit))
        if snow:
            out.append(path(snows[i], snow))
    return out


def rock(x, y, w, h, fill, width):
    """A boulder resting at (x, y): a faceted lump, its upper left face lit."""
    body = [(x - w / 2, y), (x - w * 0.45, y - h * 0.55), (x - w * 0.18, y - h),
            (x + w * 0.22, y - h * 0.92), (x + w / 2, y - h * 0.4), (x + w * 0.46, y)]
    face = [(x - w * 0.42, y - h * 0.5), (x - w * 0.17, y - h * 0.93), (x + w * 0.12, y - h * 0.85),
            (x - w * 0.05, y - h * 0.45)]
    return (soft_shadow(x + w * 0.1, y, w * 0.6, h * 0.14)
            + [path(poly(body), fill, width=width), path(poly(face), lighter(fill, 0.22))])


def bush(x, y, w, fill, lit, width):
    """A low shrub at (x, y): three bumps on a flat base."""
    h = w * 0.5
    d = (f"M{n(x - w / 2)},{n(y)} A{n(w * 0.22)},{n(w * 0.22)} 0 0 1 {n(x - w * 0.12)},{n(y - h * 0.7)} "
         f"A{n(w * 0.26)},{n(w * 0.26)} 0 0 1 {n(x + w * 0.3)},{n(y - h * 0.55)} "
         f"A{n(w * 0.2)},{n(w * 0.2)} 0 0 1 {n(x + w / 2)},{n(y)}Z")
    return (soft_shadow(x + w * 0.08, y, w * 0.55, w * 0.1)
            + [path(d, fill, width=width),
               ellipse(x - w * 0.17, y - h * 0.7, w * 0.13, w * 0.09, lit)])


def tent(x, y, w, h, cloth, width, pole=True):
    """A ridge tent seen from its front at (x, y): two lit and shaded halves, a dark door."""
    out = soft_shadow(x + w * 0.1, y, w * 0.6, h * 0.12)
    out.append(path(poly([(x, y - h), (x - w / 2, y), (x + w / 2, y)]), cloth, width=width))
    out.append(path(poly([(x, y - h), (x - w / 2 + 2, y - 1), (x - w * 0.1, y - 1)]),
                    lighter(cloth, 0.18)))
    out.append(path(poly([(x, y - h * 0.55), (x - w * 0.14, y), (x + w * 0.14, y)]),
                    darker(cloth, 0.45), width=width * 0.7))
    if pole:
        out.append(line([(x, y - h), (x, y - h - h * 0.18)], OUTLINE, width))
    return out


def flag(x, y, h, cloth, width, wave_right=True):
    """A pole planted at (x, y) with a pennant at its top."""
    s = 1 if wave_right else -1
    fw = h * 0.45
    return [line([(x, y), (x, y - h)], OUTLINE, width),
            path(poly([(x, y - h), (x + s * fw, y - h + fw * 0.28), (x + s * fw * 0.8, y - h + fw * 0.5),
                       (x, y - h + fw * 0.62)]), cloth, width=width * 0.8)]


def fire(x, y, s, width):
    """A camp fire at (x, y), `s` wide: crossed logs under two tongues of flame and a glow."""
    return [
        ellipse(x, y - s * 0.3, s * 1.3, s * 0.8, "#FFB347", opacity=0.25),
        line([(x - s * 0.5, y), (x + s * 0.5, y - s * 0.2)], "#5B3A21", s * 0.18),
        line([(x + s * 0.5, y), (x - s * 0.5, y - s * 0.2)], "#5B3A21", s * 0.18),
        path(f"M{n(x - s * 0.35)},{n(y - s * 0.1)} Q{n(x - s * 0.4)},{n(y - s * 0.6)} "
             f"{n(x)},{n(y - s * 1.1)} Q{n(x + s * 0.1)},{n(y - s * 0.6)} {n(x + s * 0.35)},{n(y - s * 0.1)}Z",
             "#E8662E", width=width * 0.7),
        path(f"M{n(x - s * 0.15)},{n(y - s * 0.12)} Q{n(x - s * 0.15)},{n(y - s * 0.45)} "
             f"{n(x + s * 0.05)},{n(y - s * 0.7)} Q{n(x + s * 0.18)},{n(y - s * 0.4)} {n(x + s * 0.15)},{n(y - s * 0.12)}Z",
             "#FFD35C"),
    ]


def palisade(x0, x1, y, h, wood, width, step=None):
    """A row of pointed stakes standing on y from x0 to x1."""
    step = step or h * 0.32
    out = []
    count = max(int((x1 - x0) / step), 1)
    for i in range(count):
        a = x0 + i * step
        b = a + step
        top = y - h * (0.92 + 0.08 * ((i * 7) % 3) / 2)
        out.append(path(poly([(a, y), (a, top + step * 0.5), ((a + b) / 2, top), (b, top + step * 0.5),
                              (b, y)]), wood if i % 2 else lighter(wood, 0.1), width=width))
    return out


def watchtower(x, y, w, h, wood, roof, width):
    """A timber watchtower on four legs at (x, y): a railed platform under a pointed roof."""
    leg = w * 0.12
    deck = y - h * 0.62
    out = soft_shadow(x + w * 0.1, y, w * 0.7, h * 0.05)
    out.append(line([(x - w * 0.42, y), (x - w * 0.3, deck)], darker(wood, 0.2), leg))
    out.append(line([(x + w * 0.42, y), (x + w * 0.3, deck)], darker(wood, 0.2), leg))
    out.append(line([(x - w * 0.36, y - h * 0.1), (x + w * 0.33, deck + h * 0.05)], wood, leg * 0.6))
    out.append(line([(x + w * 0.36, y - h * 0.1), (x - w * 0.33, deck + h * 0.05)], wood, leg * 0.6))
    out.append(rect(x - w / 2, deck - h * 0.16, w, h * 0.16, wood, width))
    out.append(rect(x - w / 2, deck - h * 0.16, w, h * 0.05, lighter(wood, 0.2)))
    out.append(line([(x - w * 0.42, deck - h * 0.16), (x - w * 0.42, deck - h * 0.3)], OUTLINE, width))
    out.append(line([(x + w * 0.42, deck - h * 0.16), (x + w * 0.42, deck - h * 0.3)], OUTLINE, width))
    out.append(path(poly([(x, y - h), (x - w * 0.62, deck - h * 0.28), (x + w * 0.62, deck - h * 0.28)]),
                    roof, width=width))
    out.append(path(poly([(x, y - h + 2), (x - w * 0.55, deck - h * 0.29), (x - w * 0.1, deck - h * 0.29)]),
                    lighter(roof, 0.18)))
    return out


def house(x, y, w, h, wall, roof, width, window=None):
    """A small house standing at (x, y): a wall, a pitched roof overhanging it, a window
    (lit when `window` is given a colour)."""
    roof_h = h * 0.75
    out = [rect(x - w / 2, y - h, w, h, wall, width),
           rect(x - w / 2, y - h, w * 0.3, h, lighter(wall, 0.12)),
           path(poly([(x - w / 2 - w * 0.1, y - h), (x - w * 0.1, y - h - roof_h),
                      (x + w * 0.1, y - h - roof_h), (x + w / 2 + w * 0.1, y - h)]), roof, width=width),
           path(poly([(x - w / 2 - w * 0.04, y - h - 1), (x - w * 0.1, y - h - roof_h + 1),
                      (x - w * 0.02, y - h - roof_h + 1), (x - w * 0.2, y - h - 1)]), lighter(roof, 0.18))]
    if window:
        out.append(rect(x + w * 0.08, y - h * 0.68, w * 0.22, h * 0.32, window))
    return out


def tower(x, y, w, h, wall, roof, width, window=None, pennant=None):
    """A round tower at (x, y): a body with its left third lit, a cone roof, a slit window
    and, when given, a pennant."""
    cone = w * 1.25
    out = [rect(x - w / 2, y - h, w, h, wall, width),
           rect(x - w / 2, y - h, w * 0.32, h, lighter(wall, 0.14)),
           path(poly([(x - w * 0.62, y - h), (x, y - h - cone), (x + w * 0.62, y - h)]), roof, width=width),
           path(poly([(x - w * 0.56, y - h - 1), (x - 1, y - h - cone + 3), (x - w * 0.12, y - h - 1)]),
                lighter(roof, 0.18)),
           rect(x - w * 0.08, y - h * 0.7, w * 0.16, h * 0.2, window or darker(wall, 0.5))]
    if pennant:
        out += flag(x, y - h - cone + 1, w * 0.7, pennant, width * 0.8)
    return out


def crenel_wall(x0, x1, y, h, wall, width, tooth=None):
    """A curtain wall from x0 to x1 standing on y, with merlons along its top."""
    tooth = tooth or h * 0.22
    top = y - h
    d = [(x0, y), (x0, top - tooth)]
    x = x0
    up = True
    while x < x1 - 0.01:
        nx = min(x + tooth, x1)
        d += [(nx, top - tooth if up else top)]
        up = not up
        if nx < x1:
            d += [(nx, top - tooth if up else top)]
        x = nx
    d += [(x1, y)]
    return [path(poly(d), wall, width=width),
            rect(x0, top + 2, x1 - x0, h * 0.14, lighter(wall, 0.12))]


def castle_town(x, y, s, p, width):
    """The castle town on a hilltop at (x, y), `s` times its size of 400 by 200: a keep, two
    towers and the wall between them, houses down the slope below. `p` holds its colours:
    wall, stone, keep_roof, roofs (a list), window (lit windows, or None), pennant."""
    lw = width / s
    out = []
    # houses behind the wall peek over it on the left and right
    for hx, hy, hw, hh, i in ((-150, -20, 34, 26, 0), (148, -18, 30, 24, 1), (-66, -40, 26, 22, 2)):
        out += house(hx, hy, hw, hh, p["wall"], p["roofs"][i % len(p["roofs"])], lw, p["window"])
    out += tower(0, -40, 56, 110, p["stone"], p["keep_roof"], lw, p["window"], p["pennant"])
    out += crenel_wall(-112, 112, 0, 46, p["stone"], lw, tooth=10)
    out.append(path("M-16,0 L-16,-20 A16,16 0 0 1 16,-20 L16,0Z", darker(p["stone"], 0.5), width=lw))
    out += tower(-118, 0, 38, 78, p["stone"], p["keep_roof"], lw, p["window"], p["pennant"])
    out += tower(118, 0, 38, 72, p["stone"], p["keep_roof"], lw, p["window"], p["pennant"])
    # the lower town: two rows of houses stepping down the slope
    rows = [(-190, 40, 30, 24), (-150, 34, 34, 26), (-104, 30, 30, 24), (96, 30, 32, 24),
            (140, 34, 30, 24), (184, 42, 34, 26), (-170, 76, 32, 24), (-122, 70, 30, 24),
            (-72, 64, 34, 26), (66, 62, 30, 24), (112, 70, 34, 26), (160, 78, 30, 24)]
    for i, (hx, hy, hw, hh) in enumerate(rows):
        out += house(hx, hy, hw, hh, p["wall"], p["roofs"][i % len(p["roofs"])], lw, p["window"])
    body = "".join(out)
    return [f'<g transform="translate({n(x)},{n(y)}) scale({s})">{body}</g>']
