"""Food and lumber: fields, the fishing bay, the grain stores, the loggers and the wood stores.

Producers stand at their source: fields and water for food, trees for wood; each line grows
with its upgrades. Grain stores are round cribs under cone roofs and wood stores grow from an
open shed to a great depot, so no store looks like a house.
"""
import math

import buildings_kit as K
import buildings_props as P
from buildings_kit import Box, mat, MAT
from buildings_homes import base, gable_house, long_house, sack
import style as S


# -- food ------------------------------------------------------------------------------------

def crop_rows(pen, rows, colour, height=6.0, step=5.0):
    """Standing crops in rows running left-right, back row first: (y, x0, x1) each; every
    row a line of bunches with the earth showing between the rows."""
    c, cl, cd = K.tone(colour)
    k = pen.k
    for y, x0, x1 in rows:
        n = max(2, int((x1 - x0) / step))
        faces, ears = [], []
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            sx, sy = pen.p(x, y, 0)
            h = height * k * (1.0 if i % 2 else 0.85)
            faces.append((("e", sx, sy - h / 2, step * k * 0.55, h / 2), c if i % 3 else cl))
            ears.append([(sx, sy - h * 0.15), (sx, sy - h * 0.8)])
        pen.solid(faces, outer=0.5, inner=0.28)
        pen.lines(ears, 0.28, cd)


def field_patch(pen, x0, x1, y0, y1, colour):
    p = pen.p
    pen.flat([([p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y1)], colour)], inner=0.5)


def scarecrow(pen, x, y):
    a, b = pen.p(x, y, 0), pen.p(x, y, 26)
    pen.lines([[a, b]], 1.3)
    pen.lines([[a, b]], 0.55, MAT["plank"])
    c, d = pen.p(x - 8, y, 18), pen.p(x + 8, y, 18)
    pen.lines([[c, d]], 1.3)
    pen.lines([[c, d]], 0.55, MAT["plank"])
    hx, hy = b
    pen.solid([([(hx - 5, hy + 12), (hx + 5, hy + 12), (hx + 4, hy + 2), (hx - 4, hy + 2)],
                S.BRICK),
               (("e", hx, hy, 3.6, 3.6), MAT["canvas"]),
               ([(hx - 7, hy - 2), (hx + 7, hy - 2), (hx, hy - 8)], MAT["hay"])], outer=0.6)


def stook(pen, x, y, s=1.0):
    sx, sy = pen.p(x, y)
    k = pen.k * s
    h, hl, hd = mat("wheat")
    pen.solid([([(sx - 6 * k, sy), (sx + 6 * k, sy), (sx + 1.5 * k, sy - 13 * k),
                 (sx - 1.5 * k, sy - 13 * k)], h),
               ([(sx + 0.5 * k, sy), (sx + 6 * k, sy), (sx + 1.5 * k, sy - 13 * k)], hd)],
              outer=0.6)
    pen.lines([[(sx - 3.8 * k, sy - 6 * k), (sx + 3.8 * k, sy - 6 * k)]], 0.4)


def wheat_field(pen):
    base(pen)
    field_patch(pen, -40, 30, -20, 18, MAT["field"])
    gable_house(pen, 14, 32, 14, 30, 10, "timber", rise=12, over=2, door_w=6, shadow=True)
    rows = [(y, -36, 26) for y in (12, 3, -6, -15)]
    crop_rows(pen, rows[:2], MAT["wheat"], 11)
    scarecrow(pen, -6, -2)
    crop_rows(pen, rows[2:], MAT["wheat"], 11)
    stook(pen, 34, -18)
    return "food", "sheaf"


