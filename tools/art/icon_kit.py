"""Drawing helpers of the icon family: numbers written short, outlined shapes in the game's
style, and a little geometry for shapes built from points."""
import math

import style
from style import OUTLINE, darker, lighter, shape

U = 64                      # the units of a square picture
W = style.outline_width(U)  # 2 units: 2 px at 64 px


def n(x):
    """A number as SVG text: at most two decimals, no trailing zeros."""
    text = f"{x:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def pts(points):
    return " ".join(f"{n(x)} {n(y)}" for x, y in points)


def poly(points, fill, width=W, **kw):
    return style.path(f"M{pts(points)}Z", fill, width=n(width) if width else None, **kw)


def midpoint(a, b):
    return ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)


def smooth(points):
    """A rounded closed path through the midpoints of `points`, each point pulling as a control."""
    mids = [midpoint(a, b) for a, b in zip(points, points[1:] + points[:1])]
    return f"M{pts(mids[-1:])}" + "".join(f"Q{pts([p, m])}" for p, m in zip(points, mids)) + "Z"


def smooth_open(points):
    """A rounded line from the first point to the last, the ones between pulling as controls."""
    inner = points[1:-1]
    mids = [midpoint(a, b) for a, b in zip(inner, points[2:])]
    return (f"M{pts(points[:1])}" + "".join(f"Q{pts([p, m])}" for p, m in zip(inner, mids))
            + f"L{pts(points[-1:])}")


def arc(cx, cy, r, start, end):
    """A circle's arc clockwise on screen from angle `start` to `end`, in degrees."""
    def at(a):
        return (cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
    large = 1 if end - start > 180 else 0
    return f"M{pts([at(start)])}A{n(r)} {n(r)} 0 {large} 1 {pts([at(end)])}"


def mirrored(right, axis=32):
    """The points of a shape symmetric about x = axis, from its right half top to bottom."""
    return right + [(2 * axis - x, y) for x, y in reversed(right)]


def rotated(points, deg, cx=32, cy=32):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def outlined(tag, geometry, fill, width, extra):
    kw = dict(geometry, fill=fill)
    if width:
        kw.update(stroke=OUTLINE, stroke_width=n(width))
    kw.update(extra)
    return shape(tag, **kw)


def circle(cx, cy, r, fill, width=W, **kw):
    return outlined("circle", dict(cx=n(cx), cy=n(cy), r=n(r)), fill, width, kw)


def ellipse(cx, cy, rx, ry, fill, width=W, **kw):
    return outlined("ellipse", dict(cx=n(cx), cy=n(cy), rx=n(rx), ry=n(ry)), fill, width, kw)


def line(d, colour, width, cap="round"):
    return shape("path", d=d, fill="none", stroke=colour, stroke_width=n(width),
                 stroke_linecap=cap, stroke_linejoin="round")


def stroked(d, colour, width, outline=W, cap="round"):
    """A thick line with the outline round it: the outline drawn wider underneath."""
    return line(d, OUTLINE, width + 2 * outline, cap) + line(d, colour, width, cap)


def rim(d, width=W):
    """The outline of a shape drawn again over its inner tones."""
    return style.path(d, "none", width=n(width))


def lit(d, base, light=None, dark=None, width=W):
    """A shape in its material: the base, an optional lighter (upper-left) and darker
    (lower-right) part given as paths inside it, then its outline over both."""
    parts = [style.path(d, base)]
    if dark:
        parts.append(style.path(dark, darker(base)))
    if light:
        parts.append(style.path(light, lighter(base)))
    return "".join(parts) + rim(d, width)


def square(cx, cy, half):
    return [(cx - half, cy - half), (cx + half, cy - half), (cx + half, cy + half),
            (cx - half, cy + half)]


def diamond(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return [(cx - rx, cy), (cx, cy - ry), (cx + rx, cy), (cx, cy + ry)]


def star_points(cx, cy, outer, inner, count=5, turn=-90):
    out = []
    for i in range(2 * count):
        a = math.radians(turn + i * 180 / count)
        r = outer if i % 2 == 0 else inner
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def sparkle(cx, cy, r, fill=style.CREAM, width=W * 0.75):
    return poly(star_points(cx, cy, r, r * 0.32, 4), fill, width)


def shadow(cx, cy, rx, ry=None):
    return style.ground_shadow(n(cx), n(cy), n(rx), n(ry or rx * 0.22), 0.2)


def picture(children, w=U, h=U):
    return style.svg(w, h, children)


def write(out, resource, text):
    target = out / f"{resource}.svg"
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(text, encoding="utf-8")
    return resource


def along(a, b, t, off):
    """The point a fraction t of the way from a to b, moved `off` to the left of that way."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    return (a[0] + dx * t + dy / length * off, a[1] + dy * t - dx / length * off)


def cubic_point(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def cubic_at_y(p0, p1, p2, p3, y):
    """Where a curve running downwards reaches y, as its parameter."""
    lo, hi = 0.0, 1.0
    for _ in range(40):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if cubic_point(p0, p1, p2, p3, mid)[1] < y else (lo, mid)
    return lo


def cubic_tail(p0, p1, p2, p3, t):
    """The part of a curve after parameter t, as its four points."""
    def lerp(a, b):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    q1, q2 = lerp(p1, p2), lerp(p2, p3)
    r1 = lerp(q1, q2)
    return [cubic_point(p0, p1, p2, p3, t), r1, q2, p3]


SKIN_TONE = "#EDBE92"
