"""Horses and the beasts among the enemies, turned three-quarters to the viewer's right (the
way a fighter's weapon points), in the fighters' outline and light."""
import style
from figures_kit import (BONE, STEEL, circle, d, dot, ellipse_d, flat, glint, limb, line_d, poly,
                         solid, stroke)

W = 2
CLAW = "#F1E6CC"


def leg(top, foot, colour, thick=5.2, hoof=None, w=W):
    out = [limb([top, foot], colour, thick, w)]
    if hoof:
        x, y = foot
        out.append(solid(poly([(x - 2.4, y - 1.2), (x + 2.6, y - 1.2), (x + 2.8, y + 1.4),
                               (x - 2.6, y + 1.4)]), hoof, w * 0.8, 0))
    return out


def horse(coat, saddle, barding=None, chanfron=None, trim=None, mane=None):
    """A horse; returns its parts behind the rider under "back" and over the rider's seat
    under "front"."""
    mane = mane or style.darker(coat, 0.45)
    far = style.darker(coat, 0.2)
    hoof = "#3A2A20"
    back = [solid(d("M", 14.5, 37, "Q", 6, 38, 6.5, 52, "Q", 10, 47, 12, 50, "Q", 12, 45, 16,
                    42, "Z"), mane, W, 0.3)]
    back += leg((19, 44), (17.5, 56.6), far, hoof=hoof)
    back += leg((43, 44), (45.5, 56.6), far, hoof=hoof)
    body = d("M", 13.5, 40, "Q", 13.5, 33.5, 22, 33.5, "L", 41, 33.5, "Q", 49.5, 34, 50, 40.5,
             "Q", 49.5, 48, 42, 48.6, "L", 21, 48.6, "Q", 13, 48, 13.5, 40, "Z")
    neck = d("M", 39, 37, "L", 43.5, 24.5, "Q", 46, 19.5, 51, 20, "L", 54.5, 24.5, "L", 50.5,
             41, "Z")
    head = d("M", 46.5, 21, "Q", 50, 16.5, 53.5, 18.6, "L", 59.6, 29.6, "Q", 60.4, 33.6, 57,
             33.8, "Q", 54.4, 33.8, 52.6, 31, "L", 48, 26.4, "Z")
    back.append(solid(poly([(47.5, 19.5), (47.6, 13.6), (51, 18.4)]), coat, W, 0.3))
    if barding:
        # A cloth caparison down to the knees with a scalloped hem, and a steel face plate.
        back.append(solid(neck, barding, W, 0.3))
        back.append(solid(head, coat, W, 0.3))
        back += leg((24, 46), (23.5, 57), coat, hoof=hoof)
        back += leg((46, 46), (48, 57), coat, hoof=hoof)
        hem = d("M", 12.5, 40, "Q", 12.5, 32.5, 22, 32.5, "L", 41, 32.5, "Q", 51, 33, 51, 41,
                "L", 51, 51, "Q", 48.2, 54, 45.5, 51, "Q", 42.8, 54, 40, 51, "Q", 37.2, 54,
                34.5, 51, "Q", 31.8, 54, 29, 51, "Q", 26.2, 54, 23.5, 51, "Q", 20.8, 54, 18, 51,
                "Q", 15.2, 54, 12.5, 51, "Z")
        back.append(solid(hem, barding, W, 0.3, at=(0.12, 0.12)))
        back.append(line_d(d("M", 13.5, 48.4, "L", 50, 48.4), 1.6, trim or style.GOLD))
        back.append(solid(d("M", 49.5, 19.6, "Q", 52.5, 18.4, 54, 20.6, "L", 59, 29.4, "Q",
                            57, 31, 55, 29, "Z"), chanfron or STEEL, W * 0.8, 0.3))
        back.append(solid(d("M", 43, 26, "L", 45.5, 20.5, "Q", 47.5, 18.4, 50, 19.6, "L", 47,
                            27, "Z"), style.darker(barding, 0.15), 0, 0, stroke=False))
    else:
        back.append(solid(neck, coat, W, 0.3))
        back.append(solid(head, coat, W, 0.3, at=(0.2, 0.1)))
        back.append(solid(d("M", 46, 18.8, "Q", 42.6, 22, 41, 29, "L", 39.5, 35, "L", 42.5,
                            34, "L", 44.5, 26.5, "Q", 46, 22.5, 48.6, 20.6, "Z"), mane, W * 0.8,
                          0))
        back.append(solid(body, coat, W, 0.3, at=(0.15, 0.12)))
        back += leg((24, 46), (23.5, 57), coat, hoof=hoof)
        back += leg((46, 46), (48, 57), coat, hoof=hoof)
        back.append(glint(22, 37, 4, 1.6, coat, 0.25))
        # Bridle and reins.
        back.append(line_d(d("M", 51.5, 21.5, "L", 57, 31.4), 1.1, "#2A1A12"))
    back.append(dot(52.6, 24, 1.15, style.INK))
    back.append(dot(58.6, 31.4, 0.8, style.INK))
    # The saddle cloth in the rider's colours tells the side even on a dark horse.
    back.append(solid(d("M", 22, 33, "L", 38, 33, "L", 38.5, 43, "Q", 30, 45, 21.5, 43, "Z"),
                      saddle, W, 0.3))
    back.append(line_d(d("M", 22.6, 41.6, "Q", 30, 43.6, 37.8, 41.6), 1.2, trim or style.GOLD))
    return {"back": back, "front": []}


