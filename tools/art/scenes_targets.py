"""The ten expedition targets as small scenes, 240 by 160, one per row of the expedition table:
the place each target's story tells of, darker and wilder as the road goes further (a bandits'
hill by day first, the dragon's peak under a burning sky last)."""
import scenes_kit as k
from style import ENEMY_CLOTH, OUTLINE, SLATE, STONE, THATCH, TIMBER, darker, lighter, mix, path, svg

W, H = 240, 160
LW = 2.5        # outlines, at the scene's own scale
THIN = 1.8

PINE = ("#3F6D3F", "#558A50")
DARK_PINE = ("#2E4A33", "#3D5E41")
GREEN = ("#5C8C3B", "#7FAE52")


def sky(stops):
    body = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return [f'<defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" '
            f'y2="{H}">{body}</linearGradient></defs>', k.rect(0, 0, W, H, "url(#sky)")]


def ground(base, terms, fill, width=LW, bottom=H + 4):
    return k.band(k.wave(-6, W + 6, 12, base, terms), bottom, fill, width, piece=12)


def frame():
    return [k.rect(1.5, 1.5, W - 3, H - 3, "none", 3)]


def scene(stops, parts):
    return svg(W, H, sky(stops) + parts + frame())


def figure(x, y, s, points, fill, flip=False, extra=()):
    """An animal's silhouette from its outline points (facing right, standing on y = 0),
    placed at (x, y) and scaled by s; `extra` adds shapes in the same local units."""
    sx = -s if flip else s
    body = path(k.poly(points), fill, width=LW / s)
    inner = "".join([body] + list(extra))
    return [k.soft_shadow(x, y, 18 * s, 2.5 * s)[0],
            f'<g transform="translate({k.n(x)},{k.n(y)}) scale({k.n(sx)},{k.n(s)})">{inner}</g>']


WOLF = [(-10, 0), (-26, 1), (-29, -3), (-20, -7), (-20, -12), (-16, -19), (-8, -26), (-4, -34),
        (-4, -40), (-7, -47), (-1, -43), (4, -45), (12, -52), (12, -47), (6, -40), (4, -32),
        (6, -22), (6, -8), (8, 0), (2, 0), (0, -10), (-5, -5)]
BOAR = [(-18, -4), (-22, -12), (-17, -20), (-12, -22), (-10, -26), (-7, -23), (-4, -27), (-1, -23),
        (2, -26), (5, -22), (12, -18), (19, -12), (23, -11), (23, -5), (15, -4), (13, 0), (9, 0),
        (8, -5), (-11, -5), (-12, 0), (-16, 0)]
HORSE = [(-20, -26), (-24, -20), (-28, -9), (-25, -8), (-21, -18), (-19, -16), (-20, 0), (-16, 0),
         (-13, -15), (8, -15), (9, 0), (13, 0), (13, -18), (15, -26), (22, -31), (26, -29),
         (27, -32), (19, -41), (17, -45), (15, -42), (9, -36), (4, -28), (-6, -27)]


def wolf(x, y, s, fill="#5E5A66", flip=False):
    eye = k.circle(3.5, -43, 1.1, "#F2C46B")
    return figure(x, y, s, WOLF, fill, flip, [eye])


def boar(x, y, s, flip=False):
    fill = "#6B4A36"
    extra = [path(k.poly([(17, -7), (21, -10), (18, -5)]), "#FFF6E0", width=1.2 / s),
             path(k.poly([(6, -22), (9, -27), (10, -20)]), darker(fill, 0.2), width=1.5 / s),
             k.circle(13, -14, 1.2, OUTLINE),
             path(k.poly([(-15, -19), (-6, -22), (4, -20), (-6, -17)]), lighter(fill, 0.15))]
    return figure(x, y, s, BOAR, fill, flip, extra)


def horse(x, y, s, fill="#7A4E30", flip=False):
    extra = [path(k.poly([(9, -36), (17, -45), (15, -39), (10, -32), (4, -28)]), darker(fill, 0.35)),
             k.circle(19, -37, 1.1, OUTLINE)]
    return figure(x, y, s, HORSE, fill, flip, extra)


def pines(spots, colours, width=THIN, snow=None):
    out = []
    for x, y, h in spots:
        out += k.pine(x, y, h, colours[0], colours[1], TIMBER, width, snow=snow, shadow=False)
    return out


def hut(x, y, w, h, wall, roof):
    return k.soft_shadow(x + 3, y, w * 0.65, 3) + k.house(x, y, w, h, wall, roof, THIN, "#2B2118")


# ---- the ten places ------------------------------------------------------------------------

