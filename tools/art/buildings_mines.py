"""Stone, ore and iron: quarries, mines and furnaces, and their stores.

Stone is cut from a rock face in steps, ore dug from a hill, iron run from a furnace that
grows from a clay stack to a tall stone one; the stores grow from an open yard to a shed to
a great depot.
"""
import buildings_kit as K
import buildings_props as P
from buildings_kit import Box, mat, MAT
from buildings_homes import base, long_house
import style as S


# -- stone -----------------------------------------------------------------------------------

def cliff(pen, x0, x1, y0, y1, steps, material=None, grass=True):
    """A rock face cut in steps: each step a freshly cut face (light) with rough rock above;
    steps are (inset from the front, height) from the front one back."""
    rock, rl, rd = material or mat("rock")
    cut = S.lighter(rock, 0.32)
    p = pen.p
    for i, (inset, h) in reversed(list(enumerate(steps))):
        ya = y0 + inset
        b = Box(pen, x0 + inset * 0.3, x1 - inset * 0.2, ya, y1, 0, h)
        top = []
        n = 7
        for j in range(n + 1):
            x = b.x0 + b.w * j / n
            bump = (1.8, -1.2, 2.4, 0.0, 1.6, -0.8, 2.0, 0.8)[j % 8]
            top.append(p(x, ya, h + bump * (1 if i == len(steps) - 1 else 0.4)))
        front = [p(b.x0, ya, 0), p(b.x1, ya, 0), p(b.x1, ya, h)] + top[::-1][1:-1] + \
            [p(b.x0, ya, h)]
        side = [p(b.x1, ya, 0), p(b.x1, y1, 0), p(b.x1, y1, h * 0.8), p(b.x1, ya, h)]
        topf = [p(b.x0, ya, h), p(b.x1, ya, h), p(b.x1, y1, h * 0.8), p(b.x0, y1, h * 0.8)]
        pen.solid([(side, rd), (topf, rl), (front, cut)])
        # the marks of the cut: courses and staggered joints, as blocks come away
        joints = []
        rows = max(1, int((h - 2) / 10))
        hs = [h * r / (rows + 1) for r in range(rows + 2)]
        for r, (za, zb) in enumerate(zip(hs, hs[1:])):
            if r:
                joints.append([(b.x0 + 1, ya, za), (b.x1 - 1, ya, za)])
            x = b.x0 + (8 if r % 2 else 17)
            while x < b.x1 - 4:
                joints.append([(x, ya, za + 0.6), (x, ya, zb - 0.6)])
                x += 18
        pen.wlines(joints, 0.3, S.darker(cut, 0.2))
        if grass and i == len(steps) - 1:
            g = [p(b.x0, ya + 2, h + 0.5), p(b.x1 - 2, ya + 2, h + 0.5),
                 p(b.x1 - 2, y1, h * 0.8 + 0.5), p(b.x0, y1, h * 0.8 + 0.5)]
            pen.flat([(g, MAT["grass"])], inner=0.35)


def blocks(pen, x, y, n_cols, n_rows, size=7.0, material=None):
    """Cut blocks stacked in a pyramid of rows."""
    m = material or K.tone(S.lighter(MAT["stone"], 0.12))
    for r in range(n_rows):
        for c in range(n_cols - r):
            bx = x + c * (size + 0.6) + r * size / 2
            b = Box(pen, bx, bx + size, y, y + size * 0.8, r * size * 0.8, (r + 1) * size * 0.8)
            pen.solid(b.faces(m), outer=0.5, inner=0.3)


def pick(pen, x, y, z=0.0):
    sx, sy = pen.p(x, y, z)
    pen.lines([[(sx, sy), (sx + 6, sy - 14)]], 1.2)
    pen.lines([[(sx, sy), (sx + 6, sy - 14)]], 0.5, MAT["plank"])
    head = [(sx - 1, sy - 13), (sx + 6, sy - 16), (sx + 13, sy - 13), (sx + 6, sy - 14)]
    pen.solid([(head, "#C9CDD2")], outer=0.5)


