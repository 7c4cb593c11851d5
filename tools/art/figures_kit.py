"""Drawing helpers shared by the fighters, the portraits and the battle's pieces.

Every part is drawn as a dark fill, the base tone scaled towards its upper left corner over
it (so the shade falls on the lower right, away from the light), and the outline on top.
"""
import json
import pathlib

import style

TABLES = pathlib.Path(__file__).resolve().parents[2] / "content" / "tables.json"

# Materials of the figures, each with its own lighter and darker tone through style.
STEEL = "#A9B1B9"
IRON = "#5C6168"
BLACK_IRON = "#34363B"
BRONZE = "#B07D3A"
LEATHER = "#7A4E2C"
DARK_LEATHER = "#5A3820"
SHAFT = "#9B6B3F"
STRAW = "#D8B86A"
BONE = "#EDE3CC"
FUR = "#8B6A48"
WHITE_CLOTH = "#EDE6D6"
RED_TASSEL = "#C0392B"
SKINS = {"light": "#EFC9A0", "fair": "#E6B889", "tan": "#C98F5E", "brown": "#A06A42"}
HAIRS = {"black": "#2E241C", "brown": "#5E3D22", "auburn": "#7E4426", "grey": "#9C968E",
         "white": "#E7E2D8"}


def n(x):
    """A number as SVG text: at most two decimals, no trailing zeros."""
    s = f"{x:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def d(*tokens):
    """Path data from commands and numbers."""
    return " ".join(n(t) if isinstance(t, (int, float)) else t for t in tokens)


def poly(points, closed=True):
    out = ["M", *points[0]]
    for p in points[1:]:
        out += ["L", *p]
    if closed:
        out.append("Z")
    return d(*out)


def ellipse_d(cx, cy, rx, ry):
    return d("M", cx - rx, cy, "A", rx, ry, 0, 1, 0, cx + rx, cy, "A", rx, ry, 0, 1, 0,
             cx - rx, cy, "Z")


def bbox(dstr):
    """Bounding box of a path's points (control points included; an arc adds its radius
    around the middle of its end points, enough for the shading's anchor)."""
    tokens = dstr.replace(",", " ").split()
    xs, ys, arcs = [], [], []
    cmd, i = None, 0
    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
        elif cmd == "A":
            arcs.append((float(tokens[i]), float(tokens[i + 1])))
            xs.append(float(tokens[i + 5]))
            ys.append(float(tokens[i + 6]))
            i += 7
        else:
            xs.append(float(tokens[i]))
            ys.append(float(tokens[i + 1]))
            i += 2
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    for rx, ry in arcs:
        if x1 - x0 < 2 * rx:
            cx = (x0 + x1) / 2
            x0, x1 = min(x0, cx - rx), max(x1, cx + rx)
        if y1 - y0 < 2 * ry:
            cy = (y0 + y1) / 2
            y0, y1 = min(y0, cy - ry), max(y1, cy + ry)
    return x0, y0, x1, y1


def solid(dstr, colour, w, shade=0.3, at=(0.2, 0.18), box=None, stroke=True, opacity=None):
    """A part in its material: shaded fill and outline. `shade` is how much of the part the
    darker tone takes (0 for a flat fill)."""
    out = []
    if shade > 0:
        x0, y0, x1, y1 = box or bbox(dstr)
        px, py = x0 + at[0] * (x1 - x0), y0 + at[1] * (y1 - y0)
        s = 1 - shade
        out.append(style.path(dstr, style.darker(colour, 0.22), opacity=opacity))
        out.append(style.path(dstr, colour, opacity=opacity,
                              transform=f"matrix({n(s)} 0 0 {n(s)} {n(px * (1 - s))} "
                                        f"{n(py * (1 - s))})"))
    else:
        out.append(style.path(dstr, colour, opacity=opacity))
    if stroke:
        out.append(line_d(dstr, w))
    return "".join(out)


def flat(dstr, colour, w=None, opacity=None):
    """A part in one tone, outlined when w is given."""
    return style.path(dstr, colour, width=w, opacity=opacity)


def line_d(dstr, w, colour=style.OUTLINE, cap="round", opacity=None):
    return style.shape("path", d=dstr, fill="none", stroke=colour, stroke_width=n(w),
                       stroke_linejoin="round", stroke_linecap=cap, opacity=opacity)


def stroke(points, colour, width, cap="round"):
    return line_d(poly(points, closed=False), width, colour, cap)


def limb(points, colour, thick, w, cap="round"):
    """An outlined stroke: an arm, a leg, a shaft, `thick` wide outline included."""
    return stroke(points, style.OUTLINE, thick, cap) + stroke(points, colour, thick - 2 * w, cap)


def circle(cx, cy, r, colour, w, shade=0.3):
    return solid(ellipse_d(cx, cy, r, r), colour, w, shade)


def dot(cx, cy, r, colour, opacity=None):
    return style.shape("circle", cx=n(cx), cy=n(cy), r=n(r), fill=colour, opacity=opacity)


def glint(cx, cy, rx, ry, colour, t=0.45, opacity=None):
    """A highlight on the lit side."""
    return style.shape("ellipse", cx=n(cx), cy=n(cy), rx=n(rx), ry=n(ry),
                       fill=style.lighter(colour, t), opacity=opacity)


def group(children, transform=None):
    children = flatten(children)
    return style.group(children, transform=transform) if transform else "".join(children)


def flatten(parts):
    """Parts as one list of strings, however they were nested."""
    out = []
    for p in parts:
        if isinstance(p, (list, tuple)):
            out += flatten(p)
        elif p:
            out.append(p)
    return out


def write(out, resource, width, height, children, view=None):
    children = flatten(children)
    target = out / f"{resource}.svg"
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(style.svg(width, height, children, view), encoding="utf-8")
    return resource


def table(name):
    """A table of the game's content (the rows that name the pictures to draw)."""
    return json.loads(TABLES.read_text(encoding="utf-8"))[name]
