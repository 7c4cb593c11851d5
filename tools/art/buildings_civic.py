"""The town's public places, its culture, trade and the army: the buildings of tabs 0 and 3
that are not homes.

Each function draws one icon on a Pen and returns its badge (role, emblem).
"""
import math

import buildings_kit as K
import buildings_props as P
from buildings_kit import Box, mat, MAT
from buildings_homes import base, long_house, sack, barrel
import style as S


# -- the town's public places -------------------------------------------------------------

def plaza(pen):
    base(pen)
    # flagstones round a bronze tripod cauldron on a low step
    pv, pvl, pvd = mat("paving")
    pen.solid([(("e", 64, 100, 50, 17), pvl)], outer=0.7)
    rings = [K.arc(64, 100, 50 * t, 17 * t, 0, 360, 24) for t in (0.45, 0.75)]
    spokes = []
    for a in range(0, 360, 30):
        r = math.radians(a)
        spokes.append([(64 + 22.5 * math.cos(r), 100 + 7.6 * math.sin(r)),
                       (64 + 50 * math.cos(r), 100 + 17 * math.sin(r))])
    pen.lines(rings + spokes, 0.3, S.darker(pv, 0.15))
    for x, y in ((-38, 14), (26, 16)):
        P.tree(pen, x, y, 0.85)
    step = Box(pen, -13, 13, -8, 8, 0, 4)
    pen.solid(step.faces(mat("stone")))
    ding(pen, 0, 0, 4)
    return "civic", "ding"


def ding(pen, x, y, z):
    """The bronze tripod cauldron: a round belly, two upright handles, three legs."""
    br, brl, brd = mat("bronze")
    sx, sy = pen.p(x, y, z)
    k = pen.k
    for dx in (-7, 0, 7):
        pen.lines([[(sx + dx * k, sy - 1), (sx + dx * 1.15 * k, sy - 9 * k)]], 1.6)
        pen.lines([[(sx + dx * k, sy - 1), (sx + dx * 1.15 * k, sy - 9 * k)]], 0.8, brd)
    cx, cy = sx, sy - 17 * k
    body = K.arc(cx, cy, 12 * k, 10 * k, 0, 180, 14)
    for hx in (-8, 8):
        pen.solid([([(cx + (hx - 2.2) * k, cy - 1), (cx + (hx - 2.2) * k, cy - 8 * k),
                     (cx + (hx + 2.2) * k, cy - 8 * k), (cx + (hx + 2.2) * k, cy - 1)], br)],
                  outer=0.6)
    pen.solid([(body, br), (K.arc(cx, cy, 12 * k, 10 * k, 0, 60, 6) + [(cx + 4 * k, cy)], brd),
               (("e", cx, cy, 12 * k, 3.6 * k), brl)])
    pen.fills([(("e", cx, cy + 0.5, 8.5 * k, 2.2 * k), brd)])
    pen.lines([K.arc(cx, cy + 4 * k, 11 * k, 4 * k, 10, 170, 10)], 0.35, brd)


def well(pen):
    base(pen)
    pen.shadow(-14, 14, -10, 10)
    if pen.ground:
        P.tufts(pen, [(24, 108), (100, 110)])
    # posts and a little roof behind, the round curb in front, a bucket on its rope
    for x in (-13, 13):
        K.post(pen, x, 0, 0, 34, 3)
    top, ty, rx, ry = K.cyl(pen, 0, 0, 0, 12, 14, mat("stone"), bands=(7,))
    pen.fills([(("e", top, ty, rx * 0.75, ry * 0.7), "#2F4A5C")])
    pen.wlines([[(-13, 0, 27), (13, 0, 27)]], 1.2)
    pen.wlines([[(-13, 0, 27), (13, 0, 27)]], 0.5, MAT["plank"])
    pen.wlines([[(2, 0, 27), (2, 0, 19)]], 0.3)
    bk = Box(pen, -1.5, 5.5, -2, 2, 13, 19)
    pen.solid(bk.faces(mat("plank")), outer=0.6)
    roof = Box(pen, -16, 16, -9, 9, 33, 34)
    K.gable_x(pen, roof, 9, 3, mat("thatch"), mat("timber"), texture="thatch", over_y=1)
    return "civic", "drop"