def stone_pit(pen):
    base(pen)
    # an outcrop with one face cut square, the pit dug in front of it
    P.rock(pen, -26, 16, 2.8, shape=1)
    P.rock(pen, 22, 18, 2.4, shape=0)
    cliff(pen, -16, 22, 6, 20, [(0, 22)])
    P.rock(pen, -38, 0, 1.5, shape=2)
    pit = K.arc(60, 107, 20, 6, 0, 360, 20)
    pen.solid([(pit, "#5A4636")], outer=0.6)
    pen.fills([(K.arc(60, 108.5, 17, 4.2, 0, 180, 10), "#3E3026")])
    pen.lines([[(52, 110), (56, 97)], [(57, 110), (61, 97)]], 0.6, MAT["plank"])
    pen.lines([[(53, 106), (58, 106)], [(54, 102), (59, 102)]], 0.4, MAT["plank"])
    blocks(pen, 20, -16, 2, 1)
    pick(pen, 32, -26)
    return "stone", "pick"


def quarry(pen):
    base(pen)
    cliff(pen, -42, 34, 0, 26, [(0, 12), (8, 24), (15, 34)])
    blocks(pen, -36, -18, 3, 2)
    blocks(pen, 14, -22, 2, 1)
    pick(pen, 34, -22)
    barrow(pen, 0, -16)
    return "stone", "pick"


def barrow(pen, x, y, load=None):
    sx, sy = pen.p(x, y, 4)
    k = pen.k
    tray = [(sx - 8 * k, sy - 6 * k), (sx + 6 * k, sy - 6 * k), (sx + 4 * k, sy),
            (sx - 6 * k, sy)]
    pen.solid([(tray, MAT["plank"])], outer=0.6)
    if load:
        pen.solid([([(sx - 7 * k, sy - 6 * k), (sx - 2 * k, sy - 10 * k), (sx + 3 * k, sy - 9 * k),
                     (sx + 5 * k, sy - 6 * k)], load)], outer=0.5)
    P.wheel(pen, sx + 7 * k, sy + 1 * k, 3.4 * k, 3.4 * k, spokes=2)
    pen.lines([[(sx - 6 * k, sy - 3 * k), (sx - 13 * k, sy - 1 * k)], [(sx - 4 * k, sy),
                                                                    (sx - 5 * k, sy + 4 * k)]],
              0.8)


def crane(pen, x, y, z, h, boom):
    """A timber crane: a mast, a boom reaching out front-left (front-right when boom is
    negative), a rope with a block."""
    K.post(pen, x, y, z, z + h, 3.4)
    base_ = Box(pen, x - 6, x + 6, y - 4, y + 4, z, z + 4)
    pen.solid(base_.faces(mat("plank")), outer=0.7)
    top = (x, y, z + h)
    end = (x - boom, y - 4, z + h - 4)
    pen.wlines([[(x, y, z + h * 0.45), end], [top, end]], 1.1)
    pen.wlines([[(x, y, z + h * 0.45), end], [top, end]], 0.5, MAT["plank"])
    ex, ey = pen.p(*end)
    pen.lines([[(ex, ey), (ex, ey + 20)]], 0.35)
    blk = Box(pen, end[0] - 4, end[0] + 4, end[1] - 3, end[1] + 3, end[2] - 26, end[2] - 19)
    pen.solid(blk.faces(K.tone(S.lighter(MAT["stone"], 0.12))), outer=0.5)


def great_quarry(pen):
    base(pen)
    cliff(pen, -42, 34, -4, 28, [(0, 14), (7, 28), (13, 42), (19, 56)])
    # the slide down the face and the winch on the top step
    p = pen.p
    slide = [p(16, -4, 14), p(24, -4, 14), p(30, 9, 42), p(24, 9, 42)]
    pen.solid([(slide, MAT["plank"])], outer=0.6)
    pen.wlines([[(20, -4, 14), (27, 9, 42)]], 0.3)
    crane(pen, 4, 12, 42, 20, -20)
    blocks(pen, -40, -22, 3, 2, 8)
    blocks(pen, 22, -24, 2, 1, 8)
    return "stone", "pick"


# -- stone stores ----------------------------------------------------------------------------

def stone_yard(pen):
    base(pen, "paving")
    # no roof at all, the blocks are not afraid of rain: stacks in rows on a levelled yard
    blocks(pen, -36, 8, 4, 3, 8.5)
    blocks(pen, 12, 12, 3, 2, 8.5)
    blocks(pen, -24, -18, 3, 2, 8.5)
    blocks(pen, 18, -14, 2, 2, 8.5)
    return "stone", "blocks"


