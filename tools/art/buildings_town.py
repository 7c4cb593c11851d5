"""The town picture of the city screen in five sizes (with and without towers) and the
production sites with their two build stages.

A town is laid out by a seeded generator: lots on its patch of ground, filled from the back
so the front houses overlap the ones behind, a landmark at the back middle from the third
size on, fields round the small ones, a palisade and then a stone wall round the big ones.
The pictures with towers add watchtowers to the small ones and round towers to the walls.
The same buildings as the entry icons draw it, at four fifths of their size.
"""
import math
import random

import buildings_kit as K
import buildings_props as P
from buildings_kit import Box, mat, MAT
import buildings_civic as civic
import buildings_homes as homes
import buildings_mines as mines
import buildings_works as works
import style as S

TOWN_W, TOWN_H = 480, 240
TOWN_K = 0.95
TOWN_LINE = 2.2
CX, CY = 240.0, 152.0

# hamlet, village, town, big town, walled city: ground radii, lots, the share of each kind
LEVELS = [
    dict(rx=118, ry=38, lots=7, kinds={"hut": 4, "timber": 1, "hay": 1}),
    dict(rx=168, ry=50, lots=11, kinds={"hut": 3, "timber": 5, "granary": 1}),
    dict(rx=196, ry=58, lots=20, kinds={"hut": 1, "timber": 5, "stone": 4, "hall": 1,
                                        "granary": 1}),
    dict(rx=214, ry=66, lots=30, kinds={"timber": 3, "stone": 6, "hall": 3, "yard": 2}),
    dict(rx=228, ry=72, lots=40, kinds={"stone": 6, "hall": 4, "yard": 3, "plaster": 3}),
]


def world(sx, sy, pen):
    """The ground point that shows at screen (sx, sy)."""
    y = (pen.oy - sy) / (pen.k * K.KY)
    x = (sx - pen.ox) / pen.k - K.KX * y
    return x, y


def town_pen():
    pen = K.Pen(CX, CY, TOWN_K, TOWN_LINE)
    pen.marks = False
    return pen


def lots(level, rng, keep_out=()):
    """Screen spots for buildings inside the level's ellipse, apart from each other and
    from the keep-out ellipses (cx, cy, rx, ry)."""
    lv = LEVELS[level]
    rx, ry = lv["rx"] * 0.78, lv["ry"] * 0.62
    spots, tries = [], 0
    while len(spots) < lv["lots"] and tries < 4000:
        tries += 1
        a, r = rng.uniform(0, 2 * math.pi), math.sqrt(rng.uniform(0, 1))
        sx, sy = CX + rx * r * math.cos(a), CY - 6 + ry * r * math.sin(a)
        if any(((sx - x) / 36) ** 2 + ((sy - y) / 12) ** 2 < 1 for x, y in spots):
            continue
        if any(((sx - x) / w) ** 2 + ((sy - y) / h) ** 2 < 1 for x, y, w, h in keep_out):
            continue
        spots.append((round(sx, 1), round(sy, 1)))
    return spots


def draw_kind(pen, kind, rng):
    """One town building at the origin of `pen` (already moved to its lot)."""
    if kind == "hut":
        homes.gable_house(pen, -12, 12, -11, 11, 10, "timber", rise=17, over=3)
    elif kind == "timber":
        homes.gable_house(pen, -14, 14, -15, 15, 16, "timber", rise=16,
                          windows=[(3, 6), (19, 6)], side_windows=[(10, 6)],
                          chimney=(-7, 6) if rng.random() < 0.6 else None)
    elif kind == "stone":
        homes.gable_house(pen, -15, 15, -15, 15, 26, "stone", rise=16, storeys=2,
                          windows=[(4, 16), (19, 16), (4, 4), (19, 4)],
                          side_windows=[(10, 15)], chimney=(-8, 6),
                          smoke=rng.random() < 0.3)
    elif kind == "plaster":
        homes.gable_house(pen, -15, 15, -15, 15, 30, "plaster", roof="tile", rise=16,
                          storeys=2, windows=[(4, 18), (19, 18), (4, 5), (19, 5)],
                          side_windows=[(10, 18)])
    elif kind == "hall":
        roof = rng.choice(["tile", "tile", "thatch"])
        homes.long_house(pen, -24, 24, -12, 12, 18, rng.choice(["plaster", "timber"]),
                         roof=roof, rise=13, doors=[(20, 8)], windows=[(6, 7), (35, 7)],
                         side_windows=[(8, 7)])
    elif kind == "yard":
        homes.long_house(pen, 0, 22, 4, 18, 14, "plaster", roof="tile", rise=9, over=2,
                         windows=[(6, 5)])
        homes.gable_house(pen, -18, 2, -2, 20, 22, "plaster", roof="tile", rise=14,
                          windows=[(3, 9), (11, 9)], shadow=True)
        homes.yard_wall(pen, -24, 26, -16, 4, 8, "plaster", gate=(-2, 8), roof="tile")
    elif kind == "hay":
        works.haystack(pen, 0, 0, 1.2)
    elif kind == "granary":
        works.crib(pen, 0, 0, 12, 18, stone_base=4, ladder=False)
    elif kind == "well":
        civic.well(pen)