def bandits_hill():
    """黑松林山寨: a stockade among black pines on a low hill, by day."""
    out = ground(108, [(4, 160, 0.3)], "#7DA356")
    out += pines([(12, 100, 60), (30, 104, 48), (206, 102, 56), (226, 98, 62), (188, 108, 40)], DARK_PINE)
    out += ground(128, [(6, 230, 1.2)], "#8DB45E")
    out += k.palisade(52, 182, 118, 30, TIMBER, THIN, step=10)
    out.append(k.rect(104, 94, 28, 24, darker(TIMBER, 0.45), THIN))
    out += hut(82, 92, 30, 20, "#8A6A48", THATCH)
    out += hut(150, 94, 26, 18, "#8A6A48", THATCH)
    out += k.flag(118, 90, 30, ENEMY_CLOTH, THIN)
    out += pines([(20, 152, 52), (44, 156, 40), (222, 154, 50)], DARK_PINE, LW)
    return scene([(0, "#77B0DB"), (1, "#DCEEF3")], out)


def rail_fence(x0, x1, y, h, wood):
    """Posts with two rails across them, standing on y."""
    out = [k.line([(x0, y - h * 0.75), (x1, y - h * 0.75)], wood, 2.2),
           k.line([(x0, y - h * 0.3), (x1, y - h * 0.3)], wood, 2.2)]
    x = x0
    while x <= x1 + 0.1:
        out.append(k.rect(x - 1.6, y - h, 3.2, h, lighter(wood, 0.1), 1.2))
        x += (x1 - x0) / 4
    return out


def wolf_valley():
    """狼嚎谷: a moonlit valley, a wolf howling from a rock against the moon above a sheep fold."""
    out = [k.circle(74, 50, 40, "#FFF0C8", opacity=0.1), k.circle(74, 50, 26, "#FBEFD0", THIN)]
    for x, y in ((130, 22), (160, 40), (190, 16), (214, 34), (226, 62), (20, 20), (112, 60)):
        out.append(k.circle(x, y, 1.2, "#FFF6E0"))
    out += k.band([(-6, 86), (50, 92), (100, 112), (140, 122)], H + 4, "#3F4B5E", LW)
    out += k.band([(110, 128), (160, 98), (200, 86), (246, 80)], H + 4, "#46536A", LW)
    out += pines([(196, 92, 30), (212, 88, 34), (230, 90, 30), (180, 100, 24)], DARK_PINE)
    out += ground(138, [(3, 200, 0.5)], "#556377")
    # the fold: three sheep huddled behind a rail fence
    for x, y in ((150, 140), (166, 143), (182, 139)):
        out.append(k.ellipse(x, y, 8, 5.5, "#E4DED4", THIN))
        out.append(k.circle(x + 7, y - 3, 3.2, "#4A4550", 1.4))
    out += rail_fence(136, 200, 152, 14, "#8A6A48")
    out += k.rock(66, 124, 70, 40, "#6E7584", LW)
    out += wolf(64, 88, 1.05, fill="#77737F")
    return scene([(0, "#1D2745"), (1, "#4E5A80")], out)


def boar_ridge():
    """野猪岭: a ridge with rooted-up fields, a bandits' tower among the trees on top."""
    out = k.band([(-6, 84), (60, 62), (140, 56), (200, 70), (246, 80)], H + 4, "#7A9C52", LW)
    out += pines([(150, 62, 36), (170, 66, 30), (196, 72, 32), (126, 60, 28)], PINE)
    out += k.watchtower(172, 66, 24, 50, TIMBER, ENEMY_CLOTH, THIN)
    out += ground(104, [(5, 210, 2.1)], "#9BBF63")
    # the field, its rows broken where the boars have dug
    field = [(10, 112), (150, 104), (180, 134), (-6, 146)]
    out.append(path(k.poly(field), "#C7B25A", width=THIN))
    for i in range(1, 6):
        t = i / 6
        a = (10 + (-6 - 10) * t, 112 + (146 - 112) * t)
        b = (150 + (180 - 150) * t, 104 + (134 - 104) * t)
        mid = ((a[0] + b[0]) / 2 + 10 * (i % 2), (a[1] + b[1]) / 2)
        out.append(k.line([a, (mid[0] - 14, mid[1])], "#9E8A44", 1.6))
        out.append(k.line([(mid[0] + 10, mid[1]), b], "#9E8A44", 1.6))
    for x, y in ((84, 124), (58, 134), (112, 116)):
        out.append(k.ellipse(x, y, 9, 4, "#8A6A48"))
    out += boar(190, 150, 1.5, flip=True)
    return scene([(0, "#86BDE0"), (1, "#E6F1EC")], out)