def paw_leg(points, colour, thick=5.4, w=W):
    """A beast's leg bent at its joint, ending in a paw."""
    x, y = points[-1]
    return [limb(points, colour, thick, w),
            solid(ellipse_d(x + 1.2, y + 0.2, 3, 1.8), colour, w * 0.8, 0)]


def wolf(cloth=None):
    coat, belly = "#8E8B86", "#C9C3B8"
    far = style.darker(coat, 0.2)
    out = [style.ground_shadow(31, 58.4, 22, 3.2)]
    out.append(solid(d("M", 16, 38, "Q", 6, 35, 3, 45, "Q", 7.5, 43.5, 9, 46, "Q", 11, 41.5, 17,
                       43, "Z"), coat, W, 0.3))
    out += paw_leg([(19, 44), (15.6, 51), (17.6, 57)], far)
    out += paw_leg([(40, 44), (41, 51), (42.6, 57)], far)
    out.append(solid(d("M", 14, 40, "Q", 14, 33, 24, 32.5, "L", 38, 31, "Q", 46, 30.6, 47.4, 37,
                       "Q", 47.5, 45, 40, 46, "L", 22, 47, "Q", 14, 47, 14, 40, "Z"), coat, W,
                     0.3, at=(0.15, 0.12)))
    out.append(flat(d("M", 20, 45.6, "Q", 30, 47.2, 40, 44.8, "Q", 30, 43, 20, 45.6, "Z"), belly))
    out += paw_leg([(24, 44), (20.6, 51.4), (23, 57.4)], coat, thick=6)
    out += paw_leg([(44, 43), (45, 50.6), (46.4, 57.4)], coat, thick=6)
    # The ruff, the head with its ears, and a snarl.
    out.append(solid(d("M", 38, 29.6, "L", 41, 27, "L", 42, 29, "L", 45, 27.4, "L", 45.4, 30,
                       "L", 48, 30.8, "L", 46, 42, "L", 38.5, 40, "Z"), style.lighter(coat, 0.15),
                     W, 0.25))
    out.append(solid(poly([(42.5, 25), (42.6, 17.6), (46.6, 23.6)]), far, W, 0.2))
    out.append(solid(d("M", 41, 32, "Q", 40, 24.6, 47, 23.6, "Q", 51, 23.2, 53, 25.6, "L", 59.6,
                       28.8, "Q", 61, 31.6, 58.4, 32.6, "L", 52.4, 34.2, "Q", 46, 38, 41, 32,
                       "Z"), coat, W, 0.3, at=(0.15, 0.1)))
    out.append(solid(poly([(45.6, 24.6), (47.6, 16.6), (50.6, 24)]), coat, W, 0.2))
    out.append(flat(poly([(47, 22.6), (47.9, 19), (49.4, 23)]), "#5E4A44"))
    out.append(flat(d("M", 52.6, 33.6, "L", 58.4, 32.4, "L", 57.6, 34.4, "Q", 55, 35.6, 52.6,
                      33.6, "Z"), "#6A2A22", 1))
    out.append(flat(poly([(54, 33.5), (54.6, 34.8), (55.3, 33.3), (56.2, 34.5), (56.6, 33)]),
                    CLAW))
    out.append(dot(59.4, 29.2, 1.2, style.INK))
    out.append(flat(ellipse_d(50.4, 27.2, 1.5, 1.1), style.GOLD))
    out.append(dot(50.7, 27.2, 0.6, style.INK))
    out.append(line_d(d("M", 48.4, 26, "L", 52, 26.6), 1, style.INK))
    return out