def bathhouse(pen):
    base(pen)
    b, g = long_house(pen, -34, 28, -12, 14, 20, "plaster", roof="tile", rise=14,
                      doors=[(27, 9)], windows=[(8, 8), (45, 8)], side_windows=[(10, 8)],
                      chimney=(18, 4))
    # the blue curtain over the door, steam from the roof, a tub outside
    pen.flat([(b.front(26, 7, 11, 6), "#4F6D8F")], inner=0.4)
    for x, z in ((-12, 40), (2, 44)):
        P.puff(pen, x, 0, z, 1.1, "#F4EFE6")
    P.puff(pen, 21, 6, 46, 1.0)
    tub_x, tub_y = -30, -22
    K.cyl(pen, tub_x, tub_y, 0, 8, 7, mat("plank"), bands=(3.5,))
    sx, sy = pen.p(tub_x, tub_y, 7)
    pen.fills([(("e", sx, sy, 6.2 * pen.k, 2.2 * pen.k), MAT["water"])])
    return "civic", "steam"


# -- culture ---------------------------------------------------------------------------------

def earth_shrine(pen):
    base(pen)
    P.tree(pen, 22, 18, 1.35)
    pen.shadow(-16, 12, -12, 12)
    plinth = Box(pen, -18, 14, -12, 12, 0, 6)
    pen.solid(plinth.faces(mat("stone")))
    K.wall_marks(pen, plinth, "stone")
    b = K.walls(pen, -12, 8, -6, 8, 6, 24, "plaster")
    K.door(pen, b, 5, 10, 12, colour=MAT["lacquer"], frame=False)
    pen.flat([(b.front(9.6, 0, 0.8, 12), S.GOLD)], inner=0.2)
    K.hip(pen, b, 11, 5, mat("tile"), ridge=0.55, texture="tile", curl=4)
    # the incense burner in front
    cx, cy, rx, ry = K.cyl(pen, -2, -18, 0, 5, 5, mat("bronze"))
    for dx in (-2, 0, 2):
        pen.lines([[(cx + dx * 1.2, cy), (cx + dx * 1.4, cy - 9)]], 0.35, S.BRICK)
    P.puff(pen, -1, -18, 16, 0.6, "#EDE7DC", n=2)
    return "culture", "incense"


def village_school(pen):
    base(pen)
    pen.shadow(-32, 26, -14, 14)
    b = K.walls(pen, -30, 24, -6, 14, 0, 20, "plaster")
    K.door(pen, b, 23, 9, 13)
    for a in (7, 40):
        K.window(pen, b, a, 7, 8, 7)
    K.window(pen, b, 7, 7, 6, 7, side=True)
    K.hip(pen, b, 13, 4, mat("tile"), ridge=0.5, texture="tile", curl=3)
    # a porch on red posts along the front, the name board (its words are the game's)
    porch = Box(pen, -30, 24, -13, -6, 0, 13)
    for x in (-28.5, -10, 8, 22.5):
        K.post(pen, x, -12, 0, 13, 2.6, mat("lacquer"))
    K.lean_to(pen, porch, 3, 2, mat("tile"), mat("plaster"))
    pen.flat([(b.front(21, 16, 13, 3.5), S.INK)], inner=0.4)
    P.tree(pen, -33, -14, 0.9, kind="pine")
    return "culture", "scroll"


def bell_tower(pen):
    base(pen)
    pen.shadow(-13, 13, -12, 12, 1.1)
    b = K.walls(pen, -13, 13, -12, 12, 0, 36, "stone", top=True)
    K.door(pen, b, 8, 10, 14, arch=True)
    K.window(pen, b, 10, 24, 6, 7)
    # the open belfry: posts at the corners, the bell between them, upturned eaves
    for x in (-11, 11):
        K.post(pen, x, 10, 36, 54, 3.2, mat("lacquer"))
    bx, by = pen.p(0, 0, 53)
    k = pen.k
    bell = [(bx - 3.5 * k, by), (bx + 3.5 * k, by), (bx + 5 * k, by + 5 * k),
            (bx + 7 * k, by + 11 * k), (bx - 7 * k, by + 11 * k), (bx - 5 * k, by + 5 * k)]
    pen.solid([(bell, MAT["bronze"]), ([(bx + 1 * k, by), (bx + 3.5 * k, by),
                                       (bx + 5 * k, by + 5 * k), (bx + 7 * k, by + 11 * k),
                                       (bx + 2.5 * k, by + 11 * k)],
                                      S.darker(MAT["bronze"], 0.2))])
    for x in (-11, 11):
        K.post(pen, x, -10, 36, 54, 3.4, mat("lacquer"))
    rail = Box(pen, -13, 13, -12, -11, 36, 39.5)
    pen.solid(rail.faces(mat("lacquer"), top=False), outer=0.6)
    top = Box(pen, -13, 13, -12, 12, 54, 55)
    K.hip(pen, top, 13, 6, mat("tile"), ridge=0.1, texture="tile", curl=4)
    return "culture", "bell"