def old_post_road():
    """废弃驿道: an old post road under a dull sky, its waystation roofless, a cart wheel in the
    weeds, a dead tree."""
    out = ground(92, [(3, 180, 0.7)], "#9A9A72")
    road = [(118, 94), (126, 94), (168, H + 4), (66, H + 4)]
    out.append(path(k.poly(road), "#C9B48A", width=THIN))
    # the ruined waystation: walls standing, half its roof fallen in
    out += k.soft_shadow(52, 118, 36, 4)
    out.append(k.rect(22, 84, 58, 34, "#B7A58A", LW))
    out.append(path(k.poly([(22, 84), (34, 84), (34, 70), (22, 76)]), "#B7A58A", width=THIN))
    out.append(path(k.poly([(16, 86), (50, 60), (58, 66), (40, 86)]), "#8E7A5C", width=THIN))
    for x in (58, 66, 74):
        out.append(k.line([(x, 84), (x - 14, 66 + (x - 58) * 0.6)], TIMBER, 2.2))
    out.append(k.rect(34, 98, 10, 20, "#3E3226", THIN))
    out.append(path(k.poly([(58, 96), (70, 96), (70, 108), (58, 108)]), "#3E3226", width=THIN))
    # the wheel in the weeds, the dead tree
    out.append(k.circle(196, 134, 13, "none", 3))
    for a, b in (((183, 134), (209, 134)), ((196, 121), (196, 147)), ((187, 125), (205, 143))):
        out.append(k.line([a, b], OUTLINE, 2))
    out.append(k.line([(174, 122), (172, 84), (160, 66)], "#5E4A3C", 4))
    out.append(k.line([(172, 96), (186, 78)], "#5E4A3C", 3))
    out.append(k.line([(171, 106), (158, 96)], "#5E4A3C", 2.5))
    out += k.flag(98, 110, 26, ENEMY_CLOTH, THIN)
    for x, y in ((14, 150), (228, 150), (150, 124)):
        for dx in (-4, 0, 4):
            out.append(k.line([(x, y), (x + dx, y - 9 + abs(dx))], "#6E6A48", 1.6))
    return scene([(0, "#A5A9AE"), (1, "#E5D9BE")], out)


def horse_thieves():
    """马贼营: tents deep in the grassland at dusk, horses tethered by the fire."""
    out = ground(86, [(2, 230, 0.2)], "#8F9E5A")
    out += ground(112, [(4, 200, 1.0)], "#A3AE62")
    out += k.tent(60, 100, 40, 32, ENEMY_CLOTH, THIN)
    out += k.tent(100, 94, 32, 26, mix(ENEMY_CLOTH, "#C9A66B", 0.35), THIN)
    out += k.tent(196, 102, 44, 34, ENEMY_CLOTH, THIN)
    out += k.flag(140, 92, 36, "#2B2118", THIN)
    out += k.fire(140, 128, 12, THIN)
    out += horse(96, 138, 1.05)
    out += horse(190, 142, 1.1, fill="#4A3A30", flip=True)
    for x in (10, 30, 226):
        for dx in (-4, 0, 4):
            out.append(k.line([(x, 156), (x + dx, 144 + abs(dx))], "#6E7A3E", 1.8))
    return scene([(0, "#6C7EA8"), (0.7, "#E8A66E"), (1, "#F2C583")], out)


def rebel_outpost():
    """叛军哨寨: a pass between two cliffs shut by a stockade, the rebels' flag over it."""
    out = k.band([(-6, 40), (30, 30), (64, 46), (84, 96)], H + 4, "#8E8A80", LW, rounded=False)
    out += k.band([(150, 100), (172, 44), (206, 28), (246, 36)], H + 4, "#8E8A80", LW, rounded=False)
    out.append(path(k.poly([(30, 30), (64, 46), (72, 80), (44, 58)]), "#A8A398"))
    out.append(path(k.poly([(172, 44), (206, 28), (198, 62), (178, 80)]), "#A8A398"))
    out += ground(116, [(3, 200, 0.5)], "#8FA866")
    out.append(path(k.poly([(112, 116), (126, 116), (150, H + 4), (86, H + 4)]), "#C9B48A"))
    out += k.palisade(74, 164, 118, 24, TIMBER, THIN, step=9)
    out.append(k.rect(108, 98, 24, 20, darker(TIMBER, 0.45), THIN))
    out += k.watchtower(90, 104, 22, 46, TIMBER, SLATE, THIN)
    out += k.flag(150, 98, 46, ENEMY_CLOTH, THIN)
    out += pines([(16, 150, 44), (224, 152, 46)], PINE, LW)
    return scene([(0, "#8DB6D4"), (1, "#E9E3CF")], out)


