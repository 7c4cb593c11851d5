"""The interface's pieces: the tutorial's hand, the menu's glow, the lottery's lock, stars,
the portrait frame, the season's banner, the title's ornament, the small buttons' signs and the
game's crest, which is also the application icon."""
import math

import style
from style import OUTLINE, darker, group, lighter
from icon_kit import (SKIN_TONE, U, W, along, arc, circle, cubic_at_y, cubic_tail, diamond, ellipse,
                      line, lit, midpoint, n, picture, poly, pts, rim, rotated, smooth, smooth_open,
                      sparkle, star_points, stroked)


def hand():
    # Drawn pointing straight up with the fingertip at the origin, then turned up-left.
    silhouette = ("M-5 1A5 5 0 0 1 5 1L5 21Q8 17 11.2 20Q14 17 17 20.5Q20.5 18.5 22.5 23L23 37"
                  "Q23 46 14 46L1 46Q-7.5 46 -9 38L-10 33Q-15.5 29 -13.5 24.5Q-11 21.5 -5 25.5Z")
    shade = "M23 30L23 37Q23 46 14 46L1 46Q-5 46 -7.5 41Q6 43 14 40Q20 37 23 30Z"
    shine = "M-2.5 1.5A2.5 2.5 0 0 1 1 -0.5L1 20L-2.5 22Z"
    creases = line("M11.2 20L11.2 27M17 20.5L17 27.5M5 21L5 31M-9.5 33Q-4 34 -1 30",
                   darker(SKIN_TONE, 0.32), W * 0.75)
    nail = line("M-2 -1.5Q0 -2.8 2 -1.5", lighter(SKIN_TONE, 0.5), 1.2)
    cuff = "M-11.5 45L24.5 45L24.5 55Q6.5 57.5 -11.5 55Z"
    return picture([group([lit(silhouette, SKIN_TONE, shine, shade), creases, nail,
                           lit(cuff, style.CREAM, None, "M-11.5 51.5Q6.5 54 24.5 51.5L24.5 55"
                                                       "Q6.5 57.5 -11.5 55Z")],
                          transform="translate(8 7) rotate(-36) scale(1.05)")])


def menu_highlight():
    # A soft glow of nested shapes, each a little smaller and brighter; a glow has no outline,
    # so the sparkles at its rim carry it.
    w, h = 90, 100
    layers = []
    steps = 16
    for i in range(steps):
        t = i / (steps - 1)
        layers.append(ellipse(45, 52, 44 - 32 * t, 49 - 35 * t,
                              style.mix("#F2B33D", "#FFF3C4", t), 0, opacity=n(0.08 + 0.04 * t)))
    glint = lighter(style.GOLD, 0.65)
    stars = [sparkle(16, 22, 6, glint), sparkle(75, 30, 4.5, glint), sparkle(71, 83, 3.6, glint),
             sparkle(19, 78, 2.8, glint)]
    return picture(layers + stars, w, h)


def lock():
    shackle = "M22 32L22 20A10 10 0 0 1 42 20L42 32"
    body = "M12 30Q12 27 15 27L49 27Q52 27 52 30L52 54Q52 58 48 58L16 58Q12 58 12 54Z"
    shine = "M15 30L49 30L49 34L15 34Z"
    shade = "M12 50L52 50L52 54Q52 58 48 58L16 58Q12 58 12 54Z"
    keyhole = "M32 36A4.2 4.2 0 0 1 34.2 43.8L35.5 50L28.5 50L29.8 43.8A4.2 4.2 0 0 1 32 36Z"
    return picture([stroked(shackle, "#8F949A", 5.5, W), line("M24.5 21A7.5 7.5 0 0 1 30 13.5",
                                                                 "#C9CED3", 1.6),
                    lit(body, style.GOLD, shine, shade),
                    style.path(keyhole, style.INK, width=n(W * 0.6)),
                    circle(17.5, 52.5, 1.6, darker(style.GOLD, 0.4), 0),
                    circle(46.5, 52.5, 1.6, darker(style.GOLD, 0.4), 0)])


def star(filled=True):
    outline = star_points(32, 34, 29, 12.5)
    parts = []
    if filled:
        parts.append(poly(outline, style.GOLD))
        # Each arm is lit on the side that faces the upper left.
        centre = (32, 34)
        for i in range(0, 10, 2):
            tip, left_notch = outline[i], outline[(i - 1) % 10]
            right_notch = outline[(i + 1) % 10]
            a = math.atan2(tip[1] - centre[1], tip[0] - centre[0])
            facing_light = math.cos(a - math.radians(-135)) > -0.2
            facet = [centre, left_notch, tip] if facing_light else [centre, tip, right_notch]
            tone = lighter(style.GOLD, 0.35) if facing_light else darker(style.GOLD, 0.18)
            parts.append(poly(facet, tone, 0))
        parts.append(poly(outline, "none"))
    else:
        parts.append(poly(outline, darker(style.PARCHMENT, 0.2)))
        parts.append(poly(star_points(32, 34, 19, 8.2), darker(style.PARCHMENT, 0.28), 0))
    return picture(parts)


