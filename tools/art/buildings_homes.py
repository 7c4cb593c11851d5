"""Homes and care: the house family and the cottages of the midwife and the nursery, with the
pieces every building module uses (the ground patch, the gabled house, the long hall).

Each function draws one icon on a Pen (world units, ground at z = 0, the patch centred on the
origin) and returns its badge (role, emblem). Homes face the viewer with their gable, a
house's own outline; halls and shops turn their long side to the viewer.
"""
import buildings_kit as K
import buildings_props as P
from buildings_kit import Box, mat, MAT
import style as S


def base(pen, surface="grass", rx=59, ry=20):
    if pen.ground:
        P.ground(pen, 64, 103, rx, ry, surface)


def gable_house(pen, x0, x1, y0, y1, h, wall, roof="thatch", rise=18, over=3, storeys=1,
                door_w=8, windows=(), side_windows=(), chimney=None, smoke=False,
                shadow=True, door_at=None):
    """The house family: walls, a roof whose gable faces the viewer, a door, windows and a
    chimney standing behind the ridge."""
    doors = ()
    if door_w:
        doors = (((x1 - x0 - door_w) / 2 if door_at is None else door_at, door_w),)
    b = _body(pen, x0, x1, y0, y1, h, wall, storeys, doors, windows, side_windows, chimney,
              rise, smoke, shadow)
    g = K.gable_y(pen, b, rise, over, mat(roof), mat(wall), texture=roof)
    return b, g


def long_house(pen, x0, x1, y0, y1, h, wall, roof="tile", rise=16, over=4, storeys=1,
               doors=(), windows=(), side_windows=(), chimney=None, smoke=False, shadow=True):
    """Halls, shops and workshops: the long side to the viewer under a left-right ridge."""
    b = _body(pen, x0, x1, y0, y1, h, wall, storeys, doors, windows, side_windows, chimney,
              rise, smoke, shadow)
    g = K.gable_x(pen, b, rise, over, mat(roof), mat(wall), texture=roof)
    return b, g


def _body(pen, x0, x1, y0, y1, h, wall, storeys, doors, windows, side_windows, chimney, rise,
          smoke, shadow):
    """Walls with their doors and windows, and the chimney that the roof will half hide."""
    if shadow:
        pen.shadow(x0, x1, y0, y1)
    b = K.walls(pen, x0, x1, y0, y1, 0, h, wall, storeys)
    for a, w in doors:
        K.door(pen, b, a, w, min(13, h - 4))
    K.windows(pen, b, windows, side_windows)
    if chimney is not None:
        cx, cy = chimney
        P.chimney(pen, cx, cy, h, rise + 7, smoke=smoke)
    return b


def sack(pen, x, y, colour=None):
    sx, sy = pen.p(x, y)
    pen.solid([([(sx - 5, sy), (sx + 5, sy), (sx + 4.5, sy - 8), (sx + 2, sy - 11),
                 (sx - 2, sy - 11), (sx - 4.5, sy - 8)], colour or MAT["canvas"])], outer=0.6)
    pen.lines([[(sx - 2.5, sy - 8.5), (sx + 2.5, sy - 8.5)]], 0.35)


def barrel(pen, x, y, z=0.0):
    K.cyl(pen, x, y, z, 4, 9, mat("plank"), bands=(2.5, 6.5))


# -- homes -----------------------------------------------------------------------------------

def thatched_hut(pen):
    base(pen)
    if pen.ground:
        P.tufts(pen, [(22, 106), (104, 112), (112, 100)])
    gable_house(pen, -13, 13, -12, 12, 10, "timber", rise=19, over=4, door_w=7)
    sack(pen, -22, -14)
    return "home", "house"


def timber_house(pen):
    base(pen)
    if pen.ground:
        P.tufts(pen, [(14, 104), (110, 110)])
    gable_house(pen, -19, 19, -20, 20, 20, "timber", rise=19, windows=[(4, 8), (27, 8)],
                side_windows=[(8, 8), (26, 8)], chimney=(-10, 8))
    return "home", "house"