def flower_garden(pen):
    base(pen)
    # a winding path, a pond, beds of flowers and a little pavilion
    path_ = [(14, 114), (40, 110), (60, 102), (82, 96), (104, 90)]
    pen.lines([path_], 3.4, S.OUTLINE)
    pen.lines([path_], 2.4, "#E3CFA0")
    P.water(pen, K.arc(40, 94, 18, 6, 0, 360, 20), shine=[[(30, 93), (38, 93)]])
    b = Box(pen, 2, 20, -2, 14, 0, 16)
    for x, y in ((3, -1), (19, -1)):
        K.post(pen, x, y, 0, 16, 2.6, mat("lacquer"))
    K.hip(pen, b, 12, 5, mat("tile"), ridge=0.0, texture="tile", curl=4)
    flowers = [("#E4607A", "#F3B34A"), ("#F3E3C3", "#E4607A"), ("#B77FC6", "#F3E3C3")]
    for i, (x, y) in enumerate(((-34, -14), (-18, -22), (30, -16), (-30, 6), (34, 4),
                                (8, -26))):
        P.bush(pen, x, y, 1.1, flowers=flowers[i % 3])
    return "culture", "flower"


def opera_stage(pen):
    base(pen)
    pen.shadow(-32, 28, -14, 16)
    # a raised timber stage, red pillars and curtain, a roof with high upturned eaves
    stage = Box(pen, -32, 28, -14, 16, 0, 10)
    pen.solid(stage.faces(mat("timber")))
    K.wall_marks(pen, stage, "timber")
    back = Box(pen, -30, 26, 12, 16, 10, 36)
    pen.solid(back.faces(mat("plaster")))
    curtain = back.front(8, 2, 40, 24)
    pen.flat([(curtain, MAT["lacquer"])])
    pen.wlines([[(-22 + i * 8, 12, 12), (-22 + i * 8, 12, 34)] for i in range(1, 5)], 0.3,
               S.darker(MAT["lacquer"], 0.3))
    for x in (-29, 23):
        K.post(pen, x, -12, 10, 36, 3.6, mat("lacquer"))
    roof = Box(pen, -32, 28, -14, 16, 36, 38)
    K.hip(pen, roof, 14, 6, mat("tile"), ridge=0.4, texture="tile", curl=6)
    steps = Box(pen, -10, 4, -22, -14, 0, 5)
    pen.solid(steps.faces(mat("plank")), outer=0.7)
    return "culture", "mask"


def library(pen):
    base(pen)
    pen.shadow(-26, 22, -16, 16, 1.1)
    # three storeys, each under its own skirt of eaves: a pagoda of books
    plinth = Box(pen, -28, 24, -16, 16, 0, 4)
    pen.solid(plinth.faces(mat("stone")))
    z = 4
    for i, (inset, h) in enumerate(((0, 16), (4, 13), (8, 11))):
        b = K.walls(pen, -24 + inset, 20 - inset, -12 + inset, 12 - inset, z, z + h,
                    "plaster")
        n = 3 - i
        for j in range(n):
            K.window(pen, b, (b.w - 7) * (j + 0.5) / n + 0.5 - 3.5 + 3.5, 3, 6, 7)
        K.window(pen, b, 6, 3, 5, 7, side=True)
        top = Box(pen, b.x0, b.x1, b.y0, b.y1, z + h, z + h + 1)
        if i < 2:
            K.hip(pen, top, 6, 5, mat("tile"), ridge=0.7, curl=3)
            z += h + 4
        else:
            K.hip(pen, top, 10, 5, mat("tile"), ridge=0.3, texture="tile", curl=4)
    return "culture", "book"


