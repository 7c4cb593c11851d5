"""The battle's small pieces: projectiles (pointing right, along +x, for the game to turn),
the target marker, the spoils cards, the team areas' tiles and the squad token."""
import style
from figures_kit import (IRON, SHAFT, STEEL, circle, d, ellipse_d, flat, glint, limb, line_d, poly,
                         solid, stroke, write)

W = 2  # outline at 64 units
FLAME = ("#C8412A", "#EE8A2E", "#FFD86E")


def arrow():
    """64 by 16: a long thin shaft, a steel head at +x, red-and-cream fletching at the tail."""
    out = []
    for sign in (-1, 1):
        out.append(solid(d("M", 3, 8 + sign * 5.4, "L", 8, 8 + sign * 5.4, "L", 16, 8 + sign *
                           0.8, "L", 9, 8 + sign * 0.8, "Z"), "#B8432E" if sign < 0 else
                         style.CREAM, W * 0.75, 0.25))
    out.append(limb([(4, 8), (53, 8)], SHAFT, 3.4, W * 0.7, cap="butt"))
    out.append(solid(poly([(51, 3.6), (62, 8), (51, 12.4), (53.4, 8)]), STEEL, W * 0.75, 0.3,
                     at=(0.2, 0.1)))
    out.append(stroke([(5, 8), (2.4, 8)], style.OUTLINE, 3.4, cap="butt"))
    return out


def bolt():
    """64 by 16: shorter and stouter than an arrow, a heavy square head, stiff vanes."""
    out = []
    for sign in (-1, 1):
        out.append(solid(poly([(12, 8 + sign * 5.6), (18, 8 + sign * 5.6), (24, 8 + sign * 1.2),
                               (14, 8 + sign * 1.2)]), style.darker(style.PARCHMENT, 0.15),
                         W * 0.75, 0.25))
    out.append(limb([(13, 8), (47, 8)], style.darker(SHAFT, 0.1), 5, W * 0.8, cap="butt"))
    out.append(solid(poly([(45, 3.4), (52, 3.4), (60, 8), (52, 12.6), (45, 12.6)]), IRON,
                     W * 0.8, 0.3, at=(0.15, 0.1)))
    out.append(stroke([(46.5, 5.4), (52, 5.4)], style.lighter(IRON, 0.4), 1.2))
    return out


def stone():
    """32 by 32: a rounded sling stone."""
    pts = [(16, 6.5), (22.6, 8.4), (26, 14.4), (24.6, 21.6), (18.4, 25.6), (11.2, 24.6),
           (6.6, 19), (7.4, 11.4), (11.4, 7.6)]
    dstr = d("M", *pts[0], *sum([["Q", *pts[i], (pts[i][0] + pts[(i + 1) % len(pts)][0]) / 2,
                                 (pts[i][1] + pts[(i + 1) % len(pts)][1]) / 2]
                                for i in range(1, len(pts))], []), "Z")
    return [solid(dstr, style.STONE, W, 0.32, at=(0.25, 0.2)),
            glint(12.6, 12.4, 2.8, 1.8, style.STONE, 0.5),
            dot_(19, 19.6, 1.1, style.darker(style.STONE, 0.35))]


def dot_(x, y, r, c):
    return style.shape("circle", cx=x, cy=y, r=r, fill=c)


def fireball():
    """64 by 32: a ball of fire at +x with its tongues trailing back."""
    outer, mid, core = FLAME
    tail = d("M", 56, 16, "Q", 56, 4.6, 44, 4.4, "Q", 34, 4.2, 24, 7, "L", 30, 9.4, "L", 10,
             9.6, "L", 22, 14, "L", 3, 16.6, "L", 22, 19.4, "L", 10, 23.6, "L", 30, 23, "L",
             24, 25.6, "Q", 34, 28, 44, 27.6, "Q", 56, 27.4, 56, 16, "Z")
    inner = d("M", 52, 16, "Q", 52, 8.8, 44, 8.6, "Q", 36, 8.6, 30, 11, "L", 20, 13.4, "L", 30,
              16.4, "L", 20, 19.6, "L", 30, 21.4, "Q", 36, 23.6, 44, 23.4, "Q", 52, 23.2, 52, 16,
              "Z")
    return [solid(tail, outer, W, 0.2, at=(0.5, 0.2)),
            flat(inner, mid),
            flat(ellipse_d(45, 15.4, 6.4, 5.2), core),
            glint(43, 13, 2.4, 1.4, core, 0.6)]


def marker():
    """64 square: a gold ring of four arcs with ticks pointing in, over a fighter's cell."""
    out = []
    for a0 in (-70, 20, 110, 200):
        arc = arc_d(32, 32, 25, a0, a0 + 50)
        out.append(line_d(arc, 8, style.OUTLINE, cap="round"))
        out.append(line_d(arc, 4, style.GOLD, cap="round"))
    for x0, y0, x1, y1 in ((32, 2.5, 32, 10), (61.5, 32, 54, 32), (32, 61.5, 32, 54),
                           (2.5, 32, 10, 32)):
        out.append(stroke([(x0, y0), (x1, y1)], style.OUTLINE, 6.4))
        out.append(stroke([(x0, y0), (x1, y1)], style.lighter(style.GOLD, 0.2), 2.8))
    return out


def arc_d(cx, cy, r, start, end):
    import math
    a0, a1 = math.radians(start), math.radians(end)
    return d("M", cx + r * math.cos(a0), cy + r * math.sin(a0), "A", r, r, 0, 0, 1,
             cx + r * math.cos(a1), cy + r * math.sin(a1))


