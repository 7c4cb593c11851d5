"""Icons of the goods and gifts, the header's seasons, the interface's small pictures and the
application's emblem.

Icons sit next to numbers at 24 to 32 px and on the market's buttons at 64 px, so each is one
bold object in a colour family of its own, drawn on a 64-unit square. The 256-px PNG of the
application icon is made from its SVG by SDL_image itself:

    python3 tools/art/icons_art.py app-png [OUT_FOLDER]
"""
import math
import pathlib
import sys

import style
from style import darker, group, lighter
import icon_ui as ui
from icon_kit import (SKIN_TONE, W, circle, ellipse, line, lit, mirrored, n, picture, poly, pts,
                      rim, rotated, shadow, smooth, sparkle, square, star_points, stroked,
                      write)


# The goods: one material each, so their colour tells them apart before their shape does.
CRUST = "#C98A3E"
DOUGH = "#F0D29A"
BRONZE = "#C58848"
PATINA = "#6E9E86"
END_GRAIN = "#E2BF85"
ORE_ROCK = "#6E5A50"
RUST = "#CF7636"
IRON = "#77716B"
STEEL = "#A3B8CB"
PORCELAIN = "#F4F0E6"
COBALT = "#3D66A6"
HIDE = "#B4683E"
SOIL = "#9A6B3F"
HAIR = "#5A3B22"
RESIDENT_CLOTH = "#B2613E"
GLASS = "#5E7FA0"


def bread():
    body = "M4 40C4 22 18 12 32 12C46 12 60 22 60 40C60 48 52 52 32 52C12 52 4 48 4 40Z"
    under = "M4 40C4 45 12 47.5 32 47.5C52 47.5 60 45 60 40C60 48 52 52 32 52C12 52 4 48 4 40Z"
    shine = "M10 34C11 25 20 17.5 30.5 16.5C22.5 20 15.5 26 14 34.5Z"
    cuts = [stroked(d, DOUGH, 3.6) for d in ("M15 36L22 24", "M27.5 35L34 22", "M40 35L46 24.5")]
    return picture([shadow(32, 54, 27), lit(body, CRUST, shine, under)] + cuts)


def coin_stack(cx, base, rx, ry, thick, count, metal):
    parts = []
    for i in range(count):
        y = base - i * thick
        side = (f"M{n(cx - rx)} {n(y)}L{n(cx - rx)} {n(y + thick)}"
                f"A{n(rx)} {n(ry)} 0 0 0 {n(cx + rx)} {n(y + thick)}L{n(cx + rx)} {n(y)}Z")
        parts += [style.path(side, darker(metal), width=n(W)),
                  ellipse(cx, y, rx, ry, metal)]
    top = base - (count - 1) * thick
    parts.append(ellipse(cx, top, rx * 0.6, ry * 0.55, lighter(metal), width=W * 0.6))
    return parts


def coin(cx, cy, r, metal, hole=0.0):
    """A coin seen face on, its edge showing at the lower right; `hole` is the half side of a
    square hole, as old coins had."""
    face = (f"M{n(cx - r)} {n(cy)}A{n(r)} {n(r)} 0 1 0 {n(cx + r)} {n(cy)}"
            f"A{n(r)} {n(r)} 0 1 0 {n(cx - r)} {n(cy)}Z")
    if hole:
        face += f"M{pts(square(cx, cy, hole))}Z"
    inner = r * 0.74
    parts = [circle(cx + r * 0.1, cy + r * 0.1, r, darker(metal)),
             style.path(face, metal, width=n(W), fill_rule="evenodd"),
             line(f"M{n(cx - r * 0.83)} {n(cy - r * 0.1)}A{n(r * 0.84)} {n(r * 0.84)} 0 0 1 "
                  f"{n(cx - r * 0.1)} {n(cy - r * 0.83)}", lighter(metal, 0.45), r * 0.12),
             circle(cx, cy, inner, "none", width=W * 0.8, stroke_opacity="0.7")]
    if hole:
        parts.append(poly(square(cx, cy, hole + r * 0.16), "none", W * 0.8))
    return parts