# -- trade -----------------------------------------------------------------------------------

def hanging_sign(pen, x, y, z, colour=S.GOLD, length=10):
    """A bracket out from a wall at (x, y, z) with a board hanging from it."""
    pen.wlines([[(x, y, z), (x - length, y, z)]], 1.1)
    pen.wlines([[(x, y, z), (x - length, y, z)]], 0.45, MAT["plank"])
    a = length - 2
    pen.flat([(pen.ps((x - a - 3, y, z - 2), (x - a + 5, y, z - 2), (x - a + 5, y, z - 11),
                      (x - a - 3, y, z - 11)), colour)], inner=0.5)


def small_tavern(pen):
    base(pen)
    b, g = long_house(pen, -26, 26, -10, 14, 18, "timber", roof="tile", rise=14,
                      doors=[(8, 9)], windows=[(25, 7), (38, 7)], side_windows=[(9, 7)],
                      chimney=(14, 6), smoke=True)
    hanging_sign(pen, -26, -10, 16, S.GOLD)
    barrel(pen, 30, -16)
    barrel(pen, 34, -24)
    bench = Box(pen, -4, 16, -22, -18, 3, 5)
    pen.solid(bench.faces(mat("plank")), outer=0.6)
    return "trade", "mug"


def post_inn(pen):
    base(pen)
    b, g = long_house(pen, -22, 28, -6, 16, 32, "plaster", roof="tile", rise=15, storeys=2,
                      doors=[(20, 9)], windows=[(6, 6), (36, 6), (6, 19), (21, 19), (36, 19)],
                      side_windows=[(8, 19), (8, 6)], chimney=(18, 8))
    # lanterns at the door, a stable's lean-to on the left, a cart waiting
    for a in (16, 31):
        sx, sy = pen.p(-22 + a, -6, 20)
        pen.solid([(("e", sx, sy, 2.6, 3.4), "#E8742A")], outer=0.5)
    st = K.walls(pen, -38, -22, -4, 14, 0, 14, "timber")
    K.door(pen, st, 4, 9, 10, frame=False)
    K.lean_to(pen, st, 6, 2, mat("thatch"), mat("timber"))
    P.cart(pen, -20, -22, load=MAT["hay"])
    return "trade", "horseshoe"


def stall(pen, x, y, stripes, goods):
    """A market stall: a counter and a striped awning on four poles."""
    w, d = 22, 14
    for px in (x, x + w):
        K.post(pen, px, y + d, 0, 20, 2)
    counter = Box(pen, x, x + w, y, y + 6, 0, 9)
    pen.solid(counter.faces(mat("plank")), outer=0.8)
    for i, (gx, colour) in enumerate(goods):
        sx, sy = pen.p(x + gx, y + 3, 9)
        pen.solid([(("e", sx, sy - 2, 3.2, 2.6), colour)], outer=0.45, inner=0.25)
    for px in (x, x + w):
        K.post(pen, px, y, 0, 20, 2)
    # the awning slopes down towards the front
    p = pen.p
    a0, a1 = p(x - 2, y - 4, 17), p(x + w + 2, y - 4, 17)
    b0, b1 = p(x + w + 2, y + d, 24), p(x - 2, y + d, 24)
    pen.solid([([a0, a1, b0, b1], stripes[1])], outer=0.8)
    n = 5
    bands = []
    for i in range(0, n, 2):
        t0, t1 = i / n, (i + 1) / n
        xa, xb = x - 2 + (w + 4) * t0, x - 2 + (w + 4) * t1
        bands.append((pen.ps((xa, y - 4, 17), (xb, y - 4, 17), (xb, y + d, 24), (xa, y + d, 24)),
                      stripes[0]))
    pen.flat(bands, inner=0.3)
    scallops = []
    for i in range(n):
        xa = x - 2 + (w + 4) * i / n
        xb = x - 2 + (w + 4) * (i + 1) / n
        pa, pb = p(xa, y - 4, 17), p(xb, y - 4, 17)
        mid = ((pa[0] + pb[0]) / 2, pa[1] + 3.5)
        scallops.append(([pa, pb, mid], stripes[i % 2]))
    pen.flat(scallops, inner=0.4)