def boar(cloth=None):
    coat = "#5E4434"
    far = style.darker(coat, 0.2)
    hoof = "#2A1E16"
    out = [style.ground_shadow(33, 58.4, 22, 3.4)]
    out += leg((18, 48), (17.5, 57), far, thick=6, hoof=hoof)
    out += leg((41, 48), (42, 57), far, thick=6, hoof=hoof)
    out.append(line_d(d("M", 12.6, 40, "Q", 8, 38, 9.6, 35), 1.8, coat))
    # A bristled ridge along the back.
    ridge = [(14, 36)]
    for i in range(9):
        x = 16 + i * 3.3
        ridge += [(x, 27.4 - (0.6 if 2 < i < 7 else 0)), (x + 1.65, 30.4)]
    out.append(flat(poly(ridge + [(46, 33), (20, 36)]), style.darker(coat, 0.4), W))
    out.append(solid(d("M", 12, 44, "Q", 11, 30.5, 26, 29, "Q", 38, 28, 46, 33.4, "Q", 50.5, 39,
                       48.4, 46.4, "Q", 44, 51.2, 34, 51.2, "L", 20, 51.2, "Q", 12, 50.4, 12, 44,
                       "Z"), coat, W, 0.3, at=(0.15, 0.1)))
    out += leg((23, 49), (23.5, 57.6), coat, thick=6.4, hoof=hoof)
    out += leg((45, 47), (47.5, 57.6), coat, thick=6.4, hoof=hoof)
    out.append(solid(d("M", 41, 34, "Q", 49, 30.6, 55.6, 37.4, "L", 59.6, 40.6, "Q", 61.4, 46,
                       57, 47.4, "Q", 50, 49.4, 43.4, 46, "Z"), coat, W, 0.3, at=(0.15, 0.1)))
    out.append(solid(poly([(43.5, 33.2), (44, 27), (48.6, 32.6)]), coat, W, 0.2))
    out.append(solid(ellipse_d(59.4, 43.6, 2.2, 3.2), "#C98E7E", W * 0.8, 0.25))
    out.append(dot(59, 42.6, 0.6, style.INK))
    out.append(dot(59.4, 44.8, 0.6, style.INK))
    out.append(solid(d("M", 54, 46.5, "Q", 57.8, 46, 58, 38.6, "Q", 59.6, 45, 55.2, 48.4, "Z"),
                     BONE, W * 0.7, 0.2))
    out.append(flat(ellipse_d(50.4, 37.6, 1.3, 1.1), "#E0A030"))
    out.append(dot(50.6, 37.7, 0.6, style.INK))
    out.append(line_d(d("M", 48.4, 35.6, "L", 52, 36.6), 1.1, style.INK))
    return out


def great_bear(cloth=None):
    coat, muzzle = "#6B4A30", "#B08A64"
    out = [style.ground_shadow(32, 58.4, 21, 3.6)]
    for x in (24.5, 39.5):
        out.append(solid(d("M", x - 5.5, 47, "L", x + 5.5, 47, "L", x + 6, 58.4, "L", x - 6, 58.4,
                           "Z"), style.darker(coat, 0.1), W, 0.25))
        for c in (-3, 0, 3):
            out.append(stroke([(x + c, 57), (x + c, 59.4)], CLAW, 1.3))
    out.append(solid(d("M", 20, 29, "Q", 32, 23.5, 44, 29, "Q", 53.5, 39, 49, 50, "Q", 45, 56, 32,
                       56, "Q", 19, 56, 15, 50, "Q", 10.5, 39, 20, 29, "Z"), coat, W, 0.3,
                     at=(0.2, 0.12)))
    out.append(flat(d("M", 25, 38, "Q", 32, 34, 39, 38, "Q", 41, 48, 32, 52, "Q", 23, 48, 25, 38,
                      "Z"), style.lighter(coat, 0.2)))
    # Both forepaws raised, claws out.
    for s in (-1, 1):
        sx, px = 32 + s * 12, 32 + s * 22
        out.append(limb([(sx, 33), (32 + s * 19, 30), (px, 21.5)], coat, 10, W))
        out.append(circle(px, 20.5, 4.4, style.lighter(coat, 0.08), W, 0.25))
        for c in (-2.6, 0, 2.6):
            out.append(limb([(px + c, 17.6), (px + c * 1.3, 13.8)], CLAW, 2.6, W * 0.5))
    for s in (-1, 1):
        out.append(circle(32 + s * 8, 13.6, 3.6, coat, W, 0.25))
        out.append(dot(32 + s * 8, 13.9, 1.6, style.darker(coat, 0.35)))
    out.append(circle(32, 21.4, 9.6, coat, W, 0.25))
    out.append(solid(ellipse_d(32, 25.4, 5.2, 4.2), muzzle, W * 0.8, 0.25))
    out.append(flat(ellipse_d(32, 27.6, 2.8, 1.9), "#5A2418", 0.9))
    out.append(flat(poly([(30, 26.3), (30.6, 27.6), (31.2, 26.3)]), CLAW))
    out.append(flat(poly([(32.8, 26.3), (33.4, 27.6), (34, 26.3)]), CLAW))
    out.append(flat(ellipse_d(32, 23.4, 2, 1.3), style.INK))
    out.append(dot(28.2, 19.6, 1.25, style.INK))
    out.append(dot(35.8, 19.6, 1.25, style.INK))
    out.append(line_d(d("M", 26, 17, "L", 30, 18.4), 1.3, style.INK))
    out.append(line_d(d("M", 38, 17, "L", 34, 18.4), 1.3, style.INK))
    return out