def barbarian_camp():
    """北境蛮族营地: hide tents over the border river in the snow, camp fires all along, an
    axe raised on a pole."""
    out = k.band([(-6, 58), (40, 44), (90, 56), (150, 40), (200, 52), (246, 46)], H + 4, "#B4C0CC", THIN)
    out += ground(82, [(3, 190, 0.4)], "#E6ECF0")
    out += pines([(20, 84, 30), (36, 86, 24), (214, 82, 30), (228, 84, 24)], DARK_PINE, snow="#FFFFFF")
    for x, y, w in ((56, 104, 34), (104, 98, 30), (150, 104, 36), (196, 100, 30)):
        out += k.tent(x, y, w, w * 1.1, "#8A6A48", THIN)
    for x, y in ((80, 112), (128, 110), (176, 114)):
        out += k.fire(x, y, 9, THIN)
    # the axe on its pole
    out.append(k.line([(214, 118), (214, 70)], "#5B3A21", 3))
    for side in (1, -1):
        out.append(path(f"M214,77 L{214 + side * 10},70 Q{214 + side * 19},80 {214 + side * 10},90 "
                        f"L214,83Z", "#B9C2CA", width=THIN))
    out += ground(122, [(2, 230, 1.6)], "#DDE5EA")
    river = [(-6, 128), (246, 124), (246, 144), (-6, 148)]
    out.append(path(k.poly(river), "#6F8FA6", width=THIN))
    for x, y in ((40, 136), (120, 134), (190, 135)):
        out.append(k.line([(x - 14, y), (x + 14, y - 1)], "#A9C4D4", 2))
    out += ground(152, [(2, 160, 0.3)], "#EEF2F4")
    return scene([(0, "#8F9DAE"), (1, "#DCE2E6")], out)


def rebel_fortress():
    """叛军要塞: the rebels' stronghold on a sheer cliff under a storm, the black knights'
    banner on its keep."""
    top = 84
    cliff = [(60, H + 4), (72, top + 28), (66, top + 6), (84, top), (176, top), (186, top + 14),
             (180, top + 40), (192, H + 4)]
    out = ground(134, [(3, 210, 0.9)], "#5E6B56")
    out.append(path(k.poly(cliff), "#7E776E", width=LW))
    out.append(path(k.poly([(72, top + 28), (66, top + 6), (84, top), (100, top + 2), (90, top + 40),
                            (76, top + 60)]), "#948D82"))
    for a, b in (((120, top + 20), (114, top + 60)), ((150, top + 16), (158, top + 50)),
                 ((100, top + 46), (96, H))):
        out.append(k.line([a, b], darker("#7E776E", 0.3), 1.6))
    out += k.tower(128, top - 6, 22, 28, darker(STONE, 0.1), "#2E2A32", THIN, pennant="#1E1B22")
    out += k.crenel_wall(80, 180, top + 2, 20, STONE, THIN, tooth=6)
    out += k.tower(90, top + 2, 16, 32, STONE, "#2E2A32", THIN)
    out += k.tower(170, top + 2, 16, 28, STONE, "#2E2A32", THIN)
    out.append(k.rect(122, top - 10, 12, 12, darker(STONE, 0.5), THIN))
    out.append(k.line([(198, 14), (188, 34), (196, 34), (188, 54)], "#FFE7A0", 2.4))
    out += pines([(14, 152, 44), (34, 156, 34), (222, 154, 46)], DARK_PINE, LW)
    return scene([(0, "#3C4254"), (1, "#8C8F98")], out)