def rice_paddy(pen):
    base(pen)
    p = pen.p
    # three flooded plots stepping down to the front, sprouts in rows, a hut on stilts
    for i, (y0, y1, z) in enumerate(((6, 24, 6), (-8, 6, 3), (-22, -8, 0))):
        bund = Box(pen, -40, 34, y0, y1, 0, z + 1.5)
        pen.solid(bund.faces(mat("earth")), outer=0.7)
        pool = [p(-38, y0 + 1.5, z + 1.5), p(32, y0 + 1.5, z + 1.5), p(32, y1 - 1.5, z + 1.5),
                p(-38, y1 - 1.5, z + 1.5)]
        pen.flat([(pool, MAT["water"])], inner=0.4)
        pen.wlines([[(-30, y0 + 4, z + 1.5), (-18, y0 + 4, z + 1.5)]], 0.4,
                   S.lighter(MAT["water"], 0.45))
        sprouts = []
        for yy in (y0 + (y1 - y0) * 0.35, y0 + (y1 - y0) * 0.75):
            for j in range(9):
                x = -36 + j * 8 + (2 if i % 2 else 0)
                sx, sy = p(x, yy, z + 1.5)
                sprouts += [[(sx, sy), (sx - 2, sy - 5)], [(sx, sy), (sx, sy - 6)],
                            [(sx, sy), (sx + 2, sy - 5)]]
        pen.lines(sprouts, 0.5, "#4E8A3A")
        if i == 0:
            for x, y in ((14, 18), (28, 18)):
                K.post(pen, x, y, 6, 14, 2)
            hut = Box(pen, 12, 30, 12, 24, 14, 22)
            pen.solid(hut.faces(mat("plank"), top=False))
            K.gable_x(pen, hut, 9, 3, mat("thatch"), mat("plank"), texture="thatch")
            for x, y in ((14, 12), (28, 12)):
                K.post(pen, x, y, 6, 14, 2)
    return "food", "rice"


def orchard(pen):
    base(pen)
    peach = "#E8806E"
    for y in (16, 2, -12):
        for x in ((-27, -2, 23) if y != 2 else (-16, 9, 33)):
            P.tree(pen, x, y, 1.1, fruit=peach)
    P.fence(pen, [(-40, -22), (-20, -24), (0, -26), (20, -26), (38, -22)], 8)
    basket(pen, 34, -28, peach)
    return "food", "fruit"


def basket(pen, x, y, fruit):
    sx, sy = pen.p(x, y)
    pen.solid([([(sx - 6, sy - 7), (sx + 6, sy - 7), (sx + 4.5, sy), (sx - 4.5, sy)],
                MAT["hay"])], outer=0.6)
    pen.flat([(("e", sx - 2.5, sy - 8, 2.3, 2.3), fruit), (("e", sx + 2.5, sy - 8, 2.3, 2.3),
                                                          fruit),
              (("e", sx, sy - 10, 2.3, 2.3), fruit)], inner=0.3)


def great_farmstead(pen):
    base(pen)
    # a big barn behind, the farmhouse left, a cattle lean-to right, fields in front
    field_patch(pen, -40, 36, -24, -6, MAT["field"])
    long_house(pen, -14, 30, 10, 28, 22, "timber", roof="thatch", rise=16, over=3,
               doors=[(16, 12)], windows=[(5, 11)], shadow=True)
    gable_house(pen, -40, -20, 0, 20, 16, "plaster", rise=14, windows=[(2, 6)],
                chimney=(-26, 14), smoke=False, shadow=True, door_at=11)
    shed = K.walls(pen, 22, 38, -4, 10, 0, 11, "timber")
    K.door(pen, shed, 5, 7, 8, frame=False)
    K.lean_to(pen, shed, 5, 2, mat("thatch"), mat("timber"))
    haystack(pen, 4, 0)
    rows = [(y, -37, 32) for y in (-10, -18)]
    crop_rows(pen, rows, MAT["wheat"], 8)
    return "food", "sheaf"


def haystack(pen, x, y, s=1.0):
    cx, ty, rx, ry = K.cyl(pen, x, y, 0, 8 * s, 8 * s, mat("hay"), top=False)
    K.cone(pen, cx, ty, rx + 1, ry + 0.5, 12 * s * pen.k, mat("hay"), rows=1)


