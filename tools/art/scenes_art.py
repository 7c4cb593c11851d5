"""The big pictures: the city's three seasonal landscapes, the battle field and its frame, the
title and credits backgrounds, and the ten expedition targets.

The three landscapes are one drawing with three colourings: the city cross-fades one into the
next as a season advances, so every shape sits in the same place in all three and only
colours and a few seasonal touches (flowers, haystacks, snow) differ. The city draws its town
and production sites in the middle, so the middle stays open meadow.
"""
import math
import random

import scenes_kit as k
import scenes_targets
from style import RED_TILE, SLATE, STONE, THATCH, TIMBER, darker, lighter, mix, path, svg

W, H = 1280, 720
FAR, MID, NEAR = 1.5, 2, 2.5   # outline widths by distance, at the picture's own scale


def sky(name, stops, y0=0, y1=H):
    """A vertical gradient (the one kind a picture may have) and the rect it fills."""
    body = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    defs = (f'<defs><linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="0" y1="{y0}" '
            f'x2="0" y2="{y1}">{body}</linearGradient></defs>')
    return [defs, k.rect(0, 0, W, y1, f"url(#{name})")]


# ---- the city's landscapes ------------------------------------------------------------------

SEASONS = {
    "summer": dict(
        sky=("#5FA6DA", "#BFE0F0", "#E4F2F4"), sun="#FFE08A", cloud="#FFFFFF", cloud_shade="#D5E6F0",
        mountain="#8CA2B8", snow="#F4F7F9", hill="#7DA356", plain="#9DC46B", patch="#93BA62",
        fore="#6E9A4B", river="#5B9DC8", ripple="#B4DCF0", road="#D8C995",
        fields=("#C8C663", "#86B055", "#D9C46A", "#7EA74E", "#B5C25E", "#95BB5A"),
        crowns=("#5C8C3B", "#66953F", "#578637"), crown_lit="#7FAE52", pine="#3F6D3F",
        pine_lit="#558A50", trunk=TIMBER),
    "autumn": dict(
        sky=("#7CA4C7", "#E6CFA2", "#F4DDAE"), sun="#F5AE58", cloud="#FFF4E4", cloud_shade="#EACDB2",
        mountain="#9A8E99", snow="#F6F2EE", hill="#B48944", plain="#C8A65A", patch="#BD9B51",
        fore="#9B6D34", river="#5D8EA7", ripple="#B2CCD6", road="#E0C690",
        fields=("#D9B14B", "#A5703D", "#E2C261", "#8E6A3A", "#C99A45", "#B4843F"),
        crowns=("#C9572E", "#DB8B35", "#B8452C"), crown_lit="#E8AE4C", pine="#4A6A3E",
        pine_lit="#5F8049", trunk=TIMBER),
    "winter": dict(
        sky=("#8EA8BF", "#D5E0E8", "#EDF2F5"), sun="#F4F2EA", cloud="#F8FAFB", cloud_shade="#D3DDE5",
        mountain="#B3C1CF", snow="#FAFCFD", hill="#D9E2E9", plain="#E8EEF2", patch="#DEE5EA",
        fore="#D2DCE4", river="#93ADC0", ripple="#DCE8F0", road="#D3D5D6",
        fields=("#EDF1F4", "#E3E9ED", "#F2F5F7", "#DDE4E9", "#E9EEF1", "#E0E7EC"),
        crowns=("#9A8D92", "#A39599", "#92858B"), crown_lit="#F3F6F8", twigs="#5E4A44", pine="#3D5D4D",
        pine_lit="#4E715E", trunk=darker(TIMBER, 0.1), flakes="#FFFFFF"),
}

# Peaks of the far range, left to right (x, y): straight-sided, higher at the sides.
RANGE = [(-20, 246), (52, 206), (118, 230), (196, 170), (268, 218), (334, 196), (410, 236),
         (500, 210), (580, 188), (668, 226), (742, 204), (834, 166), (912, 214), (994, 190),
         (1074, 228), (1160, 176), (1236, 214), (1300, 196)]