def stone_store(pen):
    base(pen)
    pen.shadow(-32, 28, -10, 16)
    # a stone shed open to the front, one bay of grey blocks and one of blue
    b = Box(pen, -32, 28, -10, 16, 0, 26)
    back = Box(pen, -32, 28, 13, 16, 0, 26)
    pen.solid(back.faces(K.tone("#6E685F")))
    side = Box(pen, 25, 28, -10, 16, 0, 26)
    pen.solid(side.faces(mat("stone")))
    K.wall_marks(pen, side, "stone")
    blocks(pen, -29, -8, 3, 3, 8)
    blocks(pen, 0, -8, 3, 3, 8, K.tone("#8C9AA3"))
    for x0 in (-32, -3):
        pier = Box(pen, x0, x0 + 3, -10, -7, 0, 26)
        pen.solid(pier.faces(mat("stone")))
    K.gable_x(pen, b, 14, 4, mat("tile"), mat("stone"), texture="tile")
    blocks(pen, 30, -22, 2, 1, 7)
    return "stone", "blocks"


def great_stone_depot(pen):
    base(pen)
    pen.shadow(-40, 30, -6, 20)
    b = K.walls(pen, -40, 30, -4, 20, 0, 28, "stone")
    for a in (8, 42):
        K.door(pen, b, a, 18, 20, colour="#3A2A20", frame=False)
    K.gable_x(pen, b, 16, 4, mat("tile"), mat("stone"), texture="tile")
    crane(pen, 36, -8, 0, 34, 14)
    blocks(pen, -38, -22, 4, 3, 7)
    blocks(pen, 4, -24, 3, 2, 7, K.tone("#8C9AA3"))
    return "stone", "blocks"


# -- ore -------------------------------------------------------------------------------------

ORE = MAT["ore"]


HILL = [(0.0, 0.0), (0.07, 0.3), (0.16, 0.55), (0.27, 0.8), (0.36, 0.93), (0.44, 1.0),
        (0.52, 0.96), (0.6, 0.86), (0.68, 0.8), (0.76, 0.66), (0.86, 0.44), (0.94, 0.2),
        (1.0, 0.0)]


def hill(pen, cx, cy, w, h, colour=None, grass=True):
    """A rocky hill (screen units, its foot centred at cx, cy): lit left, shaded right, a cap
    of grass, a few ledges and boulders."""
    c = colour or "#8F8A80"
    pts = [(cx - w + 2 * w * t, cy - h * f) for t, f in HILL]
    peak = pts[5]
    shade = [peak] + pts[6:] + [(cx + w * 0.2, cy)]
    pen.solid([(pts, S.lighter(c, 0.1)), (shade, S.darker(c, 0.15))])
    if grass:
        top = pts[2:11]
        low = [(x + (2 if i % 2 else -2), y + h * (0.2 if i % 2 else 0.14))
               for i, (x, y) in enumerate(top)]
        pen.flat([(top + low[::-1], MAT["grass"])], inner=0.35)
    ledges = [[(cx - w * 0.6, cy - h * 0.28), (cx - w * 0.35, cy - h * 0.3)],
              [(cx + w * 0.3, cy - h * 0.42), (cx + w * 0.55, cy - h * 0.38)],
              [(cx - w * 0.2, cy - h * 0.55), (cx + w * 0.02, cy - h * 0.58)]]
    pen.lines(ledges, 0.35, S.darker(c, 0.3))


def ore_heap(pen, x, y, s=1.0):
    sx, sy = pen.p(x, y)
    k = pen.k * s
    o, ol, od = K.tone(ORE)
    heap = [(sx - 11 * k, sy), (sx - 6 * k, sy - 6 * k), (sx - 1 * k, sy - 9 * k),
            (sx + 5 * k, sy - 7 * k), (sx + 11 * k, sy)]
    pen.solid([(heap, o), ([(sx - 1 * k, sy - 9 * k), (sx + 5 * k, sy - 7 * k),
                             (sx + 11 * k, sy), (sx + 2 * k, sy)], od)], outer=0.6)
    lumps = [(-5, -3), (1, -5), (6, -2), (-1, -1)]
    pen.fills([(("e", sx + dx * k, sy + dy * k, 1.6 * k, 1.2 * k), ol) for dx, dy in lumps])