def fishing_bay(pen):
    base(pen)
    # the bay fills the front right of the patch; a hut and a net rack on the shore
    bay = K.arc(80, 106, 44, 15, -10, 190, 24)
    P.water(pen, bay + [(40, 100), (60, 96), (100, 95), (124, 102)],
            shine=[[(64, 110), (76, 110)], [(92, 104), (102, 104)], [(48, 106), (54, 106)]])
    gable_house(pen, -40, -18, 2, 22, 14, "timber", rise=14, over=2, door_w=7, door_at=7,
                windows=[], shadow=True)
    rack = [(-12, 10), (4, 10)]
    for x, y in rack:
        K.post(pen, x, y, 0, 18, 2)
    net = pen.ps((-12, 10, 17), (4, 10, 17), (4, 10, 5), (-12, 10, 5))
    pen.flat([(net, "#C9B58A")], inner=0.35)
    pen.wlines([[(-12 + 4 * i, 10, 17), (-12 + 4 * i, 10, 5)] for i in range(1, 4)] +
               [[(-12, 10, 13), (4, 10, 13)], [(-12, 10, 9), (4, 10, 9)]], 0.25)
    # the jetty on its piles and a rowing boat
    for x in (8, 24):
        pen.wlines([[(x, -8, -3), (x, -8, 3)]], 0.9)
    jetty = Box(pen, -2, 30, -12, -4, 2, 4)
    pen.solid(jetty.faces(mat("plank")), outer=0.7)
    pen.wlines([[(-2 + 4 * i, -12, 4), (-2 + 4 * i, -4, 4)] for i in range(1, 8)], 0.25)
    boat(pen, 22, -26)
    fish(pen, 2, -30)
    return "food", "fish"


def boat(pen, x, y):
    sx, sy = pen.p(x, y)
    k = pen.k
    hull = [(sx - 15 * k, sy - 6 * k), (sx + 15 * k, sy - 6 * k), (sx + 10 * k, sy + 1 * k),
            (sx - 10 * k, sy + 1 * k)]
    inner = K.arc(sx, sy - 6 * k, 13 * k, 3 * k, 180, 360, 10)
    pen.solid([(hull, MAT["plank"]), (inner, S.darker(MAT["plank"], 0.35))])
    pen.lines([[(sx - 2 * k, sy - 7 * k), (sx + 8 * k, sy - 16 * k)]], 0.9)
    pen.lines([[(sx - 2 * k, sy - 7 * k), (sx + 8 * k, sy - 16 * k)]], 0.4, MAT["plank"])


def fish(pen, x, y):
    sx, sy = pen.p(x, y)
    k = pen.k
    body = [(sx - 5 * k, sy - 2 * k), (sx, sy - 6 * k), (sx + 5 * k, sy - 3 * k),
            (sx + 9 * k, sy - 6 * k), (sx + 8 * k, sy), (sx + 4 * k, sy - 1 * k), (sx, sy)]
    pen.solid([(body, "#B9C3C8")], outer=0.5)
    pen.lines([[(sx - 7 * k, sy + 1 * k), (sx - 4 * k, sy + 1 * k)],
               [(sx + 10 * k, sy + 1 * k), (sx + 13 * k, sy + 1 * k)]], 0.35,
              S.lighter(MAT["water"], 0.5))


# -- grain stores ----------------------------------------------------------------------------