# Fields at the sides of the plain, as quads drawn in perspective (far edge first).
FIELDS = [
    [(992, 318), (1092, 312), (1112, 344), (1002, 351)],
    [(1102, 311), (1222, 304), (1252, 336), (1120, 343)],
    [(1006, 360), (1114, 353), (1142, 399), (1020, 409)],
    [(1124, 352), (1262, 345), (1292, 390), (1152, 397)],
    [(1026, 420), (1152, 408), (1188, 468), (1040, 484)],
    [(1162, 406), (1292, 399), (1292, 460), (1198, 466)],
    [(-12, 322), (136, 316), (156, 348), (-12, 355)],
    [(-12, 365), (160, 357), (186, 405), (-12, 414)],
]
# The road's middle line from the far hills to the bottom edge.
ROAD = [(902, 300), (830, 318), (740, 360), (676, 420), (640, 480), (622, 540), (636, 610),
        (662, 680), (668, 740)]
# The banks in the front corners, from the picture's edge round to its bottom.
BANKS = [[(-20, 532), (50, 545), (110, 565), (150, 590), (172, 640), (182, 730)],
         [(1300, 556), (1220, 566), (1140, 578), (1062, 596), (1014, 632), (996, 730)]]
# The river's middle line from its source between the hills down to the bottom edge, and its
# half width there.
RIVER = [(298, 297), (284, 316), (318, 352), (276, 404), (246, 452), (290, 510), (262, 580),
         (236, 650), (256, 740)]


def snowcaps(peaks, depth):
    """Jagged caps on the tops of the peaks that rise above the others."""
    out = []
    for i in range(1, len(peaks) - 1):
        (lx, ly), (px, py), (rx, ry) = peaks[i - 1], peaks[i], peaks[i + 1]
        if py > min(ly, ry) - 12:
            continue
        t = depth / (max(ly, ry) - py + 1)
        t = min(t, 0.45)
        a = (px + (lx - px) * t, py + (ly - py) * t)
        b = (px + (rx - px) * t, py + (ry - py) * t)
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        out.append([(px, py), a, (a[0] + (mid[0] - a[0]) * 0.45, mid[1] - 4),
                    (mid[0], mid[1] + 5), (b[0] - (b[0] - mid[0]) * 0.4, mid[1] - 3), b])
    return out


def quad_lines(q, count):
    """Furrows across a field quad, parallel to its far edge."""
    (a, b, c, d) = q
    out = []
    for i in range(1, count):
        t = i / count
        p = (a[0] + (d[0] - a[0]) * t, a[1] + (d[1] - a[1]) * t)
        r = (b[0] + (c[0] - b[0]) * t, b[1] + (c[1] - b[1]) * t)
        out.append([p, r])
    return out