def field(pen, x0, x1, y0, y1):
    works.field_patch(pen, x0, x1, y0, y1, MAT["field"])
    rows = []
    y = y1 - 5
    while y > y0 + 2:
        rows.append((y, x0 + 3, x1 - 3))
        y -= 9
    works.crop_rows(pen, rows, MAT["wheat"], 8, 6)


def town(level, towers):
    rng = random.Random(1000 + level)
    pen = town_pen()
    lv = LEVELS[level]
    rx, ry = lv["rx"], lv["ry"]
    pen.add(S.ground_shadow(K.num(CX + 8), K.num(CY + 12), K.num(rx + 4), K.num(ry + 4), 0.2))
    P.ground(pen, CX, CY, rx, ry, lip=7)
    keep = []
    landmark = None
    if level >= 2:
        landmark = (CX, CY - ry * 0.42)
        keep.append((landmark[0], landmark[1], 60 + 10 * level, 16))
        # the main street from the front to the landmark
        e, el, ed = mat("earth")
        street = [(CX - 14, CY + ry - 2), (CX + 14, CY + ry - 2), (CX + 9, landmark[1] + 4),
                  (CX - 9, landmark[1] + 4)]
        pen.flat([(street, el)], inner=0.3)
        keep.append((CX, CY + ry * 0.35, 26, ry * 0.7))
    if level <= 1:
        fl = [(CX - rx * 0.6, CY + ry * 0.22, 50, 15), (CX + rx * 0.62, CY + ry * 0.1, 46, 14)]
        keep += fl
    draw_walls(pen, level, rx, ry, towers, "back")
    spots = lots(level, rng, keep)
    kinds = []
    for k, n in sorted(lv["kinds"].items()):
        kinds += [k] * n
    items = []
    for sx, sy in spots:
        x, y = world(sx, sy, pen)
        items.append((y, x, rng.choice(kinds)))
    if level <= 1:
        for fx, fy, w, h in fl:
            x, y = world(fx, fy, pen)
            items.append((y + 1000, x, ("field", w, h)))
    if landmark:
        x, y = world(*landmark, pen)
        items.append((y, x, ("landmark",)))
    if level >= 1:
        wx, wy = world(CX - 30, CY + ry * 0.15, pen)
        items.append((wy, wx, "well"))
    # trees round the edge
    for j in range(4 + level):
        a = math.pi * (1.05 + 0.9 * j / (3 + level))
        sx, sy = CX + rx * 0.9 * math.cos(a), CY + ry * 0.55 * math.sin(a) - 4
        x, y = world(sx, sy, pen)
        items.append((y, x, ("tree",)))
    if towers and level <= 1:
        for sx, sy in tower_spots(level, rx, ry):
            x, y = world(sx, sy, pen)
            items.append((y, x, ("tower",)))
    # fields first, then from the back to the front
    items.sort(key=lambda it: (-it[0], it[1]))
    for y, x, kind in items:
        if isinstance(kind, tuple) and kind[0] == "field":
            w, h = kind[1], kind[2]
            field(pen.moved(x, y - 1000), -w * 0.55, w * 0.55, -h * 1.4, h * 1.4)
    for y, x, kind in items:
        if isinstance(kind, tuple) and kind[0] == "field":
            continue
        sub = pen.moved(x, y)
        if kind == ("tree",):
            P.tree(sub, 0, 0, rng.uniform(0.85, 1.05), "pine" if rng.random() < 0.4 else "round")
        elif kind == ("landmark",):
            sub.k = TOWN_K * 1.2
            draw_landmark(sub, level)
        elif kind == ("tower",):
            draw_tower(sub, level)
        else:
            draw_kind(sub, kind, rng)
    draw_walls(pen, level, rx, ry, towers, "front")
    return pen.svg(TOWN_W, TOWN_H)