def money():
    return picture([shadow(30, 55, 26)] + coin_stack(22, 46, 15, 6, 5.5, 4, style.GOLD)
                   + coin(43, 39, 15, style.GOLD)
                   + [sparkle(50.5, 31, 3.2, lighter(style.GOLD, 0.7), W * 0.6)])


def point():
    # The account's points are ancient coins: bronze, a square hole, green with age.
    parts = coin(31, 31, 25, BRONZE, hole=6)
    for a in (-90, 0, 90, 180):
        x, y = 31 + 13 * math.cos(math.radians(a)), 31 + 13 * math.sin(math.radians(a))
        mark = [(x - 3, y - 2), (x + 3, y - 2), (x + 3, y + 2), (x - 3, y + 2)]
        parts.append(poly(rotated(mark, a + 90, x, y), darker(BRONZE), W * 0.5))
    patina = [circle(45, 47, 3.2, PATINA, W * 0.6), circle(50, 40, 2, PATINA, W * 0.6),
              circle(40, 52, 1.8, PATINA, W * 0.6)]
    return picture([shadow(33, 58, 24)] + parts + patina)


def log(cx, cy, r, dx, dy, bark=style.TIMBER):
    """A log lying with its cut end to the viewer, its length running off by (dx, dy)."""
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * r, dx / length * r
    p1, p2 = (cx + nx, cy + ny), (cx + dx + nx, cy + dy + ny)
    p3, p4 = (cx + dx - nx, cy + dy - ny), (cx - nx, cy - ny)
    body = (f"M{pts([p1])}L{pts([p2])}A{n(r)} {n(r)} 0 0 0 {pts([p3])}"
            f"L{pts([p4])}A{n(r)} {n(r)} 0 0 0 {pts([p1])}Z")
    top = f"M{pts([p4])}L{pts([p3])}A{n(r)} {n(r)} 0 0 1 {pts([(cx + dx, cy + dy - r)])}"
    return [style.path(body, bark, width=n(W)),
            line(top, lighter(bark), r * 0.22),
            circle(cx, cy, r, darker(bark)),
            circle(cx, cy, r - 2.4, END_GRAIN, 0),
            circle(cx, cy, r * 0.55, "none", W * 0.5, stroke_opacity="0.6"),
            circle(cx - 0.5, cy - 0.5, r * 0.2, darker(END_GRAIN), 0),
            circle(cx, cy, r, "none")]


def wood():
    return picture([shadow(36, 56, 26), *log(32, 27, 10.5, 9, -7), *log(21, 45, 10.5, 9, -7),
                    *log(43, 45, 10.5, 9, -7)])


def block(x, y, w, h, dx, dy, base):
    """A box in the game's three-quarter view: front, lit top, shaded side."""
    front = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    top = [(x, y), (x + dx, y + dy), (x + w + dx, y + dy), (x + w, y)]
    side = [(x + w, y), (x + w + dx, y + dy), (x + w + dx, y + h + dy), (x + w, y + h)]
    return [poly(front, base), poly(top, lighter(base)), poly(side, darker(base))]


def stone():
    # Two hewn blocks, one laid on the other: building stone, not a box.
    grain = line("M10 47L15 45M30 52L36 50M20 34L25 32.5M47 48L51 45", darker(style.STONE, 0.3),
                 W * 0.7)
    broken = [poly(chip, darker(style.STONE, 0.2), W * 0.6)
              for chip in ([(4, 42), (9, 39.5), (7, 45)], [(39, 25), (43, 23), (43, 27.5)])]
    return picture([shadow(32, 57, 28), *block(4, 40, 40, 17, 15, -12, style.STONE),
                    *block(14, 21, 27, 15, 12, -9, lighter(style.STONE, 0.08)), grain, *broken])