def bazaar(pen):
    base(pen)
    pen.shadow(-40, 34, -18, 22, 0.95)
    stall(pen, -6, 10, (S.CREAM, "#4F6D8F"), [(5, S.GOLD), (11, "#E8742A"), (17, S.GOLD)])
    stall(pen, -40, -6, (S.CREAM, MAT["lacquer"]), [(5, "#6E9A4B"), (11, S.BRICK),
                                                    (17, "#6E9A4B")])
    stall(pen, 12, -18, (S.CREAM, "#C9A24E"), [(5, S.CREAM), (11, "#B77FC6"), (17, S.CREAM)])
    sack(pen, -12, -24, MAT["canvas"])
    return "trade", "scales"


def treasury(pen):
    base(pen)
    pen.shadow(-28, 24, -14, 16)
    b = K.walls(pen, -28, 24, -14, 16, 0, 24, "stone")
    # an iron-bound door, barred slits, a slate roof, gold showing through the door
    K.door(pen, b, 18, 16, 15, colour=MAT["iron"], arch=True)
    pen.wlines([[(-10 + 4 * i, -14, 0.5), (-10 + 4 * i, -14, 14)] for i in range(1, 4)], 0.4,
               S.darker(MAT["iron"], 0.3))
    for a in (6, 40):
        K.window(pen, b, a, 13, 5, 7)
        pen.wlines([[(-28 + a + 2.5, -14, 13), (-28 + a + 2.5, -14, 20)]], 0.35, MAT["iron"])
    K.hip(pen, b, 13, 3, mat("slate"), ridge=0.5, texture="slate")
    for i, (x, y) in enumerate(((28, -22), (34, -18))):
        chest(pen, x, y)
    return "trade", "key"


def chest(pen, x, y):
    c = Box(pen, x - 6, x + 6, y - 4, y + 4, 0, 7)
    pen.solid(c.faces(mat("timber")), outer=0.7)
    pen.flat([(c.front(5, 2, 2, 3), S.GOLD)], inner=0.3)
    sx, sy = pen.p(x, y, 7)
    pen.solid([(("e", sx, sy - 1, 5, 2.2), S.GOLD)], outer=0.45)


def money_house(pen):
    base(pen)
    pen.shadow(-26, 24, -10, 16)
    b = K.walls(pen, -26, 24, -10, 16, 0, 32, "plaster", storeys=2)
    for a in (8, 22):
        K.door(pen, b, a, 9, 12, colour=MAT["lacquer"])
    for a, z in ((38, 6), (6, 20), (22, 20), (38, 20)):
        K.window(pen, b, a, z)
    K.window(pen, b, 10, 20, 6, 7, side=True)
    mid = Box(pen, -26, 24, -10, 16, 16, 16.5)
    K.hip(pen, mid, 3, 3, mat("tile"), ridge=0.96, curl=1.5)
    K.hip(pen, b, 14, 4, mat("tile"), ridge=0.45, texture="tile", curl=4)
    # a vertical shop board (its words are the game's), a counter, a string of coins
    board = Box(pen, 26, 30, -14, -11, 6, 30)
    pen.solid(board.faces((MAT["lacquer"], S.lighter(MAT["lacquer"], 0.2),
                           S.darker(MAT["lacquer"], 0.2))), outer=0.7)
    pen.flat([(board.front(0.9, 3, 2.2, 18), S.GOLD)], inner=0.2)
    for i in range(4):
        sx, sy = pen.p(-34 + i * 5, -22, 0)
        pen.solid([(("e", sx, sy - 3, 3.6, 2.4), S.GOLD)], outer=0.5)
    return "trade", "coin"


# -- the army and the crown ------------------------------------------------------------------

def tent(pen, x, y, w=14, d=16, h=14, colour=None):
    c = colour or MAT["canvas"]
    b = Box(pen, x, x + w, y, y + d, 0, 0.1)
    K.gable_y(pen, b, h, 1, K.tone(c), K.tone(c))
    sx, sy = pen.p(x + w / 2, y, 0)
    pen.flat([([(sx - 3, sy), (sx + 3, sy), (sx, sy - h * 0.7 * pen.k)], K.GLASS)], inner=0.3)