def draw_landmark(pen, level):
    if level == 2:
        civic.earth_shrine(pen)
    elif level == 3:
        civic.bell_tower(pen)
    else:
        civic.throne_hall(pen)


def draw_tower(pen, level):
    if level <= 2:
        civic.watchtower(pen)
    else:
        civic.round_tower(pen, 0, 0, 11, 38 + 6 * (level - 3))


def tower_spots(level, rx, ry):
    if level == 0:
        return [(CX + rx * 0.72, CY - ry * 0.1)]
    if level == 1:
        return [(CX - rx * 0.8, CY - ry * 0.05), (CX + rx * 0.8, CY - ry * 0.15)]
    return []


def ring(rx, ry, n=20):
    """Screen points round the town (clockwise from the right end), with the angle of each."""
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        out.append((a, CX + rx * math.cos(a), CY - 4 + ry * math.sin(a)))
    return out


def wall_segment(pen, a, b, h, t, kind):
    """A straight stretch of wall between ground points a and b (world), `t` thick towards
    the town's inside; the face turned to the viewer and the top are drawn."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    ln = math.hypot(dx, dy) or 1.0
    nx, ny = dy / ln, -dx / ln          # outward for a ring walked clockwise on screen
    inner_a = (ax - nx * t, ay - ny * t)
    inner_b = (bx - nx * t, by - ny * t)
    facing = nx * K.KX - ny            # > 0: the outer face shows
    c, cl, cd = mat(kind)
    if facing > 0:
        fa, fb = a, b
    else:
        fa, fb = inner_a, inner_b
    tone_ = c if abs(nx) < 0.55 or nx < 0 else cd
    p = pen.p
    face = [p(fa[0], fa[1], 0), p(fb[0], fb[1], 0), p(fb[0], fb[1], h), p(fa[0], fa[1], h)]
    top = [p(ax, ay, h), p(bx, by, h), p(inner_b[0], inner_b[1], h), p(inner_a[0], inner_a[1], h)]
    pen.solid([(face, tone_), (top, cl)], outer=0.8)
    if kind == "stone":
        n = max(1, int(ln / 7))
        merlons = []
        for i in range(n):
            s0, s1 = (i + 0.2) / n, (i + 0.65) / n
            xa, ya = fa[0] + (fb[0] - fa[0]) * s0, fa[1] + (fb[1] - fa[1]) * s0
            xb, yb = fa[0] + (fb[0] - fa[0]) * s1, fa[1] + (fb[1] - fa[1]) * s1
            merlons.append(([p(xa, ya, h), p(xb, yb, h), p(xb, yb, h + 4), p(xa, ya, h + 4)],
                            tone_))
        pen.solid(merlons, outer=0.55, inner=0.3)
        pen.wlines([[(fa[0], fa[1], z), (fb[0], fb[1], z)] for z in (h * 0.33, h * 0.66)], 0.3,
                   S.darker(c, 0.25))


def draw_walls(pen, level, rx, ry, towers, part):
    """The palisade (third size) or the stone wall (fourth and fifth) round the town: its
    back half (part "back", drawn before the houses) or its front half with the gate."""
    if level < 2:
        return
    pts = ring(rx * 0.9, ry * 0.78)
    n = len(pts)
    gate_i = n // 4                     # the point at the front middle
    h = 12 if level == 2 else (20 if level == 3 else 26)
    segs = []
    for i in range(n):
        a0, sx0, sy0 = pts[i]
        a1, sx1, sy1 = pts[(i + 1) % n]
        front = math.sin((a0 + a1) / 2 + (math.pi if i == n - 1 else 0)) > -0.05
        if (part == "front") != front:
            continue
        if i in (gate_i - 1, gate_i):
            continue                    # the gate stands in this gap
        segs.append((world(sx0, sy0, pen), world(sx1, sy1, pen)))
    if part == "back":
        segs.reverse()
    for a, b in segs:
        if level == 2:
            P.palisade(pen, [a, b], h=h, step=5)
        else:
            wall_segment(pen, a, b, h, 5, "stone")
    tower_at = [i for i in range(0, n, 4) if i != gate_i]
    if towers:
        for i in tower_at:
            a, sx, sy = pts[i]
            if (part == "front") == (math.sin(a) > -0.05):
                x, y = world(sx, sy, pen)
                if level == 2:
                    civic.watchtower(pen.moved(x, y))
                else:
                    civic.round_tower(pen.moved(x, y), 0, 0, 9, h + 16)
    if part == "front":
        _, sx, sy = pts[gate_i]
        x, y = world(sx, sy, pen)
        gate(pen.moved(x, y), level, h, towers)


def gate(pen, level, h, towers):
    if level == 2:
        for x in (-16, 16):
            K.post(pen, x, 0, 0, h + 8, 3)
        beam = Box(pen, -18, 18, -2, 2, h + 6, h + 9)
        pen.solid(beam.faces(mat("timber")), outer=0.7)
        return
    g = Box(pen, -20, 20, -8, 6, 0, h + 14)
    faces, inside = K.arch_front(pen, g, 10, 20, h - 2, mat("stone"))
    pen.solid(faces)
    K.wall_marks(pen, g, "stone")
    pen.flat([(inside, "#3A2A20")], inner=0.4)
    K.hip(pen, g, 10, 3, mat("slate"), ridge=0.4, texture="slate")
    if towers:
        for x in (-28, 28):
            civic.round_tower(pen.moved(x, 0), 0, 0, 9, h + 22)


def pictures():
    out = []
    for level in range(5):
        for towers in (False, True):
            name = f"town_{level}" + ("_towers" if towers else "")
            out.append((name, town(level, towers)))
    return out + sites()


# -------------------------------------------------------------------------------------------
# Production sites

SITE_W, SITE_H = 120, 90


def site_pen():
    pen = K.Pen(60, 64, 1.1, 2.6)
    pen.shadow_max, pen.shadow_left, pen.shadow_right = 50.0, 6.0, 114.0
    pen.add(S.ground_shadow("63", "72", "57", "15", 0.18))
    P.ground(pen, 60, 66, 56, 18, lip=4)
    return pen


def stakes(pen, pts, h=7.0):
    """Surveyor's stakes with a string between them."""
    pen.wlines([[(x, y, h - 2) for x, y in pts]], 0.3, S.CREAM)
    for x, y in pts:
        pen.wlines([[(x, y, 0), (x, y, h)]], 1.0)
        pen.wlines([[(x, y, 0), (x, y, h)]], 0.45, MAT["plank"])