def landscape(season):
    c = SEASONS[season]
    # Each layer stops a little below where the next one covers it: SDL_image's renderer spends
    # its time on covered pixels, so hidden area is not drawn.
    out = sky("sky", [(0, c["sky"][0]), (0.7, c["sky"][1]), (1, c["sky"][2])], 0, 252)

    # the sun with a soft halo, and three clouds
    out.append(k.circle(1010, 118, 62, c["sun"], opacity=0.22))
    out.append(k.circle(1010, 118, 34, c["sun"], FAR))
    for x, y, w in ((120, 132, 180), (520, 96, 130), (780, 170, 150)):
        out += k.cloud(x, y, w, c["cloud"], c["cloud_shade"], FAR)

    # band 1: the far range with its lit left faces and snow on the high peaks
    out += k.band(RANGE, 300, c["mountain"], FAR, rounded=False)
    lit = lighter(c["mountain"], 0.18)
    for i in range(1, len(RANGE) - 1):
        (lx, ly), (px, py), (_, ry) = RANGE[i - 1], RANGE[i], RANGE[i + 1]
        if py < ly and py < ry:
            out.append(path(k.poly([(px, py), (lx, ly), (lx + (px - lx) * 0.5, 290),
                                    (px + 8, 290)]), lit))
    for cap in snowcaps(RANGE, 40 if season == "winter" else 22):
        out.append(path(k.poly(cap), c["snow"], width=FAR))

    # band 2: the rolling hills, a darker fold along them, a line of small firs
    hills = k.wave(-20, 1300, 32, lambda x: 262 - 34 * ((x - 640) / 640) ** 2,
                   [(9, 410, 0.3), (5, 190, 1.7)])
    out += k.band(hills, 312, c["hill"], MID)
    fold = k.wave(-20, 1300, 32, lambda x: 282 - 20 * ((x - 640) / 640) ** 2, [(6, 300, 2.1)])
    out += k.band(fold, 312, darker(c["hill"], 0.06), None)
    for x in (24, 46, 70, 96, 150, 172, 1088, 1112, 1140, 1196, 1222, 1250):
        y = 262 - 34 * ((x - 640) / 640) ** 2 + 12
        out += k.pine(x, y, 30, c["pine"], c["pine_lit"], c["trunk"], 1.2,
                      snow=c.get("flakes"), shadow=False, tiers=2)

    # band 3: the plain that carries the town, with faint patches away from the middle
    plain = k.wave(-20, 1300, 32, 296, [(4, 520, 0.9), (2, 170, 2.4)])
    out += k.band(plain, H + 10, c["plain"], MID)
    for cx, cy, rx, ry in ((150, 470, 110, 22), (1100, 520, 120, 20), (420, 560, 130, 14),
                           (880, 575, 150, 14), (600, 330, 150, 8)):
        out.append(k.ellipse(cx, cy, rx, ry, c["patch"]))

    # the road: up from below to where the town stands, then on into the hills
    out.append(path(k.ribbon(ROAD, 1.5, 46), mix(c["plain"], c["road"], 0.7)))

    # the fields with their furrows
    for i, q in enumerate(FIELDS):
        fill = c["fields"][i % len(c["fields"])]
        out.append(path(k.poly(q), fill, width=MID))
        for seg in quad_lines(q, 5):
            out.append(k.line(seg, darker(fill, 0.1), 1.5))

    # the river, its banks and ripples (ice and cracks in winter: the same marks)
    out.append(path(k.ribbon(RIVER, 4, 46), c["river"], width=MID))
    for i in range(1, len(RIVER) - 1):
        (x, y) = RIVER[i]
        span = 6 + i * 3.5
        out.append(k.line([(x - span * 0.6, y + 2), (x + span * 0.3, y)], c["ripple"], 2.5))

    # band 4: the banks in the front corners, under the menu bar
    for bank in BANKS:
        out.append(path(k.smooth(bank) + f" L{bank[-1][0]},{H + 10} L{bank[0][0]},{H + 10}Z",
                        c["fore"], width=NEAR))

    # trees: small ones along the river and fields, big ones in the front corners
    crowns = c["crowns"]
    small = [(212, 356, 10), (176, 430, 12), (340, 420, 11), (968, 344, 11), (952, 392, 12),
             (1004, 498, 14), (330, 520, 13)]
    for i, (x, y, r) in enumerate(small):
        out += k.round_tree(x, y, r, crowns[i % 3], c["crown_lit"], c["trunk"], 1.5,
                            twigs=c.get("twigs"))
    out += k.pine(1210, 500, 64, c["pine"], c["pine_lit"], c["trunk"], MID, snow=c.get("flakes"))
    out += k.pine(40, 606, 96, c["pine"], c["pine_lit"], c["trunk"], NEAR, snow=c.get("flakes"))
    out += k.pine(96, 590, 72, c["pine"], c["pine_lit"], c["trunk"], NEAR, snow=c.get("flakes"))
    out += k.round_tree(158, 612, 30, crowns[0], c["crown_lit"], c["trunk"], NEAR, twigs=c.get("twigs"))
    out += k.round_tree(1096, 604, 34, crowns[1], c["crown_lit"], c["trunk"], NEAR, twigs=c.get("twigs"))
    out += k.round_tree(1170, 590, 28, crowns[2], c["crown_lit"], c["trunk"], NEAR, twigs=c.get("twigs"))
    out += k.pine(1244, 612, 98, c["pine"], c["pine_lit"], c["trunk"], NEAR, snow=c.get("flakes"))

    out += seasonal_touches(season, c)
    return svg(W, H, out)