def stone_house(pen):
    base(pen)
    if pen.ground:
        P.tufts(pen, [(12, 104), (112, 108)])
    gable_house(pen, -21, 21, -20, 20, 32, "stone", rise=20, storeys=2,
                windows=[(5, 6), (30, 6), (5, 20), (17.5, 20), (30, 20)],
                side_windows=[(7, 19), (25, 19), (7, 6), (25, 6)], chimney=(-12, 10),
                smoke=True)
    return "home", "house"


def courtyard_house(pen):
    base(pen)
    pen.shadow(-34, 30, -22, 26)
    # the house at the back of the yard with a side wing; the yard wall and its gate in front
    long_house(pen, 2, 30, 6, 22, 16, "plaster", roof="thatch", rise=12, over=3,
               windows=[(6, 6), (17, 6)], shadow=False)
    gable_house(pen, -24, 2, 0, 28, 24, "plaster", rise=17, windows=[(3, 10), (17, 10)],
                chimney=(-16, 18), shadow=False)
    P.tree(pen, -30, -10, 1.0, fruit=S.BRICK)
    yard_wall(pen, -38, 34, -22, 4, 9, "plaster", gate=(-4, 11))
    hens(pen, [(14, -8), (22, -12)])
    return "home", "house"


def mansion(pen):
    base(pen)
    pen.shadow(-38, 34, -22, 26)
    # two wings either side of a tall gabled hall, a vermilion gate in the front wall, lions
    for x0, x1 in ((-36, -17), (15, 32)):
        b, _ = long_house(pen, x0, x1, 4, 24, 16, "plaster", rise=9, over=2,
                          windows=[(6, 5)], shadow=False)
    gable_house(pen, -17, 15, 0, 28, 32, "plaster", roof="tile", rise=17, storeys=2,
                door_w=0, windows=[(4, 19), (12.5, 19), (21, 19)],
                side_windows=[(6, 19), (18, 19)], shadow=False)
    yard_wall(pen, -40, 36, -20, 6, 11, "plaster", gate=(-9, 16), gate_colour=MAT["lacquer"],
              roof="tile")
    lion(pen, -15, -23)
    lion(pen, 13, -23)
    return "home", "house"


def yard_wall(pen, x0, x1, y0, y1, h, kind, gate=None, gate_colour=K.DOOR, roof="thatch"):
    """A low wall round a yard's front and right, with a roofed gate in the front."""
    c, cl, cd = mat(kind)
    p = pen.p
    t = 2.5
    pen.solid([([p(x1 - t, y0, 0), p(x1 - t, y1, 0), p(x1 - t, y1, h), p(x1 - t, y0, h)], c),
               ([p(x1 - t, y0, h), p(x1, y0, h), p(x1, y1, h), p(x1 - t, y1, h)], cl),
               ([p(x1, y0, 0), p(x1, y1, 0), p(x1, y1, h), p(x1, y0, h)], cd)], outer=0.8)
    front = Box(pen, x0, x1, y0 - t, y0, 0, h)
    pen.solid(front.faces(mat(kind)), outer=0.8)
    if gate:
        ga, gw = gate
        gb = K.walls(pen, ga - 2.5, ga + gw + 2.5, y0 - t - 1.5, y0 + 1, 0, h + 5, kind)
        K.door(pen, gb, 2.5, gw, h + 1, colour=gate_colour, frame=False)
        K.hip(pen, gb, 5, 3, mat(roof), ridge=0.6, curl=1.5 if roof == "tile" else 0)


def lion(pen, x, y):
    sx, sy = pen.p(x, y)
    st, stl, std = mat("stone")
    pen.solid([([(sx - 5, sy), (sx + 5, sy), (sx + 5, sy - 4), (sx - 5, sy - 4)], std),
               ([(sx - 4, sy - 4), (sx + 4, sy - 4), (sx + 4, sy - 9), (sx - 4, sy - 9)], st),
               (("e", sx, sy - 11, 4.5, 4), stl)], outer=0.6)