def scaffold(pen, x0, x1, y, z1, levels=2):
    """Poles, boards and braces in front of a wall being raised."""
    poles = [x0, (x0 + x1) / 2, x1]
    lines = [[(x, y, 0), (x, y, z1)] for x in poles]
    lines += [[(x0, y, z1 * (i + 1) / (levels + 1)), (x1, y, z1 * (i + 1) / (levels + 1))]
              for i in range(levels)]
    lines += [[(x0, y, 0), ((x0 + x1) / 2, y, z1 * 0.7)]]
    pen.wlines(lines, 1.05)
    pen.wlines(lines, 0.45, MAT["plank"])


def plank_pile(pen, x, y):
    works.planks(pen, x, y)


def brick_pile(pen, x, y):
    for i in range(2):
        b = Box(pen, x + i * 2, x + 12 - i * 2, y, y + 6, i * 3, i * 3 + 3)
        pen.solid(b.faces(mat("brick")), outer=0.6)


def site_farm(done):
    pen = site_pen()
    if done:
        works.field_patch(pen, -42, 14, -16, 14, MAT["field"])
        works.crop_rows(pen, [(y, -40, 12) for y in (10, 2, -6, -13)], MAT["wheat"], 9, 5)
        homes.gable_house(pen.moved(28, 6), -9, 9, -9, 9, 9, "timber", rise=12, over=2,
                          door_w=6)
    else:
        works.field_patch(pen, -42, 14, -16, 14, MAT["earth"])
        pen.wlines([[(-40, y, 0), (12, y, 0)] for y in (10, 2, -6, -13)], 0.4,
                   S.darker(MAT["earth"], 0.3))
        stakes(pen, [(-42, -16), (14, -16), (14, 14)])
        # the hut's frame going up
        frame = [[(19, -3, 9), (28, -3, 21), (37, -3, 9)], [(28, -3, 21), (28, 15, 21)],
                 [(19, -3, 9), (37, -3, 9)]]
        for x, y in ((19, 15), (37, 15)):
            K.post(pen, x, y, 0, 9, 2)
        pen.wlines(frame, 1.0)
        pen.wlines(frame, 0.45, MAT["plank"])
        for x, y in ((19, -3), (37, -3)):
            K.post(pen, x, y, 0, 9, 2)
        plank_pile(pen, 20, -22)
    return pen.svg(SITE_W, SITE_H)