def open_pit(pen):
    base(pen)
    # a hillside dug open in rust-red steps, heaps of ore and a barrow
    hill(pen, 62, 101, 56, 50, "#8A7E70")
    cliff(pen, -26, 22, -6, 12, [(0, 9), (5, 17), (10, 25)], K.tone("#A0573A"), grass=False)
    ore_heap(pen, -30, -16, 1.0)
    ore_heap(pen, 8, -20, 0.8)
    barrow(pen, 30, -18, load=ORE)
    pick(pen, -10, -26)
    return "ore", "cart"


def rails(pen, pts, z=0.0):
    for off in (-3.5, 3.5):
        pen.wlines([[(x + off, y, z) for x, y in pts]], 0.55, "#5A5E66")
    ties = [[(x - 5, y, z), (x + 5, y, z)] for x, y in pts[::1]]
    pen.wlines(ties, 0.5, MAT["timber"])


def mine_cart(pen, x, y, load=True, z=0.0):
    b = Box(pen, x - 6, x + 6, y - 5, y + 5, z + 3, z + 11)
    pen.solid(b.faces(mat("iron")), outer=0.7)
    if load:
        a, c = pen.p(x - 5, y - 5, z + 11), pen.p(x + 6, y - 5, z + 11)
        top = pen.p(x, y - 2, z + 16)
        pen.solid([([a, (a[0] + 3, top[1] + 2), top, (c[0] - 2, top[1] + 2), c], ORE)],
                  outer=0.5)
    for dx in (-3.5, 3.5):
        cx, cy = pen.p(x + dx, y - 5, z + 3)
        pen.solid([(("e", cx, cy, 2.6, 2.6), "#3A3A3A")], outer=0.45)


def mine_mouth(pen, x, y, w, h):
    """A timber-framed opening into the hillside, dark inside, a lamp beside it."""
    b = Box(pen, x, x + w, y, y + 2, 0, h)
    pen.flat([(b.front(0, 0, w, h), "#241A13")], inner=0.5)
    for a in (0, w - 3):
        K.post(pen, x + a + 1.5, y - 1, 0, h, 3.2)
    lintel = Box(pen, x - 2, x + w + 2, y - 3, y + 1, h, h + 3.2)
    pen.solid(lintel.faces(mat("timber")), outer=0.6)
    sx, sy = pen.p(x + w + 4, y - 1, h - 2)
    pen.solid([(("e", sx, sy, 2.2, 3), "#F2C66D")], outer=0.45)


def iron_mine(pen):
    base(pen)
    hill(pen, 62, 101, 54, 52, "#8A7E70")
    mine_mouth(pen, -12, -2, 16, 18)
    rails(pen, [(-4, -4), (-4, -12), (-3, -20), (-2, -28)])
    mine_cart(pen, -3, -18)
    ore_heap(pen, 26, -16)
    P.rock(pen, -38, -10, 0.9, shape=1)
    return "ore", "cart"


def headframe(pen, x, y, h):
    """The shaft's winding tower: two legs and a back stay under a wheel."""
    p = pen.p
    lo, hi = h * 0.3, h * 0.62
    legs = [[(x - 9, y, 0), (x - 2, y, h)], [(x + 9, y, 0), (x + 2, y, h)],
            [(x - 7, y, lo), (x + 7, y, lo)], [(x - 5, y, hi), (x + 5, y, hi)],
            [(x - 7, y, lo), (x + 5, y, hi)], [(x + 7, y, lo), (x - 5, y, hi)]]
    stay = [[(x + 22, y + 8, 0), (x + 1, y, h)]]
    pen.wlines(stay, 1.5)
    pen.wlines(stay, 0.7, MAT["plank"])
    pen.wlines(legs, 1.5)
    pen.wlines(legs, 0.7, MAT["plank"])
    cx, cy = p(x, y, h + 2)
    P.wheel(pen, cx, cy, 7 * pen.k, 7 * pen.k, "#6A6E76", spokes=4)
    pen.lines([[(cx + 7 * pen.k, cy), p(x + 16, y, 8)]], 0.35)