def seasonal_touches(season, c):
    """Flowers in summer, haystacks and fallen leaves in autumn, drifts in winter: small
    marks that come and go with the cross-fade."""
    rng = random.Random(7)
    spots = [(rng.uniform(10, 300), rng.uniform(560, 616)) for _ in range(14)]
    spots += [(rng.uniform(980, 1270), rng.uniform(560, 616)) for _ in range(14)]
    out = []
    if season == "summer":
        for i, (x, y) in enumerate(spots):
            out.append(k.circle(x, y, 2.6, ("#FFF6E0", "#F2D15B", "#E79AA8")[i % 3]))
    elif season == "autumn":
        for x, y in ((1050, 398), (1080, 394), (1110, 390), (1060, 462), (1100, 456)):
            out += k.soft_shadow(x + 4, y, 13, 3)
            out.append(path(f"M{k.n(x - 11)},{k.n(y)} Q{k.n(x - 10)},{k.n(y - 20)} {k.n(x)},{k.n(y - 21)} "
                            f"Q{k.n(x + 10)},{k.n(y - 20)} {k.n(x + 11)},{k.n(y)}Z", "#E2BF5E", width=1.5))
            out.append(path(f"M{k.n(x - 8)},{k.n(y - 4)} Q{k.n(x - 7)},{k.n(y - 17)} {k.n(x)},{k.n(y - 18)} "
                            f"L{k.n(x - 2)},{k.n(y - 4)}Z", "#F0D47E"))
        for i, (x, y) in enumerate(spots):
            out.append(k.ellipse(x, y, 3.2, 1.8, ("#C9572E", "#DB8B35", "#A5703D")[i % 3]))
    else:
        for x, y in spots[::2]:
            for dx in (-3, 0, 3):
                out.append(k.line([(x, y), (x + dx * 1.3, y - 7 + abs(dx))], "#A8957C", 1.3))
    return out


# ---- the battle field ----------------------------------------------------------------------

GRASS = "#86AD5A"
BOARD = (100, 60, 1180, 660)   # the 18 by 10 cells of 60 px the game draws over the field


def blob(cx, cy, rx, ry, rng, count=8):
    """A soft irregular patch: a closed curve round an ellipse with uneven radii."""
    ring = []
    for i in range(count):
        t = 2 * math.pi * i / count
        f = rng.uniform(0.75, 1.1)
        ring.append((cx + rx * f * math.cos(t), cy + ry * f * math.sin(t)))
    return k.smooth(ring, close=True)


def field():
    """Open grass under the board: broad light and dark patches, a worn path from the enemy's
    side (left) to the player's (right), sparse tufts and flowers. Calm, so cells and
    fighters stay readable over it."""
    out = [k.rect(0, 0, W, H, GRASS)]
    rng = random.Random(3)
    for i in range(14):
        cx, cy = 60 + (i % 7) * 190 + rng.uniform(-40, 40), (150 if i < 7 else 560) + rng.uniform(-70, 70)
        out.append(path(blob(cx, cy, rng.uniform(90, 140), rng.uniform(40, 64), rng),
                        lighter(GRASS, 0.05) if i % 2 else darker(GRASS, 0.04)))
    track = [(-20, 396), (150, 374), (330, 390), (520, 352), (700, 372), (900, 342), (1080, 362),
             (1300, 334)]
    out.append(path(k.ribbon(track, 30, 30), mix(GRASS, "#C9A66B", 0.3)))
    for a, b in ((0, 3), (4, 7)):
        out.append(path(k.ribbon(track[a:b + 1], 9, 9), mix(GRASS, "#C9A66B", 0.48)))
    tuft = darker(GRASS, 0.16)
    for _ in range(46):
        x, y = rng.uniform(10, W - 10), rng.uniform(14, H - 4)
        out.append(k.line([(x - 5, y - 6), (x - 1, y), (x, y - 10), (x + 1, y), (x + 5, y - 7)], tuft, 1.6))
    for i in range(22):
        x, y = rng.uniform(10, W - 10), rng.uniform(10, H - 10)
        out.append(k.circle(x, y, 2.4, ("#FFF6E0", "#F2D15B")[i % 2]))
    for x, y in ((230, 470), (820, 220), (1010, 520), (470, 150), (640, 372)):
        out.append(k.ellipse(x, y, 5, 3, mix(GRASS, STONE, 0.6)))
    return svg(W, H, out)