def ore():
    lump = [(9, 42), (11, 28), (22, 16), (37, 11), (50, 17), (57, 31), (54, 46), (42, 55),
            (21, 55)]
    lit_face = [(11, 28), (22, 16), (37, 11), (33, 24), (19, 31)]
    dark_face = [(50, 17), (57, 31), (54, 46), (42, 55), (40, 39), (45, 27)]
    d = f"M{pts(lump)}Z"
    parts = [shadow(33, 56, 25), style.path(d, ORE_ROCK),
             style.path(f"M{pts(lit_face)}Z", lighter(ORE_ROCK)),
             style.path(f"M{pts(dark_face)}Z", darker(ORE_ROCK)), rim(d)]
    nuggets = ((23, 39, 6, 10), (38, 27, 4.5, 40), (30, 48, 3.5, 0), (47, 41, 3.5, 70))
    for cx, cy, r, turn in nuggets:
        nugget = rotated([(cx - r, cy), (cx - r * 0.3, cy - r), (cx + r, cy - r * 0.4),
                          (cx + r * 0.7, cy + r * 0.8), (cx - r * 0.4, cy + r)], turn, cx, cy)
        parts += [poly(nugget, RUST, W * 0.75),
                  circle(cx - r * 0.3, cy - r * 0.3, r * 0.28, lighter(RUST, 0.5), 0)]
    return picture(parts)


def ingot(front_low, front_high, depth_low, depth_high, metal, stamp=True):
    """A cast bar narrower at the top: the front's bottom and top edges as (x0, x1, y), the
    depth of its foot and of its top as (dx, dy)."""
    (a0, a1, ay), (b0, b1, by) = front_low, front_high
    (ldx, ldy), (hdx, hdy) = depth_low, depth_high
    front = [(a0, ay), (a1, ay), (b1, by), (b0, by)]
    top = [(b0, by), (b1, by), (b1 + hdx, by + hdy), (b0 + hdx, by + hdy)]
    side = [(a1, ay), (a1 + ldx, ay + ldy), (b1 + hdx, by + hdy), (b1, by)]
    parts = [poly(side, darker(metal)), poly(front, metal), poly(top, lighter(metal))]
    if stamp:
        t = 0.3
        inner = [(b0 + (b1 - b0) * t + hdx * 0.25, by + hdy * 0.25),
                 (b1 - (b1 - b0) * t + hdx * 0.25, by + hdy * 0.25),
                 (b1 - (b1 - b0) * t + hdx * 0.75, by + hdy * 0.75),
                 (b0 + (b1 - b0) * t + hdx * 0.75, by + hdy * 0.75)]
        parts.append(poly(inner, metal, W * 0.6))
    return parts


def iron():
    return picture([shadow(33, 56, 29),
                    *ingot((3, 45, 55), (10, 38, 34), (16, -14), (14, -12), IRON)])


def steel():
    bar = block(3, 34, 46, 14, 11, -10, STEEL)
    shine = line("M10 30.5L46 30.5", "#FFFFFF", 2.6)
    return picture([shadow(32, 56, 28),
                    group(bar + [shine], transform="rotate(-18 30 38)"),
                    sparkle(47, 15, 7, "#FFFFFF", W * 0.7),
                    sparkle(16, 52, 3.5, "#FFFFFF", W * 0.5)])


def porcelain():
    body = ("M24 8L40 8L39 13C38 16 37 18 38 20C50 24 55 31 54 39C53 47 46 52 42.5 54L43 57L21 57"
            "L21.5 54C18 52 11 47 10 39C9 31 14 24 26 20C27 18 26 16 25 13Z")
    shade = ("M44 23C52 28 55 34 53.6 41C52 48 46 52 42.5 54L39 54C45 49 48 42 47 35"
             "C46 30 45 26 44 23Z")
    petals = [poly(rotated([(32, 38), (29, 31), (32, 27.5), (35, 31)], a, 32, 38), COBALT, W * 0.6)
              for a in range(0, 360, 60)]
    return picture([shadow(32, 57.5, 18),
                    style.path(body, PORCELAIN), style.path(shade, darker(PORCELAIN, 0.12)),
                    line("M16 34C17 28 21 25 26 23.5", "#FFFFFF", 3),
                    style.path("M25.4 14.5L38.6 14.5L38.2 17.5L25.8 17.5Z", COBALT),
                    style.path("M21.5 52L42.5 52L42.5 54L21.5 54Z", COBALT),
                    *petals, circle(32, 38, 2.6, lighter(COBALT, 0.5), W * 0.6), rim(body)])


