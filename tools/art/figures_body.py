"""A fighter on foot, seen from the front: legs, tunic, arms, head and headwear.

The picture is 64 units square; the feet stand at y 58 and the top 8 units stay empty for the
game's hit-point bar. Weapons and anything held sit on the viewer's right, the side the
picture faces when the game does not mirror it.
"""
import style
from figures_kit import (BONE, BRONZE, DARK_LEATHER, FUR, HAIRS, LEATHER, SKINS, STEEL, STRAW,
                         circle, d, dot, ellipse_d, flat, glint, limb, line_d, n, poly, solid,
                         stroke)

W = 2  # outline at 64 units


class Body:
    """Where a fighter's parts are; `broad` widens the shoulders, `dy` lifts the whole."""

    def __init__(self, cloth, skin="fair", hair="black", broad=0.0, dy=0.0, w=W):
        self.cloth = cloth
        self.skin = SKINS.get(skin, skin)
        self.hair = HAIRS.get(hair, hair)
        self.w = w
        self.cx = 32
        self.dy = dy
        self.hx, self.hy, self.hr = 32, 20.5 + dy, 8.5
        self.half = 8 + broad  # half the shoulder width
        self.shoulder_y = 31.5 + dy
        self.left_shoulder = (self.cx - self.half + 1, self.shoulder_y)
        self.right_shoulder = (self.cx + self.half - 1, self.shoulder_y)

    def y(self, v):
        return v + self.dy

    # Lower body ---------------------------------------------------------------------------
    def legs(self, colour=None, boots=DARK_LEATHER, bare=False):
        colour = colour or style.darker(self.cloth, 0.35)
        if bare:
            colour = self.skin
        w, y = self.w, self.y
        out = []
        for x0, x1 in ((26, 31), (33, 38)):
            out.append(solid(poly([(x0, y(48)), (x1, y(48)), (x1, y(55)), (x0, y(55))]),
                             colour, w, 0.3))
        out.append(solid(d("M", 25.2, y(54), "L", 31.2, y(54), "L", 31.4, y(58.5), "L", 24.4,
                           y(58.5), "Q", 24.4, y(56), 25.2, y(54), "Z"), boots, w, 0.25))
        out.append(solid(d("M", 32.8, y(54), "L", 38.8, y(54), "Q", 39.6, y(56), 39.6, y(58.5),
                           "L", 32.6, y(58.5), "Z"), boots, w, 0.25))
        return "".join(out)

    def torso(self, colour=None, skirt=True, belt=DARK_LEATHER, bare=False, trim=None):
        colour = colour or self.cloth
        h, cx, y, w = self.half, self.cx, self.y, self.w
        bottom = 51 if skirt else 47.5
        flare = 2 if skirt else 0.5
        dstr = d("M", cx - h + 3, y(28.5), "L", cx + h - 3, y(28.5),
                 "Q", cx + h, y(28.8), cx + h - 0.2, y(32), "L", cx + h - 0.8, y(44),
                 "L", cx + h - 0.8 + flare, y(bottom), "L", cx - h + 0.8 - flare, y(bottom),
                 "L", cx - h + 0.8, y(44), "L", cx - h + 0.2, y(32),
                 "Q", cx - h, y(28.8), cx - h + 3, y(28.5), "Z")
        out = [solid(dstr, self.skin if bare else colour, w, 0.3, at=(0.15, 0.1))]
        if bare:
            # Chest and belly lines of a bare torso.
            out.append(line_d(d("M", cx - 4, y(36), "Q", cx - 2, y(37.5), cx, y(36), "Q",
                                cx + 2, y(37.5), cx + 4, y(36)), 1.2,
                              style.darker(self.skin, 0.35)))
        if trim:
            out.append(stroke([(cx, y(29.5)), (cx, y(bottom - 1))], trim, 1.6))
        if belt:
            out.append(solid(poly([(cx - h + 0.6, y(43)), (cx + h - 0.6, y(43)),
                                   (cx + h - 0.5, y(45.6)), (cx - h + 0.5, y(45.6))]),
                             belt, w, 0))
            out.append(flat(poly([(cx - 1.6, y(42.6)), (cx + 1.6, y(42.6)), (cx + 1.6, y(46)),
                                  (cx - 1.6, y(46))]), BRONZE, 1.2))
        return "".join(out)

    def collar(self, colour):
        """A crossed collar, the cut of every tunic."""
        cx, y = self.cx, self.y
        return (stroke([(cx - 3.4, y(28.8)), (cx + 1.6, y(35.5))], colour, 1.8) +
                stroke([(cx + 3.4, y(28.8)), (cx + 0.2, y(33))], colour, 1.8))

    def armour(self, colour=STEEL, trim=None):
        """A breastplate over the tunic and two shoulder plates."""
        h, cx, y, w = self.half, self.cx, self.y, self.w
        plate = d("M", cx - h + 2, y(29.5), "L", cx + h - 2, y(29.5), "L", cx + h - 2.2, y(41),
                  "Q", cx, y(44.5), cx - h + 2.2, y(41), "Z")
        out = [solid(plate, colour, w, 0.35, at=(0.15, 0.1))]
        out.append(glint(cx - 3, y(33.5), 1.6, 2.6, colour, 0.5))
        if trim:
            out.append(line_d(d("M", cx - h + 2.6, y(40.6), "Q", cx, y(43.8), cx + h - 2.6,
                                y(40.6)), 1.6, trim))
        return "".join(out)

    def pauldrons(self, colour=STEEL):
        out = []
        for sx, side in ((self.left_shoulder[0], -1), (self.right_shoulder[0], 1)):
            dstr = d("M", sx - 4.2, self.y(32.5), "Q", sx - 3.6 * side * 0 - 4, self.y(28),
                     sx, self.y(28.2), "Q", sx + 4, self.y(28), sx + 4.2, self.y(32.5), "Z")
            out.append(solid(dstr, colour, self.w, 0.3))
        return "".join(out)

    def arm(self, shoulder, elbow, hand, colour=None, bare=False, thick=6.6, hand_r=2.7):
        """An arm by its elbow and hand; the hand is drawn by hand()."""
        colour = self.skin if bare else (colour or self.cloth)
        pts = [shoulder, elbow, hand] if elbow else [shoulder, hand]
        return limb(pts, colour, thick, self.w)

    def hand(self, at, r=2.7):
        return circle(at[0], at[1], r, self.skin, self.w, 0.25)

    # Head ---------------------------------------------------------------------------------
    def face(self, eyes="dot", mouth=None, beard=None, patch=False, mask=None):
        x, y, r, w = self.hx, self.hy, self.hr, self.w
        out = [style.shape("rect", x=n(x - 2.6), y=n(y + r - 2), width="5.2", height="4",
                           fill=style.darker(self.skin, 0.2)),
               circle(x, y, r, self.skin, w, 0.22)]
        ink = style.INK
        if eyes == "dot":
            out += [dot(x - 3.2, y + 1, 1.25, ink), dot(x + 3.2, y + 1, 1.25, ink)]
        elif eyes == "slit":
            out += [stroke([(x - 4.6, y + 0.8), (x - 1.8, y + 1.2)], ink, 1.5),
                    stroke([(x + 1.8, y + 1.2), (x + 4.6, y + 0.8)], ink, 1.5)]
        elif eyes == "angry":
            out += [dot(x - 3.2, y + 1.4, 1.2, ink), dot(x + 3.2, y + 1.4, 1.2, ink),
                    stroke([(x - 5, y - 1.2), (x - 1.6, y + 0.2)], ink, 1.4),
                    stroke([(x + 1.6, y + 0.2), (x + 5, y - 1.2)], ink, 1.4)]
        if patch:
            out += [line_d(d("M", x - r + 0.6, y - 3.2, "L", x + r - 0.8, y + 1.6), 1.2, ink),
                    solid(ellipse_d(x - 3.2, y + 1, 2.3, 2), ink, 0, 0, stroke=False)]
        if beard:
            out.append(self.beard(beard))
        if mouth == "shout":
            out.append(flat(ellipse_d(x, y + 5, 1.7, 1.4), "#5A2418", 1))
        elif mouth == "line":
            out.append(stroke([(x - 1.6, y + 5), (x + 1.6, y + 5)], style.darker(self.skin, 0.5),
                              1.1))
        if mask:
            out.append(solid(d("M", x - r + 0.1, y + 1.8, "Q", x, y + 3.6, x + r - 0.1, y + 1.8,
                               "Q", x + r - 0.5, y + 7.2, x, y + r + 0.6, "Q", x - r + 0.5,
                               y + 7.2, x - r + 0.1, y + 1.8, "Z"), mask, w, 0.3))
        return "".join(out)

    def beard(self, kind):
        x, y, r, w = self.hx, self.hy, self.hr, self.w
        c = self.hair
        if kind == "stubble":
            return solid(d("M", x - r + 0.6, y + 2.6, "Q", x, y + 4.6, x + r - 0.6, y + 2.6, "Q",
                           x + r - 1.4, y + 7.4, x, y + r, "Q", x - r + 1.4, y + 7.4, x - r + 0.6,
                           y + 2.6, "Z"), style.mix(self.skin, c, 0.35), 0, 0, stroke=False)
        if kind == "full":
            return solid(d("M", x - r + 0.2, y + 1.4, "Q", x, y + 4.2, x + r - 0.2, y + 1.4, "Q",
                           x + r, y + 9, x, y + r + 4, "Q", x - r, y + 9, x - r + 0.2, y + 1.4,
                           "Z"), c, w, 0.3) + flat(ellipse_d(x, y + 5, 1.6, 1.1), "#5A2418", 0.9)
        if kind == "moustache":
            return line_d(d("M", x - 4, y + 5.4, "Q", x, y + 2.8, x + 4, y + 5.4), 1.8, c)
        return ""

    def hair_back(self, kind):
        """Hair that shows under or behind the headwear."""
        x, y, r, w = self.hx, self.hy, self.hr, self.w
        if kind == "shaggy":
            return solid(d("M", x - r - 1.4, y + 4, "L", x - r - 0.6, y - 5, "Q", x, y - r - 4,
                           x + r + 0.6, y - 5, "L", x + r + 1.4, y + 4, "L", x + r - 1, y + 1.5,
                           "L", x - r + 1, y + 1.5, "Z"), self.hair, w, 0.3)
        if kind == "long":
            return solid(d("M", x - r - 0.8, y + 8, "L", x - r - 0.6, y - 3, "Q", x, y - r - 3,
                           x + r + 0.6, y - 3, "L", x + r + 0.8, y + 8, "Z"), self.hair, w, 0.3)
        return ""

    def hair_top(self, kind):
        x, y, r, w = self.hx, self.hy, self.hr, self.w
        c = self.hair
        if kind == "shaggy":
            return solid(d("M", x - r - 0.4, y - 0.5, "Q", x - r, y - r - 1, x, y - r - 1.2, "Q",
                           x + r, y - r - 1, x + r + 0.4, y - 0.5, "L", x + 5, y - 3.4, "L",
                           x + 2.5, y - 1.8, "L", x, y - 3.6, "L", x - 2.5, y - 1.8, "L", x - 5,
                           y - 3.4, "Z"), c, w, 0.3)
        if kind == "short":
            return solid(d("M", x - r - 0.2, y, "Q", x - r, y - r - 0.8, x, y - r - 0.8, "Q",
                           x + r, y - r - 0.8, x + r + 0.2, y, "Q", x + 3, y - 4.5, x - r - 0.2,
                           y, "Z"), c, w, 0.3)
        if kind == "bald":
            return glint(x - 3, y - 4.5, 2.2, 1.4, self.skin, 0.4)
        return ""

    def headwear(self, kind, colour=None, plume=None, slit=style.INK):
        x, y, r, w = self.hx, self.hy, self.hr, self.w
        out = []
        if kind in ("cap", "spike", "kettle", "full", "horned"):
            metal = colour or STEEL
            if kind == "spike":
                out.append(solid(poly([(x - 2.2, y - r + 1), (x, y - r - 4),
                                       (x + 2.2, y - r + 1)]), metal, w, 0.3))
            if kind == "horned":
                for s in (-1, 1):
                    out.append(solid(d("M", x + s * 5.5, y - 5, "Q", x + s * 12, y - 6,
                                       x + s * 12.5, y - 12.4, "Q", x + s * 9.5, y - 9.5,
                                       x + s * 4.5, y - 8.5, "Z"), BONE, w, 0.3))
            if kind == "full":
                out.append(solid(d("M", x - r - 1.2, y - 1, "L", x - r - 0.6, y + 6.5, "L",
                                   x - r + 3, y + 6.5, "L", x - r + 3, y + 0.5, "L", x + r - 3,
                                   y + 0.5, "L", x + r - 3, y + 6.5, "L", x + r + 0.6, y + 6.5,
                                   "L", x + r + 1.2, y - 1, "Z"), metal, w, 0.3))
            dome = d("M", x - r - 1, y - 0.6, "Q", x - r - 1, y - r - 2, x, y - r - 2, "Q",
                     x + r + 1, y - r - 2, x + r + 1, y - 0.6, "Z")
            out.append(solid(dome, metal, w, 0.3))
            out.append(glint(x - 3.6, y - 5.6, 2, 1.2, metal, 0.55))
            if kind == "kettle":
                out.append(solid(d("M", x - 14, y - 2.2, "Q", x, y - 6, x + 14, y - 2.2, "Q",
                                   x, y + 0.2, x - 14, y - 2.2, "Z"), metal, w, 0.35))
            else:
                out.append(solid(poly([(x - r - 1.2, y - 2.8), (x + r + 1.2, y - 2.8),
                                       (x + r + 1.2, y - 0.2), (x - r - 1.2, y - 0.2)]),
                                 style.darker(metal, 0.1), w, 0))
            if kind == "full":
                out.append(stroke([(x, y - 2), (x, y + 4)], style.darker(metal, 0.3), 2))
        elif kind == "great":
            metal = colour or STEEL
            out.append(solid(d("M", x - r - 1, y + 7, "L", x - r - 1, y - 3, "Q", x - r - 1,
                               y - r - 2.4, x, y - r - 2.4, "Q", x + r + 1, y - r - 2.4, x + r + 1,
                               y - 3, "L", x + r + 1, y + 7, "Q", x, y + 9.6, x - r - 1, y + 7,
                               "Z"), metal, w, 0.32))
            out.append(flat(poly([(x - 6.4, y - 0.2), (x + 6.4, y - 0.2), (x + 6.4, y + 2),
                                  (x - 6.4, y + 2)]), slit))
            out.append(stroke([(x, y + 2.4), (x, y + 7.5)], style.darker(metal, 0.35), 1.6))
            out.append(glint(x - 4.4, y - 5, 1.8, 2.4, metal, 0.5))
        elif kind == "hood":
            c = colour or self.cloth
            out.append(solid(d("M", x - r - 2.2, y + 9, "Q", x - r - 3, y - 6, x + 1, y - r - 4,
                               "Q", x + r + 3, y - 5, x + r + 2.2, y + 9, "L", x + r - 1.6, y + 7,
                               "Q", x + r - 0.5, y - 4.5, x, y - 5.5, "Q", x - r + 0.5, y - 4.5,
                               x - r + 1.6, y + 7, "Z"), c, w, 0.3))
        elif kind == "straw":
            out.append(solid(d("M", x - 16, y - 1.4, "Q", x - 6, y - 7, x, y - 11.6, "Q", x + 6,
                               y - 7, x + 16, y - 1.4, "Q", x, y + 1, x - 16, y - 1.4, "Z"),
                             colour or STRAW, w, 0.3, at=(0.3, 0.2)))
            out.append(line_d(d("M", x - 7, y - 5.2, "Q", x, y - 7.2, x + 7, y - 5.2), 1.2,
                              style.darker(colour or STRAW, 0.3)))
        elif kind in ("band", "scarf"):
            c = colour or style.RED_TILE
            if kind == "scarf":
                out.append(solid(d("M", x - r - 0.6, y - 0.5, "Q", x - r, y - r - 1.8, x, y - r
                                   - 1.8, "Q", x + r, y - r - 1.8, x + r + 0.6, y - 0.5, "Q", x,
                                   y - 3.4, x - r - 0.6, y - 0.5, "Z"), c, w, 0.3))
            else:
                out.append(solid(d("M", x - r - 0.2, y - 1.6, "Q", x, y - 5.6, x + r + 0.2, y -
                                   1.6, "L", x + r + 0.2, y - 4.4, "Q", x, y - 8.2, x - r - 0.2,
                                   y - 4.4, "Z"), c, w, 0))
            out.append(solid(d("M", x + r - 0.5, y - 3, "L", x + r + 6, y - 5.5, "L", x + r + 5,
                               y - 1.6, "L", x + r + 7, y + 1, "L", x + r, y - 0.8, "Z"), c, w,
                             0.25))
        elif kind == "fur":
            c = colour or FUR
            out.append(solid(d("M", x - r + 0.2, y - 3, "Q", x - r - 1, y - r - 5, x + 3, y - r
                               - 5.6, "Q", x + r + 1, y - r - 3.4, x + r - 0.2, y - 3, "Z"),
                             style.darker(c, 0.1), w, 0.3))
            brim = [(x - r - 2, y - 0.4), (x - r - 2.4, y - 4.6)]
            for i in range(8):
                bx = x - r - 0.8 + i * (2 * r + 1.6) / 7
                brim += [(bx - 1.1, y - 6.4 + (i % 2) * 0.4), (bx, y - 5)]
            brim += [(x + r + 2.4, y - 4.6), (x + r + 2, y - 0.4)]
            out.append(solid(poly(brim), style.lighter(c, 0.3), w, 0.3))
        elif kind == "feather_cap":
            c = colour or LEATHER
            out.append(solid(d("M", x + 2, y - r - 0.4, "Q", x + 8, y - r - 6.5, x + 16, y - r -
                               5, "Q", x + 10, y - r - 2, x + 5, y - r + 1, "Z"), "#B8432E",
                             w * 0.75, 0.3))
            out.append(solid(d("M", x - r - 1.2, y - 1, "Q", x - r, y - r - 2.2, x + 1, y - r -
                               2.2, "Q", x + r + 1, y - r - 1.6, x + r + 1.4, y - 1, "Q", x,
                               y - 3.2, x - r - 1.2, y - 1, "Z"), c, w, 0.3))
        if plume:
            out.insert(0, solid(d("M", x - 2, y - r - 1.5, "Q", x, y - r - 5.5, x + 10,
                                  y - r - 4, "Q", x + 5, y - r - 2.5, x + 2.4, y - r - 1, "Z"),
                                plume, w, 0.3))
        return "".join(out)