def infantry_camp(pen):
    base(pen)
    e, el, ed = mat("earth")
    pen.flat([(("e", 64, 103, 46, 14), el)], inner=0.3)
    # stakes round the back, tents in a row, the flag, a straw man on the drill ground
    P.palisade(pen, [(-46, -4), (-42, 14), (-20, 24), (10, 26), (34, 18), (44, 0)], h=9,
               step=4.2)
    tent(pen, -34, 2, 18, 20, 22)
    tent(pen, -8, 8, 18, 20, 22, colour=S.lighter(S.PLAYER_CLOTH, 0.15))
    tent(pen, 18, 2, 18, 20, 22)
    P.figure_pole(pen, 0, -6, 46, S.PLAYER_CLOTH)
    dummy(pen, -28, -18)
    rack(pen, 30, -20)
    return "army", "sword"


def rack(pen, x, y):
    """A rack of spears."""
    pen.wlines([[(x - 10, y, 8), (x + 10, y, 8)]], 1.1)
    pen.wlines([[(x - 10, y, 8), (x + 10, y, 8)]], 0.5, MAT["plank"])
    for i in range(4):
        xx = x - 7.5 + i * 5
        pen.wlines([[(xx, y, 0), (xx + 1, y, 24)]], 0.9)
        pen.wlines([[(xx, y, 0), (xx + 1, y, 24)]], 0.4, MAT["plank"])
        tip = pen.p(xx + 1, y, 24)
        pen.solid([([(tip[0] - 1.6, tip[1]), (tip[0] + 1.6, tip[1]), (tip[0], tip[1] - 5)],
                    "#C9CDD2")], outer=0.4)


def dummy(pen, x, y):
    a, b = pen.p(x, y, 0), pen.p(x, y, 20)
    pen.lines([[a, b]], 1.4)
    pen.lines([[a, b]], 0.6, MAT["plank"])
    c, d = pen.p(x - 7, y, 15), pen.p(x + 7, y, 15)
    pen.lines([[c, d]], 1.2)
    pen.lines([[c, d]], 0.5, MAT["plank"])
    pen.solid([(("e", b[0], b[1] - 5, 4, 4), MAT["hay"]),
               ([(b[0] - 4, b[1] + 1), (b[0] + 4, b[1] + 1), (b[0] + 3, b[1] + 12),
                 (b[0] - 3, b[1] + 12)], MAT["canvas"])], outer=0.6)


def round_tower(pen, x, y, r, h, roof=True, material=None):
    cx, ty, rx, ry = K.cyl(pen, x, y, 0, r, h, material or mat("stone"), top=not roof)
    k = pen.k
    for dz in (12, 24):
        if dz < h - 6:
            sx, sy = pen.p(x - r * 0.25, y - r, dz)
            pen.flat([([(sx - 1.5, sy), (sx + 1.5, sy), (sx + 1.5, sy - 6), (sx - 1.5, sy - 6)],
                       K.GLASS)], inner=0.3)
    if roof:
        K.cone(pen, cx, ty, rx + 3 * k, ry + 1.2 * k, r * 2.2 * k, mat("slate"))
    return cx, ty


def castle_barracks(pen):
    base(pen)
    pen.shadow(-36, 30, -12, 18)
    b, g = long_house(pen, -36, 12, -8, 16, 24, "stone", roof="slate", rise=13,
                      doors=[(20, 10)], windows=[(6, 10), (36, 10)], side_windows=[(9, 10)],
                      shadow=False)
    cx, ty = round_tower(pen, 24, 0, 11, 42)
    P.figure_pole(pen, 24, 0, 10, S.PLAYER_CLOTH, z=42 + 24)
    return "army", "shield"


def city_wall(pen):
    base(pen)
    pen.shadow(-46, 40, -8, 8, 0.95)
    # a stretch of crenellated wall, a gate tower in the middle
    for x0, x1 in ((-46, -12), (12, 40)):
        b = K.walls(pen, x0, x1, -6, 6, 0, 24, "stone", top=True)
        K.crenels(pen, b, 4.5, 3.5, right=x1 > 0)
    g = Box(pen, -14, 14, -10, 10, 0, 40)
    faces, inside = K.arch_front(pen, g, 7, 14, 20, mat("stone"))
    pen.solid(faces)
    pen.flat([(inside, "#3A2A20")], inner=0.4)
    K.wall_marks(pen, g, "stone")
    pen.flat([(inside, "#3A2A20")], inner=0.4)
    K.window(pen, g, 11, 28, 6, 6)
    K.hip(pen, g, 12, 3, mat("slate"), ridge=0.4, texture="slate")
    return "army", "tower"