def crib(pen, x, y, r, h, stilts=0.0, ladder=True, stone_base=0.0):
    """A round grain crib under a cone of thatch, on stilts or a stone footing."""
    if stilts:
        for dx in (-r * 0.6, r * 0.6):
            K.post(pen, x + dx, y + r * 0.3, 0, stilts + 1, 3.2)
    if stone_base:
        K.cyl(pen, x, y, 0, r + 1.5, stone_base, mat("stone"), top=False)
    z0 = stilts or stone_base
    cx, ty, rx, ry = K.cyl(pen, x, y, z0, r, h, mat("plank"), top=False,
                           bands=(h * 0.33, h * 0.66))
    if stilts:
        for dx in (-r * 0.6, r * 0.6):
            K.post(pen, x + dx, y - r * 0.6, 0, stilts + 1, 3.2)
    sx, sy = pen.p(x - r * 0.15, y - r, z0 + h * 0.25)
    k = pen.k
    pen.flat([([(sx - 3 * k, sy), (sx + 3 * k, sy), (sx + 3 * k, sy - h * 0.5 * k),
                (sx - 3 * k, sy - h * 0.5 * k)], K.DOOR)], inner=0.5)
    K.cone(pen, cx, ty + 1, rx + 3.5 * k, ry + 1.6 * k, r * 1.5 * k + 6, mat("thatch"))
    if ladder:
        lx, ly = pen.p(x - r * 0.15, y - r - 6, 0)
        tx, ty2 = sx, sy
        pen.lines([[(lx - 3, ly), (tx - 3, ty2)], [(lx + 3, ly), (tx + 3, ty2)]], 0.7)
        rungs = []
        for i in range(1, 4):
            t = i / 4
            yy = ly + (ty2 - ly) * t
            xx = lx + (tx - lx) * t
            rungs.append([(xx - 3, yy), (xx + 3, yy)])
        pen.lines(rungs, 0.4)


def mini_granary(pen):
    base(pen)
    pen.shadow(-12, 12, -10, 10)
    crib(pen, 0, 0, 12, 15, stilts=11)
    sack(pen, 22, -14)
    return "food", "sack"


def granary(pen):
    base(pen)
    pen.shadow(-30, 24, -12, 14)
    crib(pen, -24, 8, 10, 14, stilts=6, ladder=False)
    crib(pen, 8, 0, 16, 24, stone_base=5)
    sack(pen, 30, -18)
    sack(pen, 38, -14)
    return "food", "sack"


def great_barn(pen):
    base(pen)
    pen.shadow(-40, 34, -14, 20)
    long_house(pen, -26, 16, 4, 26, 24, "timber", roof="thatch", rise=18, over=3,
               doors=[(13, 16)], windows=[], shadow=False)
    crib(pen, -30, -10, 10, 18, stone_base=4, ladder=False)
    crib(pen, 26, 0, 15, 30, stone_base=5)
    sack(pen, -4, -20)
    sack(pen, 5, -22)
    return "food", "sack"


# -- lumber ----------------------------------------------------------------------------------

def stump(pen, x, y, axe=False):
    cx, ty, rx, ry = K.cyl(pen, x, y, 0, 5, 5, mat("timber"))
    pen.fills([(("e", cx, ty, rx * 0.8, ry * 0.8), S.lighter(MAT["plank"], 0.35))])
    pen.lines([K.arc(cx, ty, rx * 0.4, ry * 0.4, 0, 360, 12)], 0.25, MAT["plank"])
    if axe:
        pen.lines([[(cx - 1, ty), (cx - 9, ty - 10)]], 1.2)
        pen.lines([[(cx - 1, ty), (cx - 9, ty - 10)]], 0.5, MAT["plank"])
        pen.solid([([(cx - 2, ty + 1), (cx + 4, ty - 2), (cx + 5, ty + 3), (cx + 1, ty + 4)],
                    "#C9CDD2")], outer=0.5)


def campfire(pen, x, y):
    sx, sy = pen.p(x, y)
    for dx in (-7, 7):
        pen.lines([[(sx + dx, sy + 1), (sx, sy - 14)]], 0.8)
    pen.lines([[(sx, sy - 14), (sx, sy - 8)]], 0.3)
    pot = K.arc(sx, sy - 8, 4.5, 4, 0, 180, 8)
    pen.solid([(pot, "#3A3A3A")], outer=0.5)
    P.flame(pen, sx, sy + 1, 0.55)


def logging_camp(pen):
    base(pen)
    P.tree(pen, -20, 18, 1.05, "pine")
    P.tree(pen, 4, 22, 1.2, "pine")
    P.tree(pen, 28, 14, 0.95, "pine")
    tent = Box(pen, -42, -22, -6, 10, 0, 0.1)
    K.gable_y(pen, tent, 16, 1, K.tone(MAT["canvas"]), K.tone(MAT["canvas"]))
    sx, sy = pen.p(-32, -6)
    pen.flat([([(sx - 4, sy), (sx + 4, sy), (sx, sy - 12)], K.GLASS)], inner=0.3)
    P.log_pile(pen, 16, -10, 0, 14, 3.2, 4, 2)
    campfire(pen, -8, -14)
    stump(pen, 34, -20, axe=True)
    return "wood", "axe"