def rounded(x0, y0, x1, y1, r):
    return d("M", x0 + r, y0, "L", x1 - r, y0, "Q", x1, y0, x1, y0 + r, "L", x1, y1 - r, "Q", x1,
             y1, x1 - r, y1, "L", x0 + r, y1, "Q", x0, y1, x0, y1 - r, "L", x0, y0 + r, "Q", x0,
             y0, x0 + r, y0, "Z")


CARD_W = 3  # outline on the 96 by 128 cards (drawn at about 96 px wide)


def card_back():
    """96 by 128: dark wood with a gold border, a lattice and a gold medallion."""
    wood = "#6A3A26"
    out = [solid(rounded(3, 3, 93, 125, 9), wood, CARD_W, 0.12, at=(0.2, 0.15)),
           line_d(rounded(10, 10, 86, 118, 5), 2.4, style.GOLD)]
    for c in range(-108, 96, 12):
        for slope in (1, -1):
            seg = clip_line(slope, c if slope > 0 else c + 96, (10, 10, 86, 118))
            if seg:
                out.append(stroke(seg, style.lighter(wood, 0.12), 1.4))
    out.append(line_d(rounded(10, 10, 86, 118, 5), 2.4, style.GOLD))
    out.append(circle(48, 64, 27, style.darker(wood, 0.25), CARD_W, 0))
    out.append(line_d(ellipse_d(48, 64, 22.5, 22.5), 2.4, style.GOLD))
    star = []
    import math
    for k in range(16):
        r = (19 if k % 4 == 0 else 14) if k % 2 == 0 else 8
        a = math.radians(-90 + k * 22.5)
        star.append((48 + r * math.cos(a), 64 + r * math.sin(a)))
    out.append(solid(poly(star), style.GOLD, CARD_W * 0.7, 0.3, at=(0.3, 0.25)))
    out.append(circle(48, 64, 4.4, style.lighter(style.GOLD, 0.3), CARD_W * 0.6, 0))
    for x, y in ((17, 17), (79, 17), (17, 111), (79, 111)):
        out.append(solid(poly([(x, y - 4), (x + 4, y), (x, y + 4), (x - 4, y)]), style.GOLD,
                         CARD_W * 0.5, 0.3))
    return out


def clip_line(slope, c, box):
    """The part inside `box` of the line y = slope * x + c (slope 1 or -1)."""
    x0, y0, x1, y1 = box
    pts = []
    for x in (x0, x1):
        y = slope * x + c
        if y0 <= y <= y1:
            pts.append((x, y))
    for y in (y0, y1):
        x = (y - c) / slope
        if x0 < x < x1:
            pts.append((x, y))
    pts = sorted(set(pts))
    return [pts[0], pts[-1]] if len(pts) >= 2 and pts[0] != pts[-1] else None


def card_face():
    """96 by 128: an empty parchment face in a wood and gold frame; the game writes on it."""
    out = [solid(rounded(3, 3, 93, 125, 9), style.WOOD, CARD_W, 0.15, at=(0.2, 0.15)),
           solid(rounded(9, 9, 87, 119, 5), style.PARCHMENT, CARD_W * 0.8, 0.06, at=(0.3, 0.2)),
           line_d(rounded(14, 14, 82, 114, 3), 1.6, style.GOLD)]
    for x, y, sx, sy in ((14, 14, 1, 1), (82, 14, -1, 1), (14, 114, 1, -1), (82, 114, -1, -1)):
        out.append(flat(d("M", x, y, "L", x + sx * 10, y, "Q", x + sx * 4, y + sy * 4, x,
                          y + sy * 10, "Z"), style.GOLD, 1.4))
    out.append(flat(poly([(48, 5), (52, 9), (48, 13), (44, 9)]), style.GOLD, 1.4))
    out.append(flat(poly([(48, 115), (52, 119), (48, 123), (44, 119)]), style.GOLD, 1.4))
    return out


def cell(colour):
    """64 square: a faint tile of a team's area."""
    return [flat(rounded(2.5, 2.5, 61.5, 61.5, 7), colour, None, opacity="0.2"),
            line_d(rounded(2.5, 2.5, 61.5, 61.5, 7), 2, style.darker(colour, 0.15),
                   opacity="0.55"),
            line_d(rounded(7, 7, 57, 57, 4), 1, style.lighter(colour, 0.5), opacity="0.35")]


def squad_piece():
    """64 square: a round wooden token seen from above, its edge showing below, a blue-grey
    ring and a parchment face for the troop's picture."""
    wood = "#8A5A36"
    return [style.ground_shadow(32, 59, 26, 3.4),
            solid(ellipse_d(32, 33.5, 27.5, 27), style.darker(wood, 0.3), W, 0),
            solid(ellipse_d(32, 30.5, 27.5, 27), wood, W, 0.2, at=(0.25, 0.2)),
            solid(ellipse_d(32, 30.5, 23.5, 23), style.PLAYER_CLOTH, W, 0.2, at=(0.3, 0.25)),
            solid(ellipse_d(32, 30.5, 19.5, 19), style.PARCHMENT, W, 0.12, at=(0.3, 0.25)),
            line_d(arc_d(32, 30.5, 25.5, 160, 260), 1.6, style.lighter(wood, 0.35))]


PIECES = {
    "arrow": (64, 16, arrow), "bolt": (64, 16, bolt), "stone": (32, 32, stone),
    "fireball": (64, 32, fireball), "marker": (64, 64, marker),
    "card_back": (96, 128, card_back), "card_face": (96, 128, card_face),
    "cell_player": (64, 64, lambda: cell(style.PLAYER_CLOTH)),
    "cell_enemy": (64, 64, lambda: cell(style.ENEMY_CLOTH)),
    "squad_piece": (64, 64, squad_piece),
}


def make(out):
    return [write(out, f"battle/{name}", w, h, draw()) for name, (w, h, draw) in PIECES.items()]