def frame_portrait():
    # Grey and white so the game's tint (multiplied in) gives it the rank's colour.
    size, c = 128, 64
    r_out, r_in = 62, 53
    ring, mid = r_out - r_in, (r_out + r_in) / 2
    w = style.outline_width(size)
    studs = [poly(diamond(c + mid * math.cos(math.radians(a)), c + mid * math.sin(math.radians(a)),
                          6.5), "#FFFFFF", w * 0.8) for a in (-90, 0, 90, 180)]
    return picture([circle(c, c, mid, "none", 0, stroke="#E2E2E2", stroke_width=n(ring)),
                    line(arc(c, c, mid, 165, 255), "#FFFFFF", ring * 0.55),
                    line(arc(c, c, mid, -15, 75), "#ABABAB", ring * 0.55),
                    circle(c, c, r_out, "none", w), circle(c, c, r_in, "none", w),
                    circle(c, c, r_in + 2.2, "none", 0, stroke="#8A8A8A", stroke_width="1.2",
                           stroke_opacity="0.6")] + studs, size, size)


def banner_season():
    # A ribbon, its ends folded back behind the middle, the middle left plain for the name.
    w, h = 520, 120
    ow = W * 1.2
    cloth = style.BRICK
    band = "M70 22Q260 6 450 22L450 94Q260 78 70 94Z"
    top_light = "M70 22Q260 6 450 22L450 30Q260 14 70 30Z"
    bottom_dark = "M70 86Q260 70 450 86L450 94Q260 78 70 94Z"
    tail = [(96, 40), (8, 40), (34, 71), (8, 102), (96, 102)]
    fold = [(70, 94), (96, 102), (96, 88)]
    ends = []
    for mirror in (False, True):
        for points, tone in ((tail, darker(cloth, 0.22)), (fold, darker(cloth, 0.45))):
            ends.append(poly([(w - x, y) for x, y in points] if mirror else points, tone, ow))
    trims = [line(d, style.GOLD, 3) for d in ("M74 32Q260 16 446 32", "M74 84Q260 68 446 84")]
    return picture(ends + [style.path(band, cloth), style.path(top_light, lighter(cloth, 0.22)),
                           style.path(bottom_dark, darker(cloth, 0.15)), *trims, rim(band, ow)],
                   w, h)


def leaf(base, angle, length, tone):
    x, y = base
    points = [(x, y), (x + length * 0.4, y - length * 0.26), (x + length, y),
              (x + length * 0.4, y + length * 0.26)]
    return style.path(smooth(rotated(points, angle, x, y)), tone, width=n(W * 1.2))


def laurel(points, side, length=36):
    """A branch of laurel along a path of (x, y) points, its leaves in pairs pointing onwards
    and one more at its end; `side` is 1 for a branch on the left, -1 on the right."""
    leaves = []
    for a, b in zip(points, points[1:]):
        heading = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        for turn in (-40, 40):
            tone = lighter(style.LEAF) if turn * side < 0 else style.LEAF
            leaves.append(leaf(midpoint(a, b), heading + turn * side, length, tone))
    a, b = points[-2:]
    leaves.append(leaf(b, math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])), length,
                       lighter(style.LEAF)))
    return leaves + [stroked(smooth_open(points), style.TIMBER, 4, W * 1.2)]


def quill(tip, base, width, ink_length):
    """A feather pen from the tip of its vane to where the vane ends; the nib goes on from there."""
    left = [(0.12, 0.45), (0.4, 0.95), (0.52, 0.7), (0.58, 0.98), (0.85, 0.55), (0.97, 0.12)]
    right = [(0.8, -0.35), (0.45, -0.62), (0.15, -0.4)]
    vane = [tip] + [along(tip, base, t, f * width) for t, f in left + right]
    dark = [tip] + [along(tip, base, t, f * width) for t, f in [(0.97, 0.12)] + right]
    nib_end = along(tip, base, 1 + ink_length, 0)
    nib = [along(tip, base, 0.96, 0.22 * width), nib_end, along(tip, base, 0.96, -0.22 * width)]
    d = f"M{pts(vane)}Z"
    return [poly(nib, style.INK), style.path(d, style.CREAM),
            style.path(f"M{pts(dark)}Z", darker(style.CREAM, 0.14)), rim(d),
            line(f"M{pts([along(tip, base, 0.04, 0)])}L{pts([along(tip, base, 1.0, 0)])}",
                 darker(style.CREAM, 0.4), W * 0.55)]