def lumber_yard(pen):
    base(pen)
    for x, y, s in ((-34, 16, 1.0), (-14, 22, 1.15), (26, 20, 1.0)):
        P.tree(pen, x, y, s, "pine")
    shed = Box(pen, -6, 28, 4, 18, 0, 16)
    for x in (-5, 27):
        K.post(pen, x, 17, 0, 16, 2.6)
    P.log_pile(pen, -2, 5, 0, 12, 3.4, 4, 3)
    for x in (-5, 27):
        K.post(pen, x, 5, 0, 16, 2.6)
    K.lean_to(pen, shed, 5, 2, mat("tile"), mat("timber"))
    P.log_pile(pen, -42, -14, 0, 16, 3.6, 5, 2)
    sawhorse(pen, 14, -16)
    stump(pen, 36, -10)
    return "wood", "axe"


def sawhorse(pen, x, y):
    for dx in (-6, 6):
        pen.wlines([[(x + dx - 3, y, 0), (x + dx + 3, y, 10)], [(x + dx + 3, y, 0),
                                                              (x + dx - 3, y, 10)]], 0.8)
    lg = Box(pen, x - 12, x + 12, y - 2.5, y + 2.5, 8, 13)
    pen.solid(lg.faces(mat("plank")), outer=0.7)
    sx, sy = pen.p(x - 12, y - 2.5, 10.5)
    pen.flat([(("e", sx, sy, 2.5 * pen.k, 2.5 * pen.k), S.lighter(MAT["plank"], 0.35))],
             inner=0.3)


def sawmill(pen):
    base(pen)
    p = pen.p
    # the mill race along the right, the wheel turning in it, the log pile on the left
    race = [p(26, -26), p(37, -26), p(37, 20), p(26, 20)]
    pen.solid([(race, MAT["water"])], outer=0.7)
    b, g = long_house(pen, -28, 24, -8, 18, 22, "timber", roof="tile", rise=15,
                      doors=[(8, 12)], windows=[(28, 9), (40, 9)], shadow=True)
    cx, cy = p(28, 2, 14)
    k = pen.k
    P.wheel(pen, cx, cy, 9 * k, 16 * k, spokes=6)
    paddles = []
    for i in range(8):
        a = math.pi * 2 * i / 8
        x1, y1 = cx + 9 * k * math.cos(a) * 0.45, cy + 16 * k * math.sin(a)
        paddles.append([(x1 - 2.5, y1), (x1 + 2.5, y1)])
    pen.lines(paddles, 0.9)
    pen.lines([[p(30, -26, 0.5), p(30, -10, 0.5)], [p(36, -24, 0.5), p(36, -16, 0.5)]], 0.4,
              S.lighter(MAT["water"], 0.45))
    P.log_pile(pen, -40, -16, 0, 14, 3.2, 4, 2)
    planks(pen, 2, -20)
    return "wood", "axe"


def planks(pen, x, y):
    for i in range(3):
        pl = Box(pen, x, x + 18, y, y + 6, i * 2.2, i * 2.2 + 2.2)
        pen.solid(pl.faces((S.lighter(MAT["plank"], 0.15), S.lighter(MAT["plank"], 0.35),
                            MAT["plank"])), outer=0.55, inner=0.3)


def forestry(pen):
    base(pen)
    # rows of young trees and grown ones, the forester's lodge, a fence
    gable_house(pen, -42, -24, 6, 22, 12, "timber", rise=12, over=2, door_w=6, shadow=True)
    for x, y in ((-14, 22), (6, 22), (26, 20)):
        P.tree(pen, x, y, 1.0, "pine")
    for x, y in ((-16, 6), (2, 6), (20, 6), (36, 4)):
        P.tree(pen, x, y, 0.95)
    for x, y in ((-24, -10), (-8, -12), (8, -12), (24, -12)):
        sapling(pen, x, y)
    P.fence(pen, [(-40, -20), (-18, -24), (4, -26), (26, -24), (40, -18)], 7)
    return "wood", "axe"