def site_wood(done):
    pen = site_pen()
    for x, y, s in ((-30, 14, 0.8), (-8, 20, 0.95), (18, 16, 0.85)):
        P.tree(pen, x, y, s, "pine")
    if done:
        P.log_pile(pen, 8, -8, 0, 12, 3, 4, 2)
        works.stump(pen, -22, -10, axe=True)
        works.stump(pen, 38, -2)
    else:
        stakes(pen, [(-36, -12), (-4, -16), (30, -14), (44, -2)])
        works.stump(pen, -16, -8)
        works.sawhorse(pen, 20, -12)
    return pen.svg(SITE_W, SITE_H)


def site_stone(done):
    pen = site_pen()
    if done:
        mines.cliff(pen, -38, 32, 0, 20, [(0, 12), (6, 22), (11, 32)])
        mines.blocks(pen, -34, -16, 2, 1, 7)
        mines.barrow(pen.moved(0, 0), 20, -16)
    else:
        P.rock(pen, -18, 12, 2.4, shape=1)
        P.rock(pen, 16, 14, 2.0, shape=0)
        P.rock(pen, -38, 2, 1.4, shape=2)
        scaffold(pen, -12, 16, -2, 24)
        stakes(pen, [(-34, -16), (2, -20), (38, -14)])
    return pen.svg(SITE_W, SITE_H)


def site_ore(done):
    pen = site_pen()
    mines.hill(pen, 60, 66, 50, 48, "#8A7E70")
    if done:
        mines.mine_mouth(pen, -8, -2, 14, 16)
        mines.rails(pen, [(-1, -4), (-1, -12), (0, -20)])
        mines.mine_cart(pen, 0, -16)
        mines.ore_heap(pen, 28, -12, 0.9)
    else:
        pen.flat([(Box(pen, -8, 6, -2, 0, 0, 12).front(0, 0, 14, 12), "#4A3A2C")], inner=0.5)
        scaffold(pen, -12, 10, -5, 18, 1)
        mines.ore_heap(pen, 26, -12, 0.7)
        mines.shovel(pen, -26, -14)
    return pen.svg(SITE_W, SITE_H)


def site_iron(done):
    pen = site_pen()
    pen.shadow(-14, 14, -10, 12)
    if done:
        K.walls(pen, -14, 14, -10, 12, 0, 18, "brick", top=True)
        sx, sy = pen.p(0, -10, 0)
        mines.fire_mouth(pen, sx, sy, 10, 11)
        cx, ty, rx, ry = mines.frustum(pen, 0, 1, 18, 9, 5, 16, mat("brick"))
        pen.fills([(("e", cx, ty, rx * 0.7, ry * 0.7), "#3A1E12")])
        P.puff(pen, 1, 1, 40, 0.8, n=2)
        mines.ingots(pen, 22, -20, 2, 1)
    else:
        K.walls(pen, -14, 14, -10, 12, 0, 10, "brick", top=True)
        scaffold(pen, -18, 18, -13, 22)
        brick_pile(pen, 24, -20)
        mines.ore_heap(pen, -30, -14, 0.7)
    return pen.svg(SITE_W, SITE_H)


def sites():
    out = []
    for name, draw in (("farm", site_farm), ("wood", site_wood), ("stone", site_stone),
                       ("ore", site_ore), ("iron", site_iron)):
        out.append((f"site_{name}_building", draw(False)))
        out.append((f"site_{name}", draw(True)))
    return out