def emblem(x, y, size, width=W):
    """The game's crest on the 64-unit square, placed at (x, y) at `size` units: a tower on a
    blue shield by the mere, a quill beside it."""
    shield = "M4 4L60 4L60 29C60 47 48 56 32 62C16 56 4 47 4 29Z"
    field = "M10.5 10.5L53.5 10.5L53.5 29C53.5 43 44 50.5 32 55C20 50.5 10.5 43 10.5 29Z"
    # The mere fills the shield below a wavy line at y = 44, its edge the shield's own curve.
    t = cubic_at_y((60, 29), (60, 47), (48, 56), (32, 62), 44)
    edge = cubic_tail((60, 29), (60, 47), (48, 56), (32, 62), t)
    shore = edge[0][0]
    hump = (2 * shore - 64) / 6
    start = 64 - shore
    wave = f"M{n(start)} 44Q{n(start + hump / 2)} 41 {n(start + hump)} 44" + "".join(
        f"T{n(start + hump * k)} 44" for k in range(2, 7))
    mirror = [(64 - px, py) for px, py in reversed(edge)]
    water = (wave + f"L{n(shore)} 44C{pts(edge[1:])}C{pts(mirror[1:])}Z")
    ring = shield + field
    tower = [(14, 14), (19, 14), (19, 18), (22.5, 18), (22.5, 14), (27.5, 14), (27.5, 18), (31, 18),
             (31, 14), (36, 14), (36, 23), (33.5, 23), (33.5, 46), (16.5, 46), (16.5, 23), (14, 23)]
    shaded = [(27.5, 14), (27.5, 18), (31, 18), (31, 14), (36, 14), (36, 23), (33.5, 23),
              (33.5, 46), (27.5, 46)]
    door = "M21.5 46L21.5 39.5Q25 35.5 28.5 39.5L28.5 46Z"
    children = [style.path(field, style.PLAYER_CLOTH),
                style.path(water, style.SKY), line(wave, OUTLINE, width * 0.8),
                poly(tower, lighter(style.STONE, 0.45), width),
                poly(shaded, lighter(style.STONE, 0.12), 0),
                poly(tower, "none", width),
                style.path(door, style.INK, width=n(width * 0.6)),
                poly([(23.5, 27), (26.5, 27), (26.5, 32), (23.5, 32)], style.INK, 0),
                style.path(ring, style.GOLD, fill_rule="evenodd"),
                style.path("M4 4L60 4L60 10.5L10.5 10.5L10.5 29C10.5 36 12 41 15 45L9 48"
                           "C5.5 42 4 36 4 29Z", lighter(style.GOLD, 0.3)),
                rim(shield, width),
                *quill((59, 9), (38, 47), 11, 0.17)]
    return group(children, transform=f"translate({n(x)} {n(y)}) scale({n(size / U)})")


def title_logo():
    # The name is written by the game in the empty middle, between the two flourishes.
    w, h = 640, 280
    left = [(306, 252), (240, 250), (170, 240), (110, 218), (66, 184), (40, 142), (34, 98),
            (46, 60)]
    right = [(w - x, y) for x, y in left]
    flourish = []
    for x0, x1, y in ((130, 258, 54), (382, 510, 54), (150, 490, 214)):
        flourish += [stroked(f"M{x0} {y}L{x1} {y}", style.GOLD, 4.5),
                     poly(diamond(x0, y, 8, 7), style.GOLD), poly(diamond(x1, y, 8, 7), style.GOLD)]
    flourish.append(poly(diamond(320, 214, 12, 10), lighter(style.GOLD, 0.3)))
    bow = [poly([(320, 254), (292, 240), (294, 268)], style.BRICK),
           poly([(320, 254), (348, 240), (346, 268)], darker(style.BRICK, 0.15)),
           circle(320, 254, 7, darker(style.BRICK, 0.3))]
    return picture(laurel(left, 1) + laurel(right, -1) + flourish + bow
                   + [emblem(276, 8, 88, W * 1.2)], w, h)


def close():
    return picture([stroked("M17 17L47 47M47 17L17 47", style.BRICK, 9),
                    line("M17 17L31 31M47 17L40 24", lighter(style.BRICK, 0.35), 3)])


def arrow(pointing_right):
    right = [(8, 25), (30, 25), (30, 10), (56, 32), (30, 54), (30, 39), (8, 39)]
    upper = [(8, 25), (30, 25), (30, 10), (56, 32), (8, 32)]
    shape_ = right if pointing_right else [(64 - x, y) for x, y in right]
    light = upper if pointing_right else [(64 - x, y) for x, y in upper]
    return picture([poly(shape_, style.GOLD), poly(light, lighter(style.GOLD, 0.3), 0),
                    poly(shape_, "none")])


def check():
    return picture([stroked("M11 34L26 49L54 16", style.LEAF, 9),
                    line("M13 34L26 47", lighter(style.LEAF, 0.35), 2.6)])


def app_icon():
    # Thicker lines than the rest, so the emblem still reads at 16 px.
    return picture([emblem(0, 0, U, 2.6)])