def skin():
    # The right half of a stretched hide, from the neck down to the tail.
    right = [(37, 7), (41, 13), (50, 6), (59, 9), (56, 19), (49, 25), (47, 33), (50, 42),
             (59, 48), (56, 58), (45, 53), (39, 54), (35, 62)]
    outer = smooth(mirrored(right))
    inner = smooth([(32 + (x - 32) * 0.62, 33 + (y - 33) * 0.62) for x, y in mirrored(right)])
    return picture([lit(outer, HIDE, width=W),
                    style.path(inner, lighter(HIDE, 0.18), stroke=darker(HIDE, 0.3),
                               width=n(W * 0.6), stroke_dasharray="2.5 2")])


def area():
    top = [(32, 24), (59, 38), (32, 52), (5, 38)]
    left = [(5, 38), (32, 52), (32, 58), (5, 44)]
    right_side = [(32, 52), (59, 38), (59, 44), (32, 58)]
    tufts = line("M17 38l1.5-3l1.5 3M28 45l1.5-3l1.5 3M38 32l1.5-3l1.5 3", darker(style.LEAF),
                 W * 0.6)
    stake = [stroked("M44 33L44 9", style.TIMBER, 2.6, W * 0.65, "butt"),
             poly([(44.5, 9), (57, 13), (44.5, 18)], style.BRICK, W * 0.8)]
    return picture([shadow(32, 57, 28), poly(left, SOIL), poly(right_side, darker(SOIL)),
                    poly(top, style.LEAF),
                    poly([(32, 27.5), (52, 38), (32, 48.5), (12, 38)], "none", W * 0.7,
                         stroke_dasharray="3 2.5", stroke_opacity="0.8"),
                    tufts, circle(44, 33.5, 2.2, darker(style.TIMBER), W * 0.6)] + stake)


BUST = "M-17 0C-17 -15 -9 -20 0 -20C9 -20 17 -15 17 0Z"
BUST_LIGHT = "M-14.5 -4C-14 -12 -9 -16.5 -3 -17.5C-8 -14 -11 -10 -11 -4Z"
COLLAR = "M-5 -19.5L0 -13L5 -19.5"
CAP = "M-10 -30C-11 -43 11 -43 10 -30C6 -35 -6 -35 -10 -30Z"


def bust(cx, base, s, cloth):
    """A villager from the chest up, `s` times the size of the one in front."""
    w = W / s  # the outline stays as wide as everywhere else
    return group([lit(BUST, cloth, BUST_LIGHT, width=w), line(COLLAR, darker(cloth, 0.4), w * 0.8),
                  circle(0, -30, 10, SKIN_TONE, w), style.path(CAP, HAIR, width=n(w))],
                 transform=f"translate({n(cx)} {n(base)}) scale({n(s)})")


def human():
    return picture([bust(44, 50, 0.8, style.LEAF), bust(25, 61, 1.0, RESIDENT_CLOTH)])


def shelter():
    roof = [(4, 36), (32, 9), (60, 36), (55, 39), (9, 39)]
    return picture([shadow(32, 57, 27),
                    poly([(47, 13), (53, 13), (53, 25), (47, 25)], style.STONE),
                    poly([(12, 34), (52, 34), (52, 56), (12, 56)], style.PLASTER),
                    poly([(32, 34), (52, 34), (52, 56), (32, 56)], darker(style.PLASTER, 0.08), 0),
                    poly([(12, 34), (52, 34), (52, 56), (12, 56)], "none"),
                    poly(roof, style.THATCH),
                    poly([(32, 9), (60, 36), (55, 39), (32, 39)], darker(style.THATCH), 0),
                    poly([(32, 9), (9, 39), (4, 36)], lighter(style.THATCH), 0),
                    poly(roof, "none"),
                    style.path("M27 56L27 46C27 41 37 41 37 46L37 56Z", style.TIMBER, width=n(W)),
                    poly([(16, 42), (23, 42), (23, 49), (16, 49)], GLASS, W * 0.8),
                    poly([(41, 42), (48, 42), (48, 49), (41, 49)], GLASS, W * 0.8)])