def deep_mine(pen):
    base(pen)
    hill(pen, 40, 100, 38, 40, "#8A7E70")
    b, g = long_house(pen, 8, 34, 6, 20, 14, "timber", roof="tile", rise=9, over=2,
                      doors=[(8, 8)], windows=[(19, 5)], chimney=(26, 14), smoke=True,
                      shadow=True)
    shaft = Box(pen, -14, 4, -12, 2, 0, 5)
    pen.solid(shaft.faces(mat("stone")))
    pen.flat([(pen.ps((-11, -10, 5), (1, -10, 5), (1, 0, 5), (-11, 0, 5)), "#241A13")],
             inner=0.4)
    headframe(pen, -5, -5, 54)
    mine_cart(pen, 22, -14)
    ore_heap(pen, -30, -16, 1.05)
    return "ore", "cart"


# -- ore stores ------------------------------------------------------------------------------

def ore_yard(pen):
    base(pen, "earth")
    P.ground(pen, 64, 103, 59, 20, "grass")
    e, el, ed = mat("earth")
    pen.flat([(("e", 64, 102, 48, 15), el)], inner=0.3)
    # heaps of ore like little hills, the rain running red from them
    pen.fills([(K.arc(78, 110, 14, 3.2, 0, 360, 16), "#A5553A")], opacity="0.8")
    ore_heap(pen, -20, 8, 1.5)
    ore_heap(pen, 16, 10, 1.3)
    ore_heap(pen, -4, -12, 1.6)
    shovel(pen, 30, -10)
    return "ore", "nugget"


def shovel(pen, x, y):
    sx, sy = pen.p(x, y)
    pen.lines([[(sx, sy - 4), (sx + 3, sy - 22)]], 1.1)
    pen.lines([[(sx, sy - 4), (sx + 3, sy - 22)]], 0.5, MAT["plank"])
    pen.solid([([(sx - 3, sy - 5), (sx + 3, sy - 5), (sx + 2, sy + 2), (sx - 2, sy + 2)],
                "#A9ADB3")], outer=0.5)


def ore_store(pen):
    base(pen)
    pen.shadow(-30, 26, -10, 16)
    b = Box(pen, -30, 26, -10, 16, 0, 20)
    back = Box(pen, -30, 26, 12, 16, 0, 20)
    pen.solid(back.faces(mat("timber")))
    side = Box(pen, 22, 26, -10, 16, 0, 20)
    ore_heap(pen, -14, 0, 1.4)
    ore_heap(pen, 8, 2, 1.3)
    pen.solid(side.faces(mat("timber")))
    K.wall_marks(pen, side, "timber")
    for x0 in (-30, -3):
        pier = Box(pen, x0, x0 + 3, -10, -7, 0, 20)
        pen.solid(pier.faces(mat("timber")))
    K.gable_x(pen, b, 13, 4, mat("tile"), mat("timber"), texture="tile")
    ore_heap(pen, 34, -20, 0.8)
    return "ore", "nugget"


def great_ore_depot(pen):
    base(pen)
    pen.shadow(-38, 30, -6, 20)
    b = K.walls(pen, -38, 30, -4, 20, 0, 28, "stone")
    K.door(pen, b, 8, 20, 20, colour="#241A13", frame=False)
    K.window(pen, b, 46, 12, 8, 7)
    K.gable_x(pen, b, 16, 4, mat("tile"), mat("stone"), texture="tile")
    rails(pen, [(-20, -4), (-20, -10), (-19, -16), (-18, -22), (-16, -28)])
    mine_cart(pen, -19, -14)
    mine_cart(pen, 22, -20)
    ore_heap(pen, 38, -10, 0.7)
    return "ore", "nugget"


# -- iron ------------------------------------------------------------------------------------

def frustum(pen, x, y, z0, r0, r1, h, material, top=True):
    """A round body narrowing upwards (a furnace stack)."""
    base_, light, dark = material
    cx, cy = pen.p(x, y, z0)
    k = pen.k
    rx0, ry0, rx1, ry1, hh = r0 * k, r0 * k * K.ER, r1 * k, r1 * k * K.ER, h * k
    body = [(cx - rx1, cy - hh), (cx + rx1, cy - hh)] + K.arc(cx, cy, rx0, ry0, 0, 180, 12)
    shade = [(cx + rx1 * 0.35, cy - hh), (cx + rx1, cy - hh)] + K.arc(cx, cy, rx0, ry0, 0, 69, 6)
    faces = [(body, base_), (shade, dark)]
    if top:
        faces.append((("e", cx, cy - hh, rx1, ry1), light))
    pen.solid(faces)
    return cx, cy - hh, rx1, ry1