def dragon(cloth=None):
    scale, belly, wing = "#3F6B58", "#D2B676", "#2D4C45"
    membrane = style.lighter(wing, 0.25)
    out = [style.ground_shadow(32, 58.4, 26, 3.6)]
    # Wings spread behind, the far one to the left.
    for tip, pts in (((20, 10.5), [(28, 32), (20, 10.5), (15, 16), (7, 15.5), (9.5, 23), (4, 29),
                                (15, 31.5), (18, 38)]),
                     ((42, 10), [(35, 31), (42, 10), (46, 14.5), (54, 12.5), (52.4, 20.5),
                                (58, 23), (48.6, 27), (44, 34)])):
        out.append(solid(poly(pts), membrane, W, 0.3, at=(0.2, 0.15)))
        for p in pts[2:-2:2]:
            out.append(stroke([pts[0], p], wing, 1.2))
        out.append(limb([pts[0], tip], wing, 4.2, W * 0.7))
    out.append(limb([(17, 45), (8, 47), (5, 55), (12, 57.4)], scale, 6, W))
    out.append(solid(poly([(10, 55), (16, 53.4), (15.4, 59.6)]), scale, W * 0.8, 0.2))
    out += leg((21, 46), (19, 57), style.darker(scale, 0.2), thick=6)
    out += leg((40, 46), (42, 57), style.darker(scale, 0.2), thick=6)
    body = d("M", 15, 44, "Q", 15, 32, 30, 31, "Q", 42, 30, 46, 36, "Q", 48.5, 46, 40.6, 50.4,
             "L", 22, 50.4, "Q", 15, 50, 15, 44, "Z")
    out.append(solid(body, scale, W, 0.3, at=(0.15, 0.1)))
    out.append(flat(d("M", 22, 49.6, "Q", 32, 51, 41, 48.6, "Q", 44, 43, 42, 39, "Q", 32, 45,
                      22, 49.6, "Z"), belly))
    for i in range(4):
        out.append(stroke([(28 + i * 3.6, 47.6 - i * 0.9), (27 + i * 3.6, 44.8 - i * 1.3)],
                          style.darker(belly, 0.25), 1))
    out += leg((26, 47), (26, 57.4), scale, thick=6.4)
    out += leg((44, 45), (47, 57.4), scale, thick=6.4)
    for x in (26, 47):
        for c in (-2.2, 0, 2.2):
            out.append(stroke([(x + c, 57.4), (x + c * 1.2, 59.6)], CLAW, 1.3))
    # The neck rises to a horned head breathing a glow.
    out.append(solid(d("M", 38, 38, "Q", 43, 28, 45, 22, "L", 52.5, 24, "Q", 50, 34, 47.5, 42,
                       "Z"), scale, W, 0.3))
    out.append(flat(d("M", 47.2, 41, "Q", 49.6, 33, 51.6, 25.6, "L", 49.6, 25.4, "Q", 47.5, 33,
                      45, 40, "Z"), belly))
    for y in (32, 37):
        out.append(solid(poly([(39 + (y - 32) * -0.4, y), (37 - (y - 32) * 0.3, y - 5),
                               (42 - (y - 32) * 0.5, y - 2)]), style.darker(scale, 0.25),
                         W * 0.7, 0))
    out.append(limb([(47, 17.4), (42, 11.4)], BONE, 3.4, W * 0.7))
    out.append(limb([(49.5, 16.4), (46.6, 10)], BONE, 3.2, W * 0.7))
    out.append(solid(d("M", 44, 21, "Q", 46, 14.5, 52.6, 15.6, "L", 59.4, 19.2, "Q", 62, 21.4,
                       60, 23.4, "L", 54, 27, "Q", 47, 28.2, 44, 21, "Z"), scale, W, 0.3,
                     at=(0.15, 0.1)))
    out.append(flat(d("M", 53.6, 24.6, "L", 60.4, 22.4, "L", 58.4, 26.2, "Q", 55.6, 27.4, 53.6,
                      24.6, "Z"), "#E8742C", 1))
    out.append(flat(ellipse_d(51, 19.4, 1.7, 1.2), style.GOLD))
    out.append(dot(51.3, 19.4, 0.6, style.INK))
    out.append(dot(58.6, 19.4, 0.7, style.INK))
    out.append(glint(48.6, 17.6, 1.6, 0.9, scale, 0.4))
    return out
