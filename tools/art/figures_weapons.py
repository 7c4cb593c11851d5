"""Weapons and shields, each drawn around its grip at (0, 0) pointing up (-y) and placed with
`held`, which turns it by an angle (degrees clockwise from straight up)."""
import style
from figures_kit import (BRONZE, DARK_LEATHER, IRON, LEATHER, RED_TASSEL, SHAFT, STEEL, circle, d,
                         dot, ellipse_d, flat, glint, group, limb, line_d, n, poly, solid, stroke)

W = 2


def held(parts, at, angle=0.0):
    return group(parts, transform=f"translate({n(at[0])} {n(at[1])}) rotate({n(angle)})")


def shaft(up, down, thick=4.4, colour=SHAFT, w=W):
    """A wooden shaft; its outline is thinner than a part's so the wood still shows."""
    return limb([(0, down), (0, -up)], colour, thick, w * 0.6, cap="butt")


def spear(up=26, down=20, head=8, tassel=None, w=W):
    out = [shaft(up - head + 1, down, w=w)]
    if tassel:
        out.append(solid(d("M", -1.6, -up + head - 0.5, "Q", -4, -up + head + 5, -1.2,
                           -up + head + 7, "L", 1.2, -up + head + 7, "Q", 4, -up + head + 5, 1.6,
                           -up + head - 0.5, "Z"), tassel, w, 0.3))
    out.append(solid(poly([(0, -up), (2.8, -up + head * 0.55), (1.5, -up + head),
                           (-1.5, -up + head), (-2.8, -up + head * 0.55)]), STEEL, w, 0.35,
                     at=(0.1, 0.1)))
    out.append(stroke([(0, -up + 1.5), (0, -up + head - 0.8)], style.darker(STEEL, 0.3), 0.9))
    return out


def javelin(up=14, down=9, w=W):
    return [shaft(up - 4, down, thick=4, w=w),
            solid(poly([(0, -up), (2, -up + 3), (1.2, -up + 5), (-1.2, -up + 5), (-2, -up + 3)]),
                  STEEL, w, 0.3)]


def sword(blade=17, w=W, metal=STEEL):
    return [limb([(0, 4), (0, 0)], DARK_LEATHER, 3.6, w, cap="butt"),
            solid(d("M", -1.8, -1.8, "L", -1.6, -blade + 2, "L", 0, -blade, "L", 1.6,
                    -blade + 2, "L", 1.8, -1.8, "Z"), metal, w, 0.35, at=(0.1, 0.1)),
            stroke([(0, -3), (0, -blade + 2.5)], style.darker(metal, 0.25), 0.9),
            solid(poly([(-4.4, -0.4), (4.4, -0.4), (4.4, -2.6), (-4.4, -2.6)]), BRONZE, w, 0),
            circle(0, 5, 1.6, BRONZE, w * 0.7, 0)]


def dao(blade=17, w=W):
    """A broad curved sabre, the bandits' blade."""
    return [limb([(0, 4), (0, 0)], DARK_LEATHER, 3.6, w, cap="butt"),
            solid(d("M", -1.8, -2, "Q", -2.4, -blade * 0.6, 2.6, -blade, "Q", 5.4, -blade * 0.55,
                    2, -2, "Z"), STEEL, w, 0.35, at=(0.1, 0.1)),
            solid(ellipse_d(0, -1.6, 3.6, 1.4), BRONZE, w, 0)]


def cleaver(up=30, down=14, w=W):
    """A long-handled broad blade, swung with both hands."""
    return [shaft(up - 12, down, thick=4.6, w=w),
            solid(d("M", -1.8, -up + 14, "L", -1.8, -up + 2, "Q", 4, -up - 1, 8, -up + 6, "L", 6,
                    -up + 16, "Q", 2, -up + 12, -1.8, -up + 14, "Z"), STEEL, w, 0.35,
                  at=(0.1, 0.1)),
            solid(ellipse_d(0, -up + 14.5, 3.4, 1.4), BRONZE, w, 0),
            dot(4.2, -up + 6, 0.9, style.darker(STEEL, 0.4))]