def watchtower(pen):
    base(pen)
    pen.shadow(-14, 14, -12, 12, 1.1)
    # four legs with braces, a railed platform, a little roof, the watch fire
    legs = [(-12, 10), (12, 10), (-12, -10), (12, -10)]
    for x, y in legs[:2]:
        K.post(pen, x, y, 0, 48, 3)
    pen.wlines([[(-12, 10, 6), (12, 10, 40)], [(12, 10, 6), (-12, 10, 40)]], 0.9)
    for x, y in legs[2:]:
        K.post(pen, x, y, 0, 48, 3.4)
    braces = [[(-12, -10, 6), (12, -10, 40)], [(12, -10, 6), (-12, -10, 40)],
              [(12, -10, 8), (12, 10, 38)]]
    pen.wlines(braces, 1.3)
    pen.wlines(braces, 0.55, MAT["plank"])
    plat = Box(pen, -16, 16, -14, 14, 40, 44)
    pen.solid(plat.faces(mat("plank")))
    rail = Box(pen, -16, 16, -14, -13, 44, 51)
    pen.solid(rail.faces(mat("timber"), top=False), outer=0.6)
    fx, fy = pen.p(0, -2, 50)
    P.flame(pen, fx, fy, 1.3)
    for x in (-14, 14):
        K.post(pen, x, -12, 44, 68, 2.4)
    roof = Box(pen, -16, 16, -14, 14, 68, 69)
    K.hip(pen, roof, 10, 3, mat("slate"), ridge=0.0)
    return "army", "torch"


def hero_statue(pen):
    base(pen)
    pen.shadow(-14, 14, -12, 12)
    p1 = Box(pen, -16, 16, -14, 14, 0, 6)
    pen.solid(p1.faces(mat("stone")))
    p2 = Box(pen, -11, 11, -9, 9, 6, 22)
    pen.solid(p2.faces(mat("stone")))
    pen.flat([(p2.front(4, 5, 14, 6), S.darker(MAT["stone"], 0.15))], inner=0.3)
    # the hero in bronze, his sword raised; a pigeon on his head
    sx, sy = pen.p(0, 0, 22)
    k = pen.k
    br, brl, brd = mat("bronze")
    body = [(sx - 6 * k, sy), (sx + 6 * k, sy), (sx + 5 * k, sy - 20 * k),
            (sx + 7 * k, sy - 26 * k),
            (sx - 7 * k, sy - 26 * k), (sx - 5 * k, sy - 20 * k)]
    arm = [(sx + 5 * k, sy - 25 * k), (sx + 11 * k, sy - 34 * k), (sx + 13 * k, sy - 32 * k),
           (sx + 7 * k, sy - 22 * k)]
    cape = [(sx - 7 * k, sy - 26 * k), (sx - 11 * k, sy - 2 * k), (sx - 4 * k, sy - 4 * k)]
    pen.solid([(cape, brd), (body, br), (arm, br),
               ([(sx + 1 * k, sy), (sx + 6 * k, sy), (sx + 5 * k, sy - 20 * k),
                 (sx + 7 * k, sy - 26 * k), (sx + 2 * k, sy - 26 * k)], brd),
               (("e", sx, sy - 31 * k, 4.6 * k, 4.6 * k), brl)])
    pen.lines([[(sx + 12 * k, sy - 33 * k), (sx + 17 * k, sy - 52 * k)]], 1.5)
    pen.lines([[(sx + 12 * k, sy - 33 * k), (sx + 17 * k, sy - 52 * k)]], 0.7, "#D8D8D0")
    pen.solid([(("e", sx - 0.5 * k, sy - 37.5 * k, 2.8 * k, 1.8 * k), S.CREAM)], outer=0.4,
              inner=0.2)
    return "army", "star"