def hens(pen, spots):
    for x, y in spots:
        sx, sy = pen.p(x, y)
        pen.solid([(("e", sx, sy - 2.5, 3.2, 2.5), S.CREAM), (("e", sx + 2.5, sy - 5, 1.6, 1.6),
                                                              S.CREAM)], outer=0.45, inner=0.2)
        pen.fills([(("e", sx + 2.8, sy - 6.6, 0.9, 0.9), S.BRICK)])


def washing_line(pen, x0, x1, y, z, cloths):
    """A line between two poles with cloths hanging from it."""
    for x in (x0, x1):
        pen.wlines([[(x, y, 0), (x, y, z + 2)]], 0.9)
    pen.wlines([[(x0, y, z), ((x0 + x1) / 2, y, z - 1.5), (x1, y, z)]], 0.3)
    n = len(cloths)
    for i, colour in enumerate(cloths):
        xa = x0 + (x1 - x0) * (i + 0.3) / n
        xb = x0 + (x1 - x0) * (i + 0.85) / n
        pen.flat([(pen.ps((xa, y, z - 1), (xb, y, z - 1), (xb, y, z - 8), (xa, y, z - 8)),
                   colour)], inner=0.4)


def herb_bed(pen, x0, x1, y0, y1):
    p = pen.p
    e, el, ed = mat("earth")
    pen.flat([([p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y1)], el)], inner=0.5)
    spots = []
    for i in range(4):
        for j in range(2):
            spots.append((x0 + (x1 - x0) * (i + 0.5) / 4, y0 + (y1 - y0) * (j + 0.5) / 2))
    for x, y in spots:
        sx, sy = p(x, y)
        pen.flat([(("e", sx, sy - 1.5, 2.8, 2), MAT["leaf"])], inner=0.3)


# -- care ------------------------------------------------------------------------------------

def midwife_hut(pen):
    base(pen)
    herb_bed(pen, 8, 30, -24, -8)
    gable_house(pen, -24, 4, -14, 16, 15, "plaster", rise=17, windows=[(3, 5)],
                side_windows=[(8, 5)], chimney=(-16, 8), smoke=True, door_at=16)
    washing_line(pen, 12, 34, 8, 16, [S.CREAM, "#E6B5B0"])
    return "care", "heart"


def nursery(pen):
    base(pen)
    pen.shadow(-34, 30, -18, 26)
    long_house(pen, -2, 30, 6, 24, 18, "plaster", roof="thatch", rise=12, over=3,
               windows=[(5, 6), (14, 6), (23, 6)], shadow=False)
    gable_house(pen, -32, -2, -6, 24, 26, "plaster", rise=17, storeys=2,
                windows=[(3, 6), (21, 6), (3, 16), (12, 16), (21, 16)],
                side_windows=[(8, 15)], chimney=(-24, 14), shadow=False)
    washing_line(pen, 2, 34, -10, 15, [S.CREAM, "#E6B5B0", S.CREAM, "#B9CDE0"])
    cradle(pen, 8, -22)
    return "care", "heart"


def cradle(pen, x, y):
    sx, sy = pen.p(x, y)
    pl, pll, pld = mat("plank")
    pen.solid([([(sx - 7, sy - 4), (sx + 7, sy - 4), (sx + 5, sy - 9), (sx - 5, sy - 9)], pl),
               ([(sx - 5, sy - 9), (sx - 5, sy - 13), (sx - 1, sy - 13), (sx - 1, sy - 9)], pld)],
              outer=0.6)
    pen.lines([[(sx - 8, sy - 3), (sx - 4, sy - 1), (sx + 4, sy - 1), (sx + 8, sy - 3)]], 0.9)


BUILDINGS = {
    "thatched_hut": thatched_hut,
    "timber_house": timber_house,
    "stone_house": stone_house,
    "courtyard_house": courtyard_house,
    "mansion": mansion,
    "midwife_hut": midwife_hut,
    "nursery": nursery,
}