def bear_cave():
    """熊王洞: a cave in the deep woods, the bear king's eyes in its dark, its hoard spilling out
    of the mouth."""
    out = k.band([(-6, 54), (60, 28), (120, 22), (180, 34), (246, 50)], H + 4, "#77706A", LW)
    out.append(path(k.poly([(60, 28), (120, 22), (104, 60), (70, 76)]), "#8C857E"))
    out.append(path("M70,140 L74,100 Q80,66 120,62 Q160,66 166,100 L170,140Z", "#1E1A1C", width=LW))
    # the bear: a dark bulk, round ears, glowing eyes
    out.append(k.ellipse(120, 112, 30, 22, "#3B2A22"))
    out.append(k.circle(104, 88, 6, "#3B2A22"))
    out.append(k.circle(136, 88, 6, "#3B2A22"))
    out.append(k.circle(111, 100, 2.6, "#F2C46B"))
    out.append(k.circle(129, 100, 2.6, "#F2C46B"))
    out.append(k.ellipse(120, 110, 8, 5, "#5A4034"))
    out += ground(140, [(2, 180, 0.8)], "#5D7A44")
    # the hoard: a chest and heaped coins
    out.append(path("M128,148 Q146,128 166,148Z", "#E0B04A", width=THIN))
    for x, y in ((138, 142), (150, 138), (158, 144), (144, 146)):
        out.append(k.circle(x, y, 2.6, "#F4D27A", 1.2))
    out.append(k.rect(96, 132, 22, 16, "#8A5A36", THIN))
    out.append(k.rect(96, 132, 22, 5, "#A9472F", THIN))
    out.append(k.rect(105, 136, 4, 4, "#F4D27A"))
    out += pines([(12, 140, 72), (40, 146, 56), (204, 144, 66), (230, 140, 76)], DARK_PINE, LW)
    return scene([(0, "#4C6070"), (1, "#A9B8B0")], out)


DRAGON = dict(
    body=[(-16, -6), (-10, -13), (0, -15), (10, -13), (18, -8), (20, -2), (8, 0), (-6, 0), (-14, -2)],
    neck=[(-10, -12), (-18, -22), (-24, -30), (-30, -34), (-40, -34), (-45, -31), (-36, -28),
          (-30, -26), (-22, -16), (-14, -6)],
    horn=[(-31, -33), (-25, -42), (-35, -35)],
    wing=[(-2, -14), (4, -40), (14, -52), (30, -58), (26, -46), (36, -44), (27, -34), (34, -28),
          (20, -24), (22, -16), (8, -12)],
    far_wing=[(-8, -13), (-12, -36), (-4, -48), (2, -30)],
    tail=[(16, -6), (28, 0), (38, 10), (44, 22), (50, 22), (42, 26), (32, 12), (20, 2)],
)


def dragon(x, y, s):
    """The old dragon on its summit at (x, y), facing left: a wing raised, fire from its jaws."""
    dark, wing = "#2A1E22", "#45303A"
    lw = THIN / s
    parts = [path(k.poly(DRAGON["far_wing"]), darker(wing, 0.25), width=lw),
             path(k.poly(DRAGON["tail"]), dark, width=lw),
             path(k.poly(DRAGON["wing"]), wing, width=lw),
             path(k.poly([(4, -40), (14, -52), (30, -58), (10, -30)]), lighter(wing, 0.12)),
             path(k.poly(DRAGON["body"]), dark, width=lw),
             path(k.poly(DRAGON["neck"]), dark, width=lw),
             path(k.poly(DRAGON["horn"]), dark, width=lw),
             k.circle(-36, -31, 1.3, "#FFD35C"),
             path("M-45,-31 Q-60,-38 -74,-30 Q-62,-28 -58,-20 Q-52,-28 -44,-29Z", "#F08A3A", width=lw),
             path("M-46,-31 Q-56,-34 -64,-30 Q-57,-28 -55,-25 Q-51,-30 -46,-30Z", "#FFD35C")]
    return [f'<g transform="translate({k.n(x)},{k.n(y)}) scale({k.n(s)})">{"".join(parts)}</g>']


def dragon_peak():
    """龙眠山: the old dragon awake on its peak against a burning sky, fire on the wind, the
    black knights' banners on the slopes below."""
    out = [k.circle(150, 56, 64, "#FFB347", opacity=0.16)]
    out += k.band([(-6, 118), (40, 100), (84, 112), (118, 90), (150, 72), (178, 88), (206, 96),
                   (246, 110)], H + 4, "#4A3A3E", LW, rounded=False)
    out.append(path(k.poly([(150, 72), (118, 90), (104, 112), (140, 94)]), "#5E4A4C"))
    out += dragon(150, 74, 1.05)
    out += k.band([(-6, 136), (60, 126), (120, 138), (180, 128), (246, 136)], H + 4, "#33282C", LW)
    out += k.flag(44, 132, 30, "#1E1B22", THIN)
    out += k.flag(206, 132, 30, "#1E1B22", THIN)
    for x, y in ((60, 60), (24, 84), (214, 40), (226, 72), (30, 30)):
        out.append(k.circle(x, y, 1.4, "#FFB347"))
    return scene([(0, "#3A1E2A"), (0.55, "#A8442E"), (1, "#F2A14A")], out)


TARGETS = [bandits_hill, wolf_valley, boar_ridge, old_post_road, horse_thieves, rebel_outpost,
           barbarian_camp, rebel_fortress, bear_cave, dragon_peak]


def target(i):
    return TARGETS[i]()