def triumphal_arch(pen):
    base(pen)
    pen.shadow(-34, 30, -8, 8)
    g = Box(pen, -32, 28, -8, 8, 0, 50)
    faces, inside = K.arch_front(pen, g, 18, 24, 36, mat("stone"))
    pen.solid(faces)
    pen.flat([(inside, "#6F8A55")], inner=0.4)
    K.wall_marks(pen, g, "stone")
    pen.flat([(inside, "#6F8A55")], inner=0.4)
    # a frieze, banners either side of the opening, a gold crest on top
    pen.flat([(g.front(2, 41, 56, 5), S.lighter(MAT["stone"], 0.2))], inner=0.4)
    for a in (5, 47):
        pts = g.front(a, 14, 8, 22)
        (x0, y0), (x1, _), (_, yt), _ = pts
        banner = [(x0, yt), (x1, yt), (x1, y0), ((x0 + x1) / 2, y0 - 4), (x0, y0)]
        pen.flat([(banner, S.PLAYER_CLOTH)], inner=0.5)
        pen.fills([(("e", (x0 + x1) / 2, yt + 7, 2.4, 2.4), S.GOLD)])
    top = Box(pen, -34, 30, -10, 10, 50, 55)
    pen.solid(top.faces(mat("stone")))
    cx, cy = pen.p(-2, 0, 55)
    pen.solid([([(cx - 9, cy), (cx + 9, cy), (cx + 6, cy - 8), (cx, cy - 13), (cx - 6, cy - 8)],
                S.GOLD)], outer=0.7)
    return "army", "laurel"


def throne_hall(pen):
    base(pen, "paving")
    pen.shadow(-42, 38, -14, 20)
    # stepped terraces, a hall of red pillars, a double roof of slate with gold ridges
    for i, (x0, x1, y0, y1, h) in enumerate(((-40, 36, -18, 22, 5), (-36, 32, -12, 20, 10))):
        t = Box(pen, x0, x1, y0, y1, 0, h)
        pen.solid(t.faces(mat("paving")))
    stair = Box(pen, -10, 6, -24, -12, 0, 9)
    pen.solid(stair.faces(mat("paving")), outer=0.7)
    pen.wlines([[(-10, -24 + 3 * i, 3 * i), (6, -24 + 3 * i, 3 * i)] for i in range(1, 4)],
               0.3)
    b = K.walls(pen, -32, 28, -6, 16, 10, 30, "plaster")
    K.door(pen, b, 24, 12, 14, colour=MAT["lacquer"], frame=False)
    for a in (4, 16, 40, 52):
        K.window(pen, b, a, 6, 5, 8)
    for x in (-30, -18, -6, 8, 20):
        K.post(pen, x + 3, -8, 10, 30, 3.2, mat("lacquer"))
    lower = Box(pen, -32, 28, -6, 16, 30, 31)
    K.hip(pen, lower, 7, 7, mat("slate"), ridge=0.8, curl=3)
    upper = K.walls(pen, -22, 18, -1, 11, 36, 44, "plaster")
    K.hip(pen, upper, 13, 7, mat("slate"), ridge=0.45, texture="slate", curl=5)
    rx0, ry0 = pen.p(-22 + 40 * 0.27, 5, 57)
    rx1, ry1 = pen.p(18 - 40 * 0.27, 5, 57)
    pen.lines([[(rx0, ry0), (rx1, ry1)]], 1.4)
    pen.lines([[(rx0, ry0), (rx1, ry1)]], 0.7, S.GOLD)
    for x, y in ((rx0, ry0), (rx1, ry1)):
        pen.solid([([(x - 2, y + 1), (x + 2, y + 1), (x, y - 5)], S.GOLD)], outer=0.5)
    return "army", "crown"


BUILDINGS = {
    "plaza": plaza,
    "well": well,
    "bathhouse": bathhouse,
    "earth_shrine": earth_shrine,
    "village_school": village_school,
    "bell_tower": bell_tower,
    "flower_garden": flower_garden,
    "opera_stage": opera_stage,
    "library": library,
    "small_tavern": small_tavern,
    "post_inn": post_inn,
    "bazaar": bazaar,
    "treasury": treasury,
    "money_house": money_house,
    "infantry_camp": infantry_camp,
    "castle_barracks": castle_barracks,
    "city_wall": city_wall,
    "watchtower": watchtower,
    "hero_statue": hero_statue,
    "triumphal_arch": triumphal_arch,
    "throne_hall": throne_hall,
}