def fire_mouth(pen, sx, sy, w, h):
    pen.flat([([(sx - w / 2, sy), (sx + w / 2, sy), (sx + w / 2, sy - h * 0.6),
                (sx, sy - h), (sx - w / 2, sy - h * 0.6)], "#3A1E12")], inner=0.5)
    P.flame(pen, sx, sy, w / 11)


def ingots(pen, x, y, cols, rows):
    c, cl, cd = mat("iron")
    for r in range(rows):
        for i in range(cols - r):
            bx = x + i * 7 + r * 3.5
            b = Box(pen, bx, bx + 6.2, y, y + 4, r * 3, r * 3 + 3)
            pen.solid(b.faces((S.lighter(c, 0.1), S.lighter(c, 0.35), cd)), outer=0.5,
                      inner=0.25)


def bellows(pen, x, y):
    sx, sy = pen.p(x, y, 0)
    k = pen.k
    pen.solid([([(sx - 10 * k, sy - 2 * k), (sx + 4 * k, sy - 6 * k), (sx + 4 * k, sy - 1 * k),
                 (sx - 10 * k, sy + 1 * k)], MAT["plank"]),
               ([(sx - 9 * k, sy - 2 * k), (sx + 3 * k, sy - 10 * k), (sx + 4 * k, sy - 6 * k)],
                "#7A4E32")], outer=0.6)


def bloomery(pen):
    base(pen, "earth")
    P.ground(pen, 64, 103, 59, 20, "grass")
    pen.shadow(-14, 14, -12, 12)
    # a squat clay stack with its fire mouth, the bellows, charcoal and the first ingot
    cx, ty, rx, ry = frustum(pen, 0, 0, 0, 15, 9, 30, mat("clay"))
    pen.fills([(("e", cx, ty, rx * 0.7, ry * 0.7), "#3A1E12")])
    P.flame(pen, cx, ty + 1, 0.7)
    sx, sy = pen.p(-2, -15, 0)
    fire_mouth(pen, sx, sy, 10, 11)
    P.puff(pen, 2, 0, 40, 0.9)
    bellows(pen, -24, -10)
    ore_heap(pen, 28, -12, 0.8)
    ingots(pen, 18, -26, 1, 1)
    sparks = [pen.p(6 + dx, -14, 12 + dz) for dx, dz in ((2, 2), (5, 6), (-1, 8))]
    pen.fills([(("e", sx_, sy_, 1.1, 1.1), "#F7D257") for sx_, sy_ in sparks])
    return "iron", "flame"


def smelting_furnace(pen):
    base(pen)
    pen.shadow(-30, 26, -12, 16)
    # a brick furnace stack with a chimney, a tiled shed over the casting floor
    shed = Box(pen, -34, -6, -10, 14, 0, 18)
    for x in (-33, -7):
        K.post(pen, x, 13, 0, 18, 2.6)
    ingots(pen, -30, 0, 3, 2)
    for x in (-33, -7):
        K.post(pen, x, -9, 0, 18, 2.6)
    K.lean_to(pen, shed, 6, 2, mat("tile"), mat("timber"))
    b = K.walls(pen, -6, 24, -8, 14, 0, 26, "brick", top=True)
    sx, sy = pen.p(9, -8, 0)
    fire_mouth(pen, sx, sy, 12, 13)
    cx, ty, rx, ry = frustum(pen, 9, 3, 26, 10, 6, 26, mat("brick"))
    pen.fills([(("e", cx, ty, rx * 0.7, ry * 0.7), "#3A1E12")])
    P.puff(pen, 10, 3, 58, 1.2)
    ore_heap(pen, 34, -16, 0.8)
    return "iron", "flame"