EDGE_GREEN = ("#4C7A3A", "#5D8C44", "#3F6A34")


def field_edge():
    """The wood round the battle field: a tree line across the top, bushes and boulders along
    the bottom, trees down both sides; the middle stays clear for the board."""
    x0, y0, _, y1 = BOARD
    out = []
    pine_c, pine_l, trunk = "#3F6D3F", "#558A50", TIMBER
    # the wood behind the top edge, then the trees standing in front of it
    back = k.wave(-20, 1300, 40, 34, [(7, 90, 0.4), (4, 37, 1.3)])
    out += k.band([(x, y) for x, y in reversed(back)], -10, darker(EDGE_GREEN[2], 0.12), MID)
    rng = random.Random(5)
    x = -10
    i = 0
    while x < W + 20:
        base = y0 - 2 + rng.uniform(-4, 4)
        if i % 3 == 1:
            out += k.pine(x, base, rng.uniform(80, 100), pine_c, pine_l, trunk, NEAR)
        else:
            r = rng.uniform(26, 32)
            out += k.round_tree(x, base, r, EDGE_GREEN[i % 3], "#79A94F", trunk, NEAR)
        x += rng.uniform(40, 54)
        i += 1
    # the two sides: a dark wood along the edge, trees and boulders in front of it, drawn
    # from the top down so each stands before the one behind it
    for side in (0, 1):
        edge = [(32 + 10 * ((j * 5) % 3) - 8, -20 + j * 48) for j in range(18)]
        if side:
            edge = [(W - x, y) for x, y in edge]
        far_x = -20 if side == 0 else W + 20
        out.append(path(k.smooth(edge) + f" L{far_x},{edge[-1][1]} L{far_x},{edge[0][1]}Z",
                        darker(EDGE_GREEN[2], 0.12), width=MID))
        # an outer row of trees, and between every second pair an inner bush or boulder
        items = []
        y = y0 + 36
        j = 0
        while y < y1 + 30:
            items.append((y, "tree", j, 20 + rng.uniform(0, 14)))
            if j % 2 == 0:
                items.append((y + 26, "low", j // 2, x0 - 38 + rng.uniform(0, 12)))
            y += rng.uniform(56, 68)
            j += 1
        for y, kind, j, inset in sorted(items):
            x = inset if side == 0 else W - inset
            if kind == "low" and j % 3 == 0:
                out += k.rock(x, y, rng.uniform(40, 52), rng.uniform(26, 34), STONE, NEAR)
            elif kind == "low":
                out += k.bush(x, y, rng.uniform(54, 70), EDGE_GREEN[j % 3], "#79A94F", NEAR)
            elif j % 2:
                out += k.pine(x, y, rng.uniform(84, 104), pine_c, pine_l, trunk, NEAR)
            else:
                out += k.round_tree(x, y, rng.uniform(24, 30), EDGE_GREEN[j % 3], "#79A94F", trunk, NEAR)
    # the front edge: low bushes and boulders that may overlap the last cells a little
    x = -20
    j = 0
    while x < W + 20:
        if j % 3 == 2:
            out += k.rock(x, y1 + 66, rng.uniform(60, 80), rng.uniform(44, 56), STONE, NEAR)
        else:
            out += k.bush(x, y1 + 68, rng.uniform(90, 120), EDGE_GREEN[j % 3], "#79A94F", NEAR)
        x += rng.uniform(60, 80)
        j += 1
    return svg(W, H, out)


# ---- title and credits ----------------------------------------------------------------------

def title_background():
    """A wide valley at the golden hour: a river winding out of the hills, a castle town on a
    hill to the right, the lower third open meadow for the buttons."""
    out = sky("sky", [(0, "#7FB2D8"), (0.55, "#F2D8A8"), (1, "#F7C487")], 0, 330)
    out.append(k.circle(360, 262, 96, "#FFE7A8", opacity=0.25))
    out.append(k.circle(360, 262, 60, "#FFE7A8", opacity=0.35))
    out.append(k.circle(360, 262, 38, "#FFF0C2", FAR))
    for x, y, w in ((40, 110, 190), (190, 168, 120), (1060, 96, 170), (1150, 176, 110)):
        out += k.cloud(x, y, w, "#FCEAD2", "#F2C9A2", FAR)
    far = [(-20, 300), (90, 262), (180, 284), (290, 250), (400, 292), (520, 268), (620, 296),
           (760, 258), (880, 286), (1000, 262), (1120, 290), (1220, 266), (1300, 280)]
    out += k.band(far, 340, "#A9A3BE", FAR, rounded=False)
    for i in range(1, len(far) - 1):
        (lx, ly), (px, py), (_, ry) = far[i - 1], far[i], far[i + 1]
        if py < ly and py < ry:
            out.append(path(k.poly([(px, py), (lx, ly), (lx + (px - lx) * 0.5, 330), (px + 6, 330)]),
                            "#B9B4CB"))
    out += k.band(k.wave(-20, 1300, 26, 318, [(10, 360, 0.5), (5, 150, 2)]), 366, "#8DA877", MID)
    out += k.band(k.wave(-20, 1300, 26, 350, [(8, 420, 1.5), (4, 170, 0.2)]), 486, "#7E9F5E", MID)
    # fields on the far slope at the left
    for q in ([(60, 352), (170, 346), (182, 368), (64, 376)], [(190, 344), (300, 340), (316, 362), (196, 368)],
              [(80, 386), (200, 378), (216, 404), (86, 412)]):
        out.append(path(k.poly(q), "#C8B45E", width=1.5))
        for seg in quad_lines(q, 4):
            out.append(k.line(seg, "#B09C4E", 1.2))
    # the castle hill and its town
    hill = [(560, 476), (650, 450), (740, 396), (820, 334), (900, 304), (1010, 298), (1110, 306),
            (1200, 330), (1300, 352)]
    out.append(path(k.smooth(hill) + " L1300,490 L560,490Z", "#7A9C55", width=MID))
    out.append(path(k.smooth([(660, 448), (744, 394), (822, 334), (900, 306), (960, 301)]) +
                    " L930,330 L850,372 L760,428Z", "#88AB60"))
    # the road from the gate down the hill into the valley
    road = [(1005, 300), (960, 330), (1010, 372), (900, 420), (760, 470)]
    out.append(path(k.ribbon(road, 5, 12), "#D8C08A"))
    out += k.castle_town(1005, 300, 0.9, dict(
        wall="#EAD9B8", stone=STONE, keep_roof=SLATE, roofs=(RED_TILE, THATCH, "#B85A36"),
        window="#5B3A21", pennant="#4F6D8F"), MID)
    # the river out of the hills to the left edge
    river = [(540, 372), (500, 390), (522, 414), (430, 440), (300, 456), (140, 470), (-20, 484)]
    out.append(path(k.ribbon(river, 3, 26), "#7FB4CF", width=MID))
    for x, y, w in ((470, 441, 30), (300, 455, 40), (120, 474, 46)):
        out.append(k.line([(x - w / 2, y), (x + w / 2, y - 2)], "#CDE6EE", 2.5))
    # the meadow of the lower third, and trees only at its sides
    out += k.band(k.wave(-20, 1300, 26, 468, [(6, 520, 0.2), (3, 180, 1)]), H + 10, "#94B865", MID)
    out += k.band(k.wave(-20, 1300, 26, 640, [(8, 600, 2.2), (4, 210, 0.6)]), H + 10, "#82A857", NEAR)
    for x, y, r in ((560, 392, 8), (610, 400, 9), (700, 430, 10), (1180, 420, 12), (430, 430, 9)):
        out += k.round_tree(x, y, r, "#5C8C3B", "#7FAE52", TIMBER, 1.2)
    out += k.pine(42, 660, 120, "#3F6D3F", "#558A50", TIMBER, NEAR)
    out += k.round_tree(120, 676, 40, "#5C8C3B", "#7FAE52", TIMBER, NEAR)
    out += k.round_tree(1170, 680, 44, "#66953F", "#7FAE52", TIMBER, NEAR)
    out += k.pine(1240, 664, 130, "#3F6D3F", "#558A50", TIMBER, NEAR)
    return svg(W, H, out)


def credits_background():
    """Dusk over the town: the sky darkening from a last warm band, a moon and a few stars,
    the hills and the castle town as dark shapes with lit windows."""
    out = sky("dusk", [(0, "#1F2644"), (0.55, "#4F4468"), (0.85, "#9A5F66"), (1, "#D98B5F")], 0, 470)
    rng = random.Random(9)
    for _ in range(34):
        x, y = rng.uniform(20, W - 20), rng.uniform(20, 260)
        out.append(k.circle(x, y, rng.choice((1.2, 1.6, 2.2)), "#FFF6E0", opacity=rng.choice((0.5, 0.8, 1))))
    out.append(k.circle(1060, 118, 70, "#FFF0C8", opacity=0.05))
    out.append(k.circle(1060, 118, 50, "#FFF0C8", opacity=0.07))
    out.append(path("M1060,84 A34,34 0 1 0 1094,130 A28,28 0 1 1 1060,84Z", "#FBEFD0", width=FAR))
    out += k.band(k.wave(-20, 1300, 20, 420, [(16, 520, 0.8), (7, 210, 2.2)]), 500, "#4A3F63", FAR)
    out += k.band(k.wave(-20, 1300, 20, 468, [(12, 460, 2.6), (6, 170, 0.7)]), 584, "#3A3352", MID)
    hill = [(520, 560), (620, 520), (720, 480), (820, 464), (960, 462), (1060, 476), (1160, 510),
            (1300, 540)]
    out.append(path(k.smooth(hill) + " L1300,620 L520,620Z", "#2F2A45", width=MID))
    out += k.castle_town(890, 466, 0.62, dict(
        wall="#3B3550", stone="#453E5A", keep_roof="#2E2942", roofs=("#33304A", "#3A3450"),
        window="#F2C46B", pennant="#6B3A3E"), MID)
    out += k.band(k.wave(-20, 1300, 20, 560, [(10, 400, 0.3), (5, 150, 1.9)]), H + 10, "#26223A", MID)
    for x, y, h in ((60, 600, 110), (110, 590, 80), (1200, 606, 120), (1250, 596, 90)):
        out += k.pine(x, y, h, "#1E1B2E", "#29253C", "#1E1B2E", MID, shadow=False)
    return svg(W, H, out)


def make(out):
    written = []

    def save(resource, text):
        f = out / f"{resource}.svg"
        f.parent.mkdir(parents=True, exist_ok=True)
        f.write_text(text, encoding="utf-8")
        written.append(resource)

    for season in ("summer", "autumn", "winter"):
        save(f"city/landscape_{season}", landscape(season))
    save("battle/field", field())
    save("battle/field_edge", field_edge())
    save("title/background", title_background())
    save("title/credits", credits_background())
    for i in range(len(scenes_targets.TARGETS)):
        save(f"adventure/target_{i}", scenes_targets.target(i))
    return written