def axe(up=13, down=5, flip=False, w=W):
    s = -1 if flip else 1
    return [shaft(up, down, thick=4.2, w=w),
            solid(d("M", s * 1, -up + 1.5, "Q", s * 6, -up, s * 8.6, -up - 2.4, "Q", s * 10.2,
                    -up + 4, s * 8.6, -up + 10, "Q", s * 6, -up + 7, s * 1, -up + 7, "Z"), STEEL,
                  w, 0.3, at=(0.5 - 0.4 * s, 0.1))]


def halberd(up=30, down=20, w=W):
    """A spear with a crescent blade on its side and a red tassel."""
    return (spear(up, down, head=9, tassel=RED_TASSEL, w=w) +
            [solid(d("M", 1.4, -up + 10.5, "Q", 8, -up + 8, 8.4, -up + 2, "Q", 11, -up + 10,
                     5, -up + 15, "Q", 3, -up + 13, 1.4, -up + 13.5, "Z"), STEEL, w, 0.3)])


def pitchfork(up=24, down=20, w=W):
    head = -up + 7
    out = [shaft(up - 7, down, w=w)]
    out.append(solid(d("M", -4.6, head + 2.4, "Q", 0, head + 5.5, 4.6, head + 2.4, "L", 4.6,
                       head + 0.6, "Q", 0, head + 3.6, -4.6, head + 0.6, "Z"), IRON, w, 0))
    for x in (-4, 0, 4):
        out.append(limb([(x, head + 1.6), (x * 1.1, -up)], IRON, 2.8, w * 0.7))
    return out


def lance(up=34, down=10, colour=None, w=W):
    c = colour or SHAFT
    return [solid(d("M", -2.2, down, "L", -1.4, -up + 6, "L", 0, -up, "L", 1.4, -up + 6, "L", 2.2,
                    down, "Z"), c, w, 0.3),
            solid(d("M", -4.2, 4, "Q", 0, -5, 4.2, 4, "Z"), STEEL, w, 0.3)]


def bow(half=22, bend=9, w=W, colour=LEATHER):
    """A bow seen from the side it is held at: the stave bulges away from its string."""
    top, bottom = (-2, -half), (-2, half)
    out = [line_d(d("M", *top, "L", *bottom), 1.1, style.INK)]
    stave = d("M", *top, "Q", bend, 0, *bottom)
    out.append(line_d(stave, 4.4))
    out.append(line_d(stave, 2.4, colour))
    out.append(line_d(d("M", top[0] + 0.3, top[1] + 3, "Q", bend * 0.7, -half * 0.45, 3, -3),
                      0.9, style.lighter(colour, 0.35)))
    return out


def bow_grip(bend=9):
    """Where the hand holds a bow of that bend (the stave's middle)."""
    return 0.25 * -2 * 2 + 0.5 * bend


def crossbow_aimed(cx, y, span=19, w=W):
    """A crossbow aimed at the viewer from the chest: its prod wide across the body, the string
    drawn back to the nut, the stock end-on with a bolt's head in it."""
    prod = d("M", cx - span, y - 4.6, "Q", cx, y + 4.4, cx + span, y - 4.6)
    return [line_d(d("M", cx - span + 0.6, y - 4.4, "L", cx + span - 0.6, y - 4.4), 2.6),
            line_d(d("M", cx - span + 0.6, y - 4.4, "L", cx + span - 0.6, y - 4.4), 1.1,
                   style.CREAM),
            line_d(prod, 5.6), line_d(prod, 3.4, IRON),
            line_d(d("M", cx - span + 3, y - 3.2, "Q", cx - span * 0.5, y + 0.2, cx - 5, y + 0.4),
                   1, style.lighter(IRON, 0.45)),
            solid(poly([(cx - 3, y - 4), (cx + 3, y - 4), (cx + 3, y + 9), (cx - 3, y + 9)]),
                  SHAFT, w, 0.3),
            solid(poly([(cx, y - 2.4), (cx + 2.2, y + 0.6), (cx, y + 3.6), (cx - 2.2, y + 0.6)]),
                  STEEL, w * 0.6, 0)]