def army_shelter():
    cloth = style.PLAYER_CLOTH
    return picture([shadow(32, 56, 28),
                    poly([(5, 55), (32, 13), (32, 55)], lighter(cloth)),
                    poly([(32, 13), (59, 55), (32, 55)], cloth),
                    poly([(24, 55), (32, 30), (40, 55)], style.INK, W * 0.8),
                    poly([(32, 30), (24, 55), (19, 55)], lighter(cloth, 0.45), W * 0.8),
                    poly([(32, 30), (40, 55), (45, 55)], lighter(cloth, 0.2), W * 0.8),
                    stroked("M32 14L32 3", style.TIMBER, 2, W * 0.6, "butt"),
                    poly([(33, 3), (47, 6.5), (33, 10)], style.GOLD, W * 0.8)])


# The seasons of the header: the blossom, the sun, the maple leaf and the snowflake.
BLOSSOM = "#EE9CB1"
SUN = "#F6C343"
SUN_RAY = "#EE962E"
MAPLE = "#D0552F"
ICE = "#BFE3F5"


def spring():
    petal = [(32, 31), (26, 24), (24.5, 14), (29, 8.5), (32, 11), (35, 8.5), (39.5, 14), (38, 24)]
    # The petals facing the light (top, upper left) are paler, the one at the lower right darker.
    tones = {0: lighter(BLOSSOM, 0.2), 288: lighter(BLOSSOM, 0.2), 144: darker(BLOSSOM, 0.12)}
    petals = [style.path(smooth(rotated(petal, a, 32, 33)), tones.get(a, BLOSSOM), width=n(W))
              for a in range(0, 360, 72)]
    heart = poly(star_points(32, 33, 11, 5), lighter(BLOSSOM, 0.55), 0)
    stamens = [line(f"M32 33L{n(32 + 8.5 * math.cos(math.radians(a)))} "
                    f"{n(33 + 8.5 * math.sin(math.radians(a)))}", darker(BLOSSOM, 0.35), 1.2)
               for a in range(-54, 306, 72)]
    return picture(petals + [heart] + stamens + [circle(32, 33, 5, style.GOLD)])


def summer():
    rays = []
    for i in range(12):
        a = i * 30
        long = i % 2 == 0
        r = 29 if long else 24.5
        rays.append(poly(rotated([(32, 32 - r), (32 + (4.2 if long else 3.4), 18),
                                  (32 - (4.2 if long else 3.4), 18)], a), SUN_RAY))
    disc = "M17 32A15 15 0 1 0 47 32A15 15 0 1 0 17 32Z"
    shine = "M20.5 29C21.5 23 26 19.5 31 19C26.5 21.5 24 25 23.5 30Z"
    dark = "M44.6 27C48 35 43 45 33 46.4C40 43 44 37 44.6 27Z"
    return picture(rays + [lit(disc, SUN, shine, dark)])


def maple_outline():
    # Radii of the leaf's edge by angle from the top, right half; the left mirrors it.
    right = [(0, 30), (7, 22), (13, 24), (21, 17), (30, 17), (40, 23), (47, 21), (60, 30),
             (70, 22), (80, 23), (92, 15), (104, 20), (112, 19), (124, 24), (136, 16), (150, 12),
             (168, 8)]
    edge = right + [(360 - a, r) for a, r in reversed(right[1:])]
    cx, cy = 32, 33
    return [(cx + r * math.sin(math.radians(a)), cy - r * math.cos(math.radians(a)))
            for a, r in edge]