def sapling(pen, x, y):
    sx, sy = pen.p(x, y)
    pen.lines([[(sx, sy), (sx, sy - 9)]], 0.9)
    pen.lines([[(sx, sy), (sx, sy - 9)]], 0.4, MAT["timber"])
    pen.solid([(("e", sx, sy - 11, 4.4, 4.4), S.lighter(MAT["leaf"], 0.15))], outer=0.6)
    pen.lines([[(sx + 3, sy - 14), (sx + 3, sy - 16)]], 0.3)
    pen.add(S.ground_shadow(K.num(sx + 2), K.num(sy), "5", "1.8", 0.2))


# -- wood stores -----------------------------------------------------------------------------

def wood_shed(pen):
    base(pen)
    pen.shadow(-24, 20, -10, 12)
    b = Box(pen, -24, 20, -10, 12, 0, 20)
    for x in (-23, 19):
        K.post(pen, x, 11, 0, 20, 3)
    P.log_pile(pen, -20, -8, 0, 18, 3.6, 5, 3)
    for x in (-23, 19):
        K.post(pen, x, -9, 0, 20, 3)
    K.gable_x(pen, b, 10, 4, mat("tile"), mat("timber"), texture="tile")
    return "wood", "log"


def log_barn(pen, x0, x1, y0, y1, h, doors, rise):
    """A timber store on a stone footing: slatted walls for the air, wide doors open on the
    stacked logs inside."""
    footing = Box(pen, x0, x1, y0, y1, 0, 3)
    pen.solid(footing.faces(mat("stone")))
    b = K.walls(pen, x0, x1, y0, y1, 3, h, "timber")
    slats = [[(x0, y0, z), (x1, y0, z)] for z in (h * 0.4, h * 0.7)]
    slats += [[(x1, y0, z), (x1, y1, z)] for z in (h * 0.4, h * 0.7)]
    pen.wlines(slats, 0.45, S.darker(MAT["timber"], 0.35))
    for a, w in doors:
        pen.flat([(b.front(a, 0, w, h * 0.72), "#3A2A20")], inner=0.5)
        logs_f, rings = P.logs_end(pen, x0 + a + 0.5, y0, 3, w / 8, 4, 3)
        pen.solid(logs_f, outer=0.5)
        pen.flat([(g, S.darker(MAT["plank"], 0.05)) for g in rings], inner=0.25)
    K.gable_x(pen, b, rise, 4, mat("tile"), mat("timber"), texture="tile")


def wood_store(pen):
    base(pen)
    pen.shadow(-32, 26, -10, 16)
    log_barn(pen, -32, 26, -10, 16, 24, [(16, 22)], 14)
    P.log_pile(pen, 28, -22, 0, 10, 3, 3, 2)
    return "wood", "log"


def great_wood_depot(pen):
    base(pen)
    pen.shadow(-40, 32, -6, 20)
    log_barn(pen, -38, 32, -4, 20, 28, [(6, 22), (40, 22)], 16)
    P.log_pile(pen, -36, -24, 0, 12, 3.2, 5, 2)
    P.cart(pen, 22, -20, load=None)
    logs = Box(pen, 14, 30, -22, -18, 8, 12)
    pen.solid(logs.faces(mat("plank")), outer=0.6)
    return "wood", "log"


BUILDINGS = {
    "wheat_field": wheat_field,
    "rice_paddy": rice_paddy,
    "orchard": orchard,
    "great_farmstead": great_farmstead,
    "fishing_bay": fishing_bay,
    "mini_granary": mini_granary,
    "granary": granary,
    "great_barn": great_barn,
    "logging_camp": logging_camp,
    "lumber_yard": lumber_yard,
    "sawmill": sawmill,
    "forestry": forestry,
    "wood_shed": wood_shed,
    "wood_store": wood_store,
    "great_wood_depot": great_wood_depot,
}