def round_shield(cx, cy, r, colour, w=W, rim=STEEL):
    return [solid(ellipse_d(cx, cy, r, r), rim, w, 0.3),
            solid(ellipse_d(cx, cy, r - 2, r - 2), colour, 0, 0.3, stroke=False),
            line_d(ellipse_d(cx, cy, r - 2, r - 2), 0.9, style.darker(rim, 0.35)),
            circle(cx, cy, 2.4, BRONZE, w * 0.75, 0.3),
            glint(cx - r * 0.45, cy - r * 0.45, 1.6, 1.1, rim, 0.5)]


def tower_shield(x0, y0, x1, y1, colour, w=W, rim=STEEL, emblem=None):
    cx = (x0 + x1) / 2
    outer = d("M", x0, y0 + 4, "Q", cx, y0 - 2.5, x1, y0 + 4, "L", x1, y1 - 3, "Q", cx, y1 + 1.5,
              x0, y1 - 3, "Z")
    inner = d("M", x0 + 2.2, y0 + 5.2, "Q", cx, y0 - 0.1, x1 - 2.2, y0 + 5.2, "L", x1 - 2.2,
              y1 - 4.2, "Q", cx, y1 - 0.8, x0 + 2.2, y1 - 4.2, "Z")
    out = [solid(outer, rim, w, 0.25),
           solid(inner, colour, 0, 0.3, at=(0.12, 0.1), stroke=False),
           line_d(inner, 0.9, style.darker(rim, 0.35)),
           limb([(cx, y0 + 2), (cx, y1 - 1.5)], rim, 4.2, w * 0.6, cap="butt"),
           circle(cx, (y0 + y1) / 2, 3.4, BRONZE, w * 0.8, 0.3)]
    if emblem:
        out.append(emblem)
    return out


def quiver(base, top, colour=LEATHER, feathers=style.CREAM, w=W):
    """A quiver from its bottom to its mouth, with fletchings standing out of it."""
    (bx, by), (tx, ty) = base, top
    dx, dy = tx - bx, ty - by
    length = (dx * dx + dy * dy) ** 0.5
    ux, uy = dx / length, dy / length
    out = []
    for k in (-1.6, 0.4, 2.2):
        fx, fy = tx + ux * 4 - uy * k, ty + uy * 4 + ux * k
        out.append(limb([(tx - uy * k, ty + ux * k), (fx, fy)], feathers, 3.2, w * 0.6))
    out.append(limb([base, top], colour, 6.4, w, cap="butt"))
    out.append(stroke([(bx - uy * 2.2 + ux * 2, by + ux * 2.2 + uy * 2),
                       (tx - uy * 2.2 - ux * 1, ty + ux * 2.2 - uy * 1)],
                      style.darker(colour, 0.25), 1.4))
    return out


def banner(pole_x, top, bottom, colour, mark, w=W):
    """A small flag on a pole worn on the back, flying to the left."""
    return [limb([(pole_x, bottom), (pole_x, top)], SHAFT, 2.8, w * 0.8, cap="butt"),
            solid(d("M", pole_x, top + 1, "L", pole_x - 11, top + 2, "L", pole_x - 8.5, top + 6,
                    "L", pole_x - 11.5, top + 10.5, "L", pole_x, top + 11.5, "Z"), colour, w,
                  0.25),
            flat(poly([(pole_x - 2.6, top + 3.6), (pole_x - 6, top + 3.8), (pole_x - 6, top + 8.6),
                       (pole_x - 2.6, top + 8.8)]), mark)]