def blast_furnace(pen):
    base(pen)
    pen.shadow(-20, 20, -14, 14, 1.1)
    # the tall stone stack, the charging bridge to its mouth, molten iron running out
    cx, ty, rx, ry = frustum(pen, 4, 2, 0, 19, 11, 62, mat("stone"))
    pen.lines([K.arc(cx, ty + (62 - z) * pen.k * 1.0 - 0, rx + (19 - 11) * (1 - z / 62) * pen.k,
                     ry + (19 - 11) * (1 - z / 62) * pen.k * K.ER, 0, 180, 12)
               for z in (20, 42)], 0.5, S.darker(MAT["stone"], 0.3))
    pen.fills([(("e", cx, ty, rx * 0.72, ry * 0.72), "#3A1E12")])
    P.flame(pen, cx, ty + 2, 1.0)
    P.puff(pen, 8, 2, 66, 0.9)
    p = pen.p
    bridge = [p(-44, -6, 0), p(-38, -6, 0), p(-4, -2, 60), p(-10, -2, 60)]
    pen.solid([(bridge, MAT["plank"])], outer=0.7)
    pen.wlines([[(-41, -6, 0), (-7, -2, 60)]], 0.3)
    for x, z in ((-30, 0), (-18, 0)):
        zt = (x + 41) / 34 * 60
        pen.wlines([[(x, -6, 0), (x, -6, zt)]], 1.2)
        pen.wlines([[(x, -6, 0), (x, -6, zt)]], 0.5, MAT["plank"])
    sx, sy = pen.p(4, -17, 0)
    fire_mouth(pen, sx, sy, 12, 14)
    channel = [p(2, -17, 0.2), p(8, -17, 0.2), p(20, -30, 0.2), p(14, -30, 0.2)]
    pen.flat([(channel, "#F08A2A")], inner=0.5)
    ingots(pen, 24, -26, 2, 1)
    return "iron", "flame"


def iron_store(pen):
    base(pen)
    b, g = long_house(pen, -30, 24, -4, 18, 22, "stone", roof="slate", rise=13,
                      doors=[(22, 10)], windows=[(7, 10), (40, 10)], side_windows=[(8, 10)])
    pen.flat([(b.front(22, 0, 10, 13), MAT["iron"])], inner=0.5)
    pen.wlines([[(-8, -4, z), (2, -4, z)] for z in (4, 9)], 0.45, S.darker(MAT["iron"], 0.4))
    ingots(pen, -38, -22, 4, 3)
    ingots(pen, 14, -24, 3, 2)
    return "iron", "ingot"


def leather_store(pen):
    base(pen)
    b, g = long_house(pen, -26, 26, 0, 20, 20, "timber", roof="tile", rise=13,
                      doors=[(22, 9)], windows=[(7, 8), (40, 8)], side_windows=[(8, 8)])
    # hides stretched on frames to dry in the shade
    for x0 in (-40, -14, 12):
        hide_rack(pen, x0, -16)
    return "goods", "hide"


def hide_rack(pen, x, y):
    p = pen.p
    for dx in (0, 20):
        pen.wlines([[(x + dx, y, 0), (x + dx, y, 22)]], 1.2)
        pen.wlines([[(x + dx, y, 0), (x + dx, y, 22)]], 0.5, MAT["plank"])
    pen.wlines([[(x - 1, y, 21), (x + 21, y, 21)]], 1.2)
    pen.wlines([[(x - 1, y, 21), (x + 21, y, 21)]], 0.5, MAT["plank"])
    c = "#A8744A"
    pts = [(3, 19), (10, 17), (17, 19), (18, 13), (16, 6), (17, 2), (10, 4), (3, 2), (4, 6),
           (2, 13)]
    hide = [p(x + a, y, b_) for a, b_ in pts]
    pen.solid([(hide, c)], outer=0.6)
    pen.fills([([p(x + 6, y, 15), p(x + 14, y, 15), p(x + 13, y, 7), p(x + 7, y, 7)],
                S.lighter(c, 0.18))])


BUILDINGS = {
    "stone_pit": stone_pit,
    "quarry": quarry,
    "great_quarry": great_quarry,
    "stone_yard": stone_yard,
    "stone_store": stone_store,
    "great_stone_depot": great_stone_depot,
    "open_pit": open_pit,
    "iron_mine": iron_mine,
    "deep_mine": deep_mine,
    "ore_yard": ore_yard,
    "ore_store": ore_store,
    "great_ore_depot": great_ore_depot,
    "bloomery": bloomery,
    "smelting_furnace": smelting_furnace,
    "blast_furnace": blast_furnace,
    "iron_store": iron_store,
    "leather_store": leather_store,
}