def autumn():
    leaf = maple_outline()
    d = f"M{pts(leaf)}Z"
    half = [p for p in leaf if p[0] >= 32 - 0.01]
    veins = line("M32 33L32 6M32 33L56 18M32 33L8 18M32 33L51 46M32 33L13 46",
                 darker(MAPLE, 0.3), 1.3)
    return picture([stroked("M32 40C33 47 35 53 39 59", darker(MAPLE, 0.2), 2.2, 1.4),
                    style.path(d, MAPLE), poly(half + [(32, 40)], darker(MAPLE, 0.12), 0),
                    veins, rim(d)])


def winter():
    arms = ""
    for a in range(0, 360, 60):
        tip = rotated([(32, 5)], a)[0]
        fork, left, right = rotated([(32, 17), (25.5, 11.5), (38.5, 11.5)], a)
        arms += f"M32 32L{pts([tip])}M{pts([left, fork, right])}"
    hexagon = [rotated([(32, 25.5)], a)[0] for a in range(0, 360, 60)]
    return picture([stroked(arms, ICE, 4.2), poly(hexagon, lighter(ICE, 0.5), W),
                    circle(32, 32, 2.4, ICE, W * 0.6)])


PICTURES = {
    "icon/area": area, "icon/bread": bread, "icon/iron": iron, "icon/money": money,
    "icon/ore": ore, "icon/porcelain": porcelain, "icon/skin": skin, "icon/steel": steel,
    "icon/stone": stone, "icon/wood": wood, "icon/human": human, "icon/armyShelter": army_shelter,
    "icon/point": point, "icon/shelter": shelter,
    "season/spring": spring, "season/summer": summer, "season/autumn": autumn,
    "season/winter": winter,
    "ui/hand": ui.hand, "ui/menu_highlight": ui.menu_highlight, "ui/lock": ui.lock,
    "ui/star": ui.star, "ui/star_empty": lambda: ui.star(False),
    "ui/frame_portrait": ui.frame_portrait, "ui/banner_season": ui.banner_season,
    "ui/title_logo": ui.title_logo, "ui/close": ui.close,
    "ui/arrow_left": lambda: ui.arrow(False), "ui/arrow_right": lambda: ui.arrow(True),
    "ui/check": ui.check,
    "app/quillmere": ui.app_icon,
}


def make(out):
    return [write(out, resource, draw()) for resource, draw in PICTURES.items()]


def app_png(folder, size=256):
    """Renders app/quillmere.svg to a PNG with SDL_image, as the game's window icon is made."""
    import ctypes
    import ctypes.util
    sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0")
    image = ctypes.CDLL(ctypes.util.find_library("SDL2_image-2.0") or "libSDL2_image-2.0.so.0")
    sdl.SDL_RWFromFile.restype = ctypes.c_void_p
    sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    sdl.SDL_RWclose.argtypes = [ctypes.c_void_p]
    sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
    image.IMG_LoadSizedSVG_RW.restype = ctypes.c_void_p
    image.IMG_LoadSizedSVG_RW.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    image.IMG_SavePNG.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    source = folder / "app" / "quillmere.svg"
    rw = sdl.SDL_RWFromFile(str(source).encode(), b"rb")
    if not rw:
        sys.exit(f"cannot open {source}")
    surface = image.IMG_LoadSizedSVG_RW(rw, size, size)
    sdl.SDL_RWclose(rw)
    if not surface:
        sys.exit(f"cannot draw {source}")
    target = folder / "app" / "quillmere.png"
    saved = image.IMG_SavePNG(surface, str(target).encode())
    sdl.SDL_FreeSurface(surface)
    if saved != 0:
        sys.exit(f"cannot write {target}")
    print(target)


if __name__ == "__main__":
    if sys.argv[1:2] != ["app-png"] or len(sys.argv) > 3:
        sys.exit("usage: icons_art.py app-png [ART_FOLDER]")
    app_png(pathlib.Path(sys.argv[2]) if len(sys.argv) > 2
            else pathlib.Path(__file__).resolve().parents[2] / "content" / "art")
