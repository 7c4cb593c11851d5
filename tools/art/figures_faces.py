"""A hero's bust, 128 units square: one face drawn from a few parameters (its shape, eyes,
brows, mouth, beard, hair, headwear and clothes), so every hero shares the hand that drew it.

The face is centred at (64, 56); the bust's lower edge follows the round plate it sits on,
which the frame drawn over it hides.
"""
import style
from figures_kit import (BONE, BRONZE, FUR, HAIRS, IRON, LEATHER, RED_TASSEL, SKINS, STEEL, STRAW,
                         circle, d, dot, ellipse_d, flat, glint, limb, line_d, poly, solid, stroke)

SCALE = 1.1  # the bust is drawn a tenth larger than its units, its outline as thick as the frame's
DROP = 3.5  # and lowered, to give the headwear room under the frame
W = round(4 / SCALE, 2)  # 2 px at 64 px
FINE = round(2.8 / SCALE, 2)  # lines inside the face
CX, CY = 64, 56
BUST_R = 51  # the bust's lower edge, hidden under the frame once the bust is grown and lowered
MOUTH = "#7A3426"
JADE = "#6FAE94"


def plate_point(x_off, below=True):
    """The point of the bust's lower edge x_off from the centre."""
    y = (BUST_R ** 2 - x_off ** 2) ** 0.5
    return CX + x_off, CY + 8 + (y if below else -y)


class Face:
    def __init__(self, p):
        self.p = p
        self.skin = SKINS.get(p.get("skin", "fair"), p.get("skin", "fair"))
        self.hair = HAIRS.get(p.get("hair", "black"), p.get("hair", "black"))
        self.fw = p.get("width", 19)
        self.jaw = p.get("jaw", "round")
        self.ink = style.INK
        self.line = style.darker(self.skin, 0.45)

    # The bust -------------------------------------------------------------------------------
    def bust(self):
        p, out = self.p, []
        cloth = p["cloth"]
        broad = p.get("broad", 0)
        lx, ly = plate_point(-46 - broad * 0.3)
        rx, ry = plate_point(46 + broad * 0.3)
        body = d("M", lx, ly, "Q", 22 - broad, 84, 44 - broad, 80, "L", 56, 77, "L", 72, 77, "L",
                 84 + broad, 80, "Q", 106 + broad, 84, rx, ry, "A", BUST_R, BUST_R, 0, 0, 1,
                 lx, ly, "Z")
        out.append(solid(body, cloth, W, 0.28, at=(0.2, 0.1)))
        if p.get("armour"):
            out.append(self.armour(p["armour"], p.get("trim")))
        collar = p.get("collar", style.lighter(cloth, 0.4))
        if p.get("fur_collar"):
            out.append(self.fur_collar(p["fur_collar"]))
        elif not p.get("armour") or p.get("collar"):
            # The crossed collar of a robe.
            out.append(solid(d("M", 52, 78, "L", 66, 104, "L", 72, 98, "L", 61, 78, "Z"), collar,
                             W * 0.75, 0.2))
            out.append(solid(d("M", 76, 78, "L", 69, 96, "L", 64, 88, "L", 67, 78, "Z"), collar,
                             W * 0.75, 0.2))
        return out

    def armour(self, metal, trim):
        out = []
        for s in (-1, 1):
            x0 = CX + s * 20
            out.append(solid(d("M", x0, 80, "Q", CX + s * 36, 74, CX + s * 43, 83, "Q",
                               CX + s * 44, 89, CX + s * 38, 94, "Q", CX + s * 30, 93, x0 +
                               s * 2, 94, "Z"), metal, W, 0.3, at=(0.5 - s * 0.3, 0.1)))
            for k in (0, 1):
                out.append(line_d(d("M", CX + s * (24 + k * 6), 84 + k * 2, "Q", CX + s *
                                    (32 + k * 6), 82 + k * 3, CX + s * (38 + k * 4), 88 + k * 4),
                                  2.4, style.darker(metal, 0.3)))
        out.append(solid(d("M", 50, 84, "L", 78, 84, "L", 80, 110, "L", 48, 110, "Z"), metal, W,
                         0.3))
        out.append(glint(56, 92, 3, 5, metal, 0.5))
        if trim:
            out.append(stroke([(51, 86), (77, 86)], trim, 3))
            out.append(circle(64, 96, 4, trim, W * 0.7, 0.3))
        return out

    def fur_collar(self, c):
        pts = []
        for i in range(13):
            x = 34 + i * 5
            pts.append((x, 78 + (i % 2) * -4 + abs(i - 6) * 0.6))
        dstr = d("M", 30, 90, "Q", 30, 80, 36, 78, *sum([["L", x, y] for x, y in pts], []),
                 "L", 94, 78, "Q", 98, 80, 98, 90, "Q", 64, 102, 30, 90, "Z")
        return solid(dstr, c, W, 0.3)

    # The head -------------------------------------------------------------------------------
    def head_shape(self):
        fw, x, y = self.fw, CX, CY
        top = y - 25
        if self.jaw == "square":
            low = ["L", x - fw, y + 12, "Q", x - fw + 2, y + 22, x, y + 23,
                   "Q", x + fw - 2, y + 22, x + fw, y + 12]
        elif self.jaw == "long":
            low = ["Q", x - fw, y + 22, x, y + 27, "Q", x + fw, y + 22, x + fw, y]
        elif self.jaw == "plump":
            low = ["Q", x - fw - 2, y + 22, x, y + 24, "Q", x + fw + 2, y + 22, x + fw, y]
        else:
            low = ["Q", x - fw, y + 19, x, y + 24, "Q", x + fw, y + 19, x + fw, y]
        if low[-2:] != [x + fw, y]:
            low += ["L", x + fw, y]
        return d("M", x - fw, y, *low, "Q", x + fw, top, x, top, "Q", x - fw, top, x - fw, y,
                 "Z")

    def neck(self):
        return [solid(poly([(CX - 9, 70), (CX + 9, 70), (CX + 10, 82), (CX - 10, 82)]),
                      style.darker(self.skin, 0.12), W, 0.3)]

    def ears(self):
        out = []
        for s in (-1, 1):
            out.append(solid(ellipse_d(CX + s * (self.fw + 0.5), CY + 2, 4, 6.5), self.skin, W,
                             0.3))
        return out

    def face(self):
        p, out = self.p, []
        out.append(solid(self.head_shape(), self.skin, W, 0.22, at=(0.22, 0.15)))
        if p.get("cheeks"):
            for s in (-1, 1):
                out.append(style.shape("ellipse", cx=CX + s * 11, cy=CY + 9, rx=4.4, ry=2.8,
                                       fill="#D9674E", opacity="0.35"))
        if p.get("scar"):
            out.append(stroke([(CX + 8, CY - 10), (CX + 14, CY + 6)], style.darker(self.skin,
                                                                                   0.3), 2))
        if p.get("brim_shade"):
            out.append(flat(d("M", CX - self.fw, CY - 12, "L", CX + self.fw, CY - 12, "L",
                              CX + self.fw + 0.5, CY - 2, "Q", CX, CY + 2, CX - self.fw - 0.5,
                              CY - 2, "Z"), style.darker(self.skin, 0.3), opacity="0.5"))
        out += self.eyes(p.get("eyes", "open"))
        out += self.brows(p.get("brows", "straight"))
        out.append(line_d(d("M", CX + 1, CY + 3, "L", CX + 3, CY + 9.6, "L", CX, CY + 10.4),
                          FINE, self.line))
        beard = p.get("beard")
        if beard in ("stubble", "full", "long", "goatee", "chin"):
            out += self.beard(beard)
        out += self.mouth(p.get("mouth", "flat"))
        if beard in ("moustache", "full", "long", "goatee", "whiskers", "walrus"):
            out += self.moustache(beard)
        if p.get("mask"):
            out.append(solid(d("M", CX - self.fw - 1, CY + 5, "Q", CX, CY + 9, CX + self.fw + 1,
                               CY + 5, "Q", CX + self.fw, CY + 22, CX, CY + 26, "Q",
                               CX - self.fw, CY + 22, CX - self.fw - 1, CY + 5, "Z"), p["mask"],
                             W, 0.3))
        return out

    def eyes(self, kind):
        out, ink = [], self.ink
        for s in (-1, 1):
            x, y = CX + s * 8, CY + 1
            if kind == "open":
                out.append(flat(ellipse_d(x, y, 2.5, 3.2), ink))
                out.append(dot(x - 0.8, y - 1.2, 0.9, style.CREAM))
            elif kind == "wide":
                out.append(flat(ellipse_d(x, y, 3.6, 3.8), style.CREAM, FINE * 0.8))
                out.append(dot(x + s * 0.4, y + 0.4, 1.8, ink))
            elif kind == "narrow":
                out.append(line_d(d("M", x - 3.6, y + 0.6 - s * 0.5, "L", x + 3.6,
                                    y + 0.6 + s * 0.5), 3, ink))
            elif kind == "happy":
                out.append(line_d(d("M", x - 3.4, y + 1.4, "Q", x, y - 3, x + 3.4, y + 1.4), 2.6,
                                  ink))
            elif kind == "closed":
                out.append(line_d(d("M", x - 3.4, y - 0.6, "Q", x, y + 2.6, x + 3.4, y - 0.6), 2.4,
                                  ink))
            elif kind == "sleepy":
                out.append(flat(d("M", x - 3, y, "L", x + 3, y, "Q", x + 2.6, y + 3.4, x, y + 3.4,
                                  "Q", x - 2.6, y + 3.4, x - 3, y, "Z"), ink))
                out.append(line_d(d("M", x - 4, y - 0.2, "L", x + 4, y - 0.2), 2.4,
                                  style.darker(self.skin, 0.35)))
            elif kind == "fierce":
                out.append(flat(d("M", x - 3.2, y - s * 0.8 - 0.6, "L", x + 3.2, y + s * 0.8 - 0.6,
                                  "Q", x + 2.4, y + 3.6, x, y + 3.4, "Q", x - 2.6, y + 3.2,
                                  x - 3.2, y - s * 0.8 - 0.6, "Z"), ink))
        if kind == "wink":
            out.append(flat(ellipse_d(CX - 8, CY + 1, 2.5, 3.2), ink))
            out.append(dot(CX - 8.8, CY - 0.2, 0.9, style.CREAM))
            out.append(line_d(d("M", CX + 4.6, CY + 1.4, "Q", CX + 8, CY - 1.8, CX + 11.4, CY +
                                1.4), 2.4, ink))
        return out

    def brows(self, kind):
        c = style.darker(self.hair, 0.1) if self.p.get("hair") != "white" else "#BDB6AA"
        thick = self.p.get("brow_width", 3)
        out = []
        for s in (-1, 1):
            inner, outer = CX + s * 4, CX + s * 12.5
            if kind == "stern":
                pts = [(inner, CY - 5), (outer, CY - 8)]
            elif kind == "worried":
                pts = [(inner, CY - 8.4), (outer, CY - 5.6)]
            elif kind == "raised":
                pts = [(inner, CY - 9), (CX + s * 8.5, CY - 11), (outer, CY - 9)]
            elif kind == "angry":
                pts = [(inner, CY - 4), (outer, CY - 9)]
            else:
                pts = [(inner, CY - 6.6), (CX + s * 8.5, CY - 7.6), (outer, CY - 6.6)]
            out.append(stroke(pts, c, thick))
        return out

    def mouth(self, kind):
        y = CY + 15
        if kind == "smile":
            return [line_d(d("M", CX - 6, y - 1, "Q", CX, y + 4, CX + 6, y - 1), FINE, self.line)]
        if kind == "grin":
            return [flat(d("M", CX - 7, y - 1.6, "Q", CX, y - 0.4, CX + 7, y - 1.6, "Q", CX + 5,
                           y + 6, CX, y + 6, "Q", CX - 5, y + 6, CX - 7, y - 1.6, "Z"), MOUTH,
                         FINE),
                    flat(d("M", CX - 5.4, y - 0.8, "L", CX + 5.4, y - 0.8, "L", CX + 4.6, y + 1.4,
                           "L", CX - 4.6, y + 1.4, "Z"), style.CREAM)]
        if kind == "shout":
            return [flat(ellipse_d(CX, y + 1.6, 5.4, 4.6), MOUTH, FINE),
                    flat(d("M", CX - 4, y - 1.4, "L", CX + 4, y - 1.4, "L", CX + 3, y, "L",
                           CX - 3, y, "Z"), style.CREAM)]
        if kind == "frown":
            return [line_d(d("M", CX - 5, y + 1.6, "Q", CX, y - 2, CX + 5, y + 1.6), FINE,
                           self.line)]
        if kind == "smirk":
            return [line_d(d("M", CX - 5, y, "Q", CX + 1, y + 1.6, CX + 6, y - 2.2), FINE,
                           self.line)]
        if kind == "open":
            return [flat(ellipse_d(CX, y + 0.6, 3, 2.4), MOUTH, FINE)]
        return [stroke([(CX - 4.4, y), (CX + 4.4, y)], self.line, FINE)]

    def beard(self, kind):
        c, x, y, fw = self.hair, CX, CY, self.fw
        if kind == "stubble":
            return [flat(d("M", x - fw + 1, y + 6, "Q", x, y + 12, x + fw - 1, y + 6, "Q",
                           x + fw - 3, y + 20, x, y + 24, "Q", x - fw + 3, y + 20, x - fw + 1,
                           y + 6, "Z"), style.mix(self.skin, c, 0.3))]
        if kind == "full":
            return [solid(d("M", x - fw - 0.5, y + 2, "Q", x - fw + 2, y + 12, x - 7, y + 11, "Q",
                            x, y + 14, x + 7, y + 11, "Q", x + fw - 2, y + 12, x + fw + 0.5, y + 2,
                            "Q", x + fw + 1, y + 26, x, y + 33, "Q", x - fw - 1, y + 26,
                            x - fw - 0.5, y + 2, "Z"), c, W, 0.3)]
        if kind == "long":
            return [solid(d("M", x - 8, y + 17, "Q", x, y + 14, x + 8, y + 17, "Q", x + 8, y + 32,
                            x + 1, y + 44, "Q", x - 6, y + 32, x - 8, y + 17, "Z"), c, W, 0.3)]
        if kind == "goatee":
            return [solid(d("M", x - 5, y + 19, "Q", x, y + 17.4, x + 5, y + 19, "Q", x + 4,
                            y + 27, x, y + 31, "Q", x - 4, y + 27, x - 5, y + 19, "Z"), c, W,
                          0.3)]
        if kind == "chin":
            return [solid(d("M", x - 3.4, y + 20, "L", x + 3.4, y + 20, "L", x + 1, y + 27, "L",
                            x - 1, y + 27, "Z"), c, W * 0.7, 0.2)]
        return []

    def moustache(self, kind):
        c, x, y = self.hair, CX, CY + 13
        if kind == "whiskers":
            return [line_d(d("M", x - 2, y, "Q", x - 10, y + 1, x - 13, y + 10), 2.4, c),
                    line_d(d("M", x + 2, y, "Q", x + 10, y + 1, x + 13, y + 10), 2.4, c)]
        if kind == "walrus":
            return [solid(d("M", x, y - 1.4, "Q", x - 11, y - 3, x - 12, y + 6, "Q", x - 6, y +
                            3, x, y + 3.4, "Q", x + 6, y + 3, x + 12, y + 6, "Q", x + 11, y - 3,
                            x, y - 1.4, "Z"), c, W * 0.8, 0.2)]
        return [solid(d("M", x, y - 1, "Q", x - 6, y - 2.6, x - 10, y + 3, "Q", x - 5, y + 1.4,
                        x, y + 2, "Q", x + 5, y + 1.4, x + 10, y + 3, "Q", x + 6, y - 2.6, x,
                        y - 1, "Z"), c, W * 0.7, 0.2)]

    # Hair -----------------------------------------------------------------------------------
    def hair_back(self):
        kind, c, fw = self.p.get("hair_style", "bun"), self.hair, self.fw
        if kind == "long":
            return [solid(d("M", CX - fw - 4, CY - 6, "Q", CX - fw - 7, CY + 24, CX - fw - 3,
                            CY + 40, "L", CX + fw + 3, CY + 40, "Q", CX + fw + 7, CY + 24,
                            CX + fw + 4, CY - 6, "Z"), c, W, 0.3)]
        if kind == "ponytail":
            return [solid(d("M", CX + 8, CY - 30, "Q", CX + 30, CY - 36, CX + 30, CY - 10, "Q",
                            CX + 34, CY + 10, CX + 28, CY + 22, "Q", CX + 24, CY, CX + 14,
                            CY - 20, "Z"), c, W, 0.3)]
        if kind == "braids":
            out = []
            for s in (-1, 1):
                out.append(limb([(CX + s * (fw + 1), CY - 4), (CX + s * (fw + 3), CY + 14),
                                 (CX + s * (fw + 1), CY + 32)], c, 9, W))
                out.append(circle(CX + s * (fw + 1), CY + 34, 3.4, style.GOLD, W * 0.7, 0.3))
            return out
        return []

    def hair_top(self):
        kind, c, fw = self.p.get("hair_style", "bun"), self.hair, self.fw
        x, y = CX, CY
        cap = d("M", x - fw - 1.6, y + 3, "Q", x - fw - 3, y - 28, x, y - 28.5, "Q", x + fw + 3,
                y - 28, x + fw + 1.6, y + 3, "L", x + fw - 1.6, y - 8, "Q", x + fw - 5, y - 15,
                x, y - 16, "Q", x - fw + 5, y - 15, x - fw + 1.6, y - 8, "Z")
        if kind == "bald":
            return [glint(x - 7, y - 18, 5, 3, self.skin, 0.35)]
        if kind == "shaved":
            return [flat(d("M", x - fw + 1, y - 8, "Q", x - fw, y - 24, x, y - 24.6, "Q", x + fw,
                           y - 24, x + fw - 1, y - 8, "Q", x, y - 14, x - fw + 1, y - 8, "Z"),
                         style.mix(self.skin, c, 0.35)),
                    glint(x - 7, y - 18, 4, 2.4, self.skin, 0.3)]
        if kind == "messy":
            spikes = d("M", x - fw - 2, y + 2, "Q", x - fw - 4, y - 22, x - 10, y - 30, "L",
                       x - 6, y - 25, "L", x - 2, y - 33, "L", x + 2, y - 26, "L", x + 8, y - 32,
                       "L", x + 9, y - 25, "Q", x + fw + 4, y - 24, x + fw + 2, y + 2, "L",
                       x + fw - 2, y - 8, "L", x + 8, y - 12, "L", x + 4, y - 16, "L", x - 2,
                       y - 12, "L", x - 8, y - 15, "L", x - 11, y - 10, "L", x - fw + 2, y - 8,
                       "Z")
            return [solid(spikes, c, W, 0.3)]
        out = [solid(cap, c, W, 0.28, at=(0.25, 0.1))]
        out.append(line_d(d("M", x - 3, y - 27, "Q", x - 6, y - 20, x - 12, y - 13), 1.8,
                          style.lighter(c, 0.25)))
        if kind == "bun":
            out.append(circle(x, y - 33, 7.5, c, W, 0.3))
            out.append(limb([(x - 12, y - 31), (x + 12, y - 36)],
                            self.p.get("pin", style.GOLD), 4.4, W * 0.5))
        return out

    # Headwear -------------------------------------------------------------------------------
    def headwear(self):
        kind = self.p.get("head")
        if not kind:
            return []
        c = self.p.get("head_colour")
        x, y, fw = CX, CY, self.fw
        out = []
        if kind == "douli":
            c = c or STRAW
            out.append(solid(d("M", x - 48, y - 12, "Q", x - 20, y - 24, x, y - 44, "Q", x + 20,
                               y - 24, x + 48, y - 12, "Q", x, y - 4, x - 48, y - 12, "Z"), c, W,
                             0.3, at=(0.3, 0.2)))
            for k in (-1, 0, 1):
                out.append(line_d(d("M", x + k * 6, y - 40, "Q", x + k * 20, y - 20, x + k * 34,
                                    y - 12 + abs(k) * -1), 1.8, style.darker(c, 0.2)))
            out.append(line_d(d("M", x - 46, y - 12.5, "Q", x, y - 5.5, x + 46, y - 12.5), 2.2,
                              style.darker(c, 0.3)))
        elif kind == "general":
            metal = c or STEEL
            # A red horsehair tassel over a bronze spike, small gold flames at the brim.
            out.append(solid(d("M", x, y - 45, "Q", x - 16, y - 43, x - 14, y - 28, "Q", x - 6,
                               y - 35, x, y - 34, "Q", x + 6, y - 35, x + 14, y - 28, "Q", x + 16,
                               y - 43, x, y - 45, "Z"), RED_TASSEL, W, 0.3))
            for s in (-1, 1):
                out.append(solid(d("M", x + s * (fw - 2), y - 13, "Q", x + s * (fw + 9), y - 15,
                                   x + s * (fw + 9), y - 27, "Q", x + s * (fw + 4), y - 21,
                                   x + s * (fw + 1), y - 22, "Z"), style.GOLD, W, 0.3))
            out.append(solid(d("M", x - fw - 3, y - 8, "Q", x - fw - 3, y - 34, x, y - 34, "Q",
                               x + fw + 3, y - 34, x + fw + 3, y - 8, "Q", x, y - 14, x - fw - 3,
                               y - 8, "Z"), metal, W, 0.3))
            out.append(limb([(x, y - 31), (x, y - 38)], BRONZE, 5.6, W * 0.6, cap="butt"))
            out.append(stroke([(x - fw - 2, y - 12.6), (x + fw + 2, y - 12.6)], style.GOLD, 3.4))
            out.append(glint(x - 8, y - 25, 4, 2.6, metal, 0.5))
            out.append(solid(poly([(x, y - 20), (x + 4, y - 14.4), (x, y - 11), (x - 4, y - 14.4)]),
                             style.GOLD, W * 0.6, 0))
            for s in (-1, 1):
                out.append(solid(d("M", x + s * (fw + 2.6), y - 10, "L", x + s * (fw + 3.6), y +
                                   12, "Q", x + s * (fw - 1), y + 13, x + s * (fw - 2), y + 8,
                                   "L", x + s * (fw - 1.6), y - 8, "Z"), metal, W, 0.3))
        elif kind == "scholar":
            c = c or "#2F3A4A"
            out.append(solid(d("M", x - fw + 1, y - 18, "Q", x - fw, y - 40, x, y - 42, "Q",
                               x + fw, y - 40, x + fw - 1, y - 18, "Q", x, y - 14, x - fw + 1,
                               y - 18, "Z"), c, W, 0.3))
            out.append(line_d(d("M", x, y - 41, "L", x, y - 16), 2, style.lighter(c, 0.3)))
            for s in (-1, 1):
                out.append(solid(d("M", x + s * (fw - 1), y - 20, "Q", x + s * (fw + 8), y - 10,
                                   x + s * (fw + 9), y + 10, "L", x + s * (fw + 4), y + 10, "Q",
                                   x + s * (fw + 3), y - 6, x + s * (fw - 3), y - 16, "Z"), c,
                                 W, 0.2))
        elif kind == "crown":
            c = c or style.GOLD
            out.append(solid(d("M", x - 9, y - 30, "L", x - 9, y - 39, "L", x - 4, y - 35, "L",
                               x, y - 42, "L", x + 4, y - 35, "L", x + 9, y - 39, "L", x + 9,
                               y - 30, "Q", x, y - 27, x - 9, y - 30, "Z"), c, W, 0.3))
            out.append(limb([(x - 17, y - 34), (x + 18, y - 37)], JADE, 4.4, W * 0.5))
            out.append(circle(x, y - 32.4, 2.6, JADE, W * 0.5, 0))
            for s in (-1, 1):
                out.append(solid(d("M", x + s * 8, y - 31, "Q", x + s * 22, y - 26, x + s * 24,
                                   y - 8, "L", x + s * 20, y - 8, "Q", x + s * 18, y - 22, x +
                                   s * 7, y - 28, "Z"), style.lighter(JADE, 0.3), W * 0.7, 0.2))
        elif kind == "fur":
            c = c or FUR
            out.append(solid(poly([(x - 5, y - 38), (x + 1, y - 48), (x + 5, y - 38)]),
                             style.GOLD, W * 0.8, 0.3))
            out.append(solid(d("M", x - fw - 2, y - 14, "Q", x - fw - 6, y - 41, x + 4, y - 42,
                               "Q", x + fw + 6, y - 39, x + fw + 2, y - 14, "Z"),
                             style.darker(c, 0.1), W, 0.3))
            brim = [(x - fw - 6, y - 6)]
            for i in range(11):
                bx = x - fw - 5 + i * (2 * fw + 10) / 10
                brim += [(bx, y - 22 - (i % 2) * 3), (bx + (2 * fw + 10) / 20, y - 19)]
            brim += [(x + fw + 6, y - 6), (x, y - 11)]
            out.append(solid(poly(brim), style.lighter(c, 0.35), W, 0.3))
            for s in (-1, 1):
                out.append(solid(d("M", x + s * (fw + 2), y - 8, "L", x + s * (fw + 6), y + 14,
                                   "L", x + s * (fw - 1), y + 14, "L", x + s * (fw - 2), y - 8,
                                   "Z"), style.lighter(c, 0.35), W * 0.8, 0.3))
        elif kind in ("helmet", "night", "plumed"):
            metal = c or IRON
            if kind == "plumed":
                out.append(solid(d("M", x + 1, y - 37, "Q", x + 20, y - 48, x + 31, y - 29, "Q",
                                   x + 21, y - 34, x + 11, y - 27, "Z"), "#F7F2E6", W, 0.3))
            out.append(solid(d("M", x - fw - 3, y - 4, "L", x - fw - 3, y - 14, "Q", x - fw - 3,
                               y - 38, x, y - 38, "Q", x + fw + 3, y - 38, x + fw + 3, y - 14,
                               "L", x + fw + 3, y - 4, "L", x + fw - 2, y - 4, "L", x + fw - 2,
                               y - 12, "Q", x, y - 16, x - fw + 2, y - 12, "L", x - fw + 2,
                               y - 4, "Z"), metal, W, 0.3, at=(0.25, 0.1)))
            out.append(solid(poly([(x - fw - 4.5, y - 15.4), (x + fw + 4.5, y - 15.4),
                                   (x + fw + 4.5, y - 10.4), (x - fw - 4.5, y - 10.4)]),
                             style.darker(metal, 0.1), W, 0))
            if kind == "night":
                out.append(solid(d("M", x - 4, y - 34, "A", 7, 7, 0, 1, 0, x + 6, y - 24, "A", 5.5,
                                   5.5, 0, 1, 1, x - 4, y - 34, "Z"), style.GOLD, W * 0.6, 0))
            else:
                out.append(limb([(x, y - 37), (x, y - 44)], style.GOLD, 5, W * 0.6))
            out.append(glint(x - 9, y - 28, 4, 2.4, metal, 0.5))
            if self.p.get("cheek_guards"):
                for s in (-1, 1):
                    out.append(solid(d("M", x + s * (fw + 3), y - 10, "L", x + s * (fw + 4), y +
                                       14, "Q", x + s * (fw - 2), y + 14, x + s * (fw - 3), y +
                                       6, "L", x + s * (fw - 2), y - 10, "Z"), metal, W, 0.3))
        elif kind == "horned":
            metal = c or IRON
            for s in (-1, 1):
                out.append(solid(d("M", x + s * 12, y - 27, "Q", x + s * 28, y - 27, x + s * 29,
                                   y - 40, "Q", x + s * 23, y - 34, x + s * 14, y - 36, "Z"),
                                 BONE, W, 0.3))
            out.append(solid(d("M", x - fw - 3, y - 10, "Q", x - fw - 3, y - 38, x, y - 38, "Q",
                               x + fw + 3, y - 38, x + fw + 3, y - 10, "Q", x, y - 16, x - fw - 3,
                               y - 10, "Z"), metal, W, 0.3))
            for k in range(5):
                out.append(dot(x - 14 + k * 7, y - 15.6 + abs(k - 2) * 0.8, 1.6,
                               style.darker(metal, 0.4)))
            out.append(glint(x - 9, y - 28, 4, 2.4, metal, 0.5))
        elif kind in ("band", "bandana", "chef"):
            c = c or RED_TASSEL
            if kind == "band":
                out.append(solid(d("M", x - fw - 1.6, y - 12, "Q", x, y - 22, x + fw + 1.6, y - 12,
                                   "L", x + fw + 1, y - 18, "Q", x, y - 28, x - fw - 1, y - 18,
                                   "Z"), c, W, 0.2))
                out.append(solid(d("M", x + fw - 1, y - 16, "Q", x + fw + 12, y - 22, x + fw + 18,
                                   y - 12, "Q", x + fw + 8, y - 14, x + fw + 4, y - 8, "Z"), c, W,
                                 0.25))
            elif kind == "bandana":
                out.append(solid(d("M", x - fw - 2.4, y - 8, "Q", x - fw - 3, y - 36, x, y - 36,
                                   "Q", x + fw + 3, y - 36, x + fw + 2.4, y - 8, "Q", x, y - 19,
                                   x - fw - 2.4, y - 8, "Z"), c, W, 0.3))
                out.append(solid(d("M", x + fw - 2, y - 22, "Q", x + fw + 10, y - 30, x + fw + 14,
                                   y - 22, "Q", x + fw + 8, y - 20, x + fw + 12, y - 8, "Q",
                                   x + fw + 4, y - 14, x + fw, y - 14, "Z"), c, W, 0.25))
                for k in range(3):
                    out.append(dot(x - 10 + k * 9, y - 26 + (k % 2) * 3, 1.8,
                                   style.lighter(c, 0.45)))
            else:
                out.append(solid(d("M", x - fw - 2.4, y - 10, "Q", x - fw - 10, y - 40, x - 6,
                                   y - 44, "Q", x + 4, y - 50, x + 12, y - 42, "Q", x + fw + 10,
                                   y - 38, x + fw + 2.4, y - 10, "Q", x, y - 17, x - fw - 2.4,
                                   y - 10, "Z"), c, W, 0.3))
                out.append(line_d(d("M", x - fw, y - 14, "Q", x, y - 22, x + fw, y - 14), 2,
                                  style.darker(c, 0.2)))
        elif kind == "cap":
            c = c or "#6A3E7A"
            out.append(solid(d("M", x - fw - 2, y - 12, "Q", x - fw - 2, y - 40, x, y - 40, "Q",
                               x + fw + 2, y - 40, x + fw + 2, y - 12, "Q", x, y - 18, x - fw - 2,
                               y - 12, "Z"), c, W, 0.3))
            out.append(solid(d("M", x - fw - 3, y - 10, "Q", x, y - 19, x + fw + 3, y - 10, "L",
                               x + fw + 3, y - 16, "Q", x, y - 25, x - fw - 3, y - 16, "Z"),
                             self.p.get("brim", style.darker(c, 0.25)), W, 0.2))
            if self.p.get("button"):
                out.append(circle(x, y - 41, 4, self.p["button"], W * 0.7, 0.3))
        elif kind == "futou":
            c = c or style.INK
            for s in (-1, 1):
                out.append(limb([(x + s * (fw - 4), y - 24), (x + s * (fw + 15), y - 26)],
                                style.lighter(c, 0.12), 7.4, W * 0.7))
            out.append(solid(d("M", x - fw - 1, y - 12, "L", x - fw, y - 30, "Q", x - 10, y - 34,
                               x - 8, y - 40, "Q", x, y - 46, x + 8, y - 40, "Q", x + 10, y - 34,
                               x + fw, y - 30, "L", x + fw + 1, y - 12, "Q", x, y - 17,
                               x - fw - 1, y - 12, "Z"), c, W, 0.3))
        elif kind == "fangjin":
            c = c or "#3C3A36"
            out.append(solid(d("M", x - fw - 1, y - 12, "L", x - fw + 1, y - 40, "L", x + fw - 1,
                               y - 40, "L", x + fw + 1, y - 12, "Q", x, y - 17, x - fw - 1,
                               y - 12, "Z"), c, W, 0.3))
            out.append(stroke([(x - fw + 2, y - 28), (x + fw - 2, y - 28)],
                              style.lighter(c, 0.2), 1.8))
        elif kind == "hood":
            c = c or FUR
            out.append(solid(d("M", x - fw - 9, y + 24, "Q", x - fw - 12, y - 40, x, y - 40, "Q",
                               x + fw + 12, y - 40, x + fw + 9, y + 24, "L", x + fw + 2, y + 20,
                               "Q", x + fw + 4, y - 20, x, y - 22, "Q", x - fw - 4, y - 20,
                               x - fw - 2, y + 20, "Z"), c, W, 0.3))
            for s in (-1, 1):
                out.append(solid(poly([(x + s * 8, y - 36), (x + s * 15, y - 43),
                                       (x + s * 21, y - 31)]), c, W, 0.25))
            out.append(line_d(d("M", x - fw - 3, y + 18, "Q", x - fw - 4, y - 18, x, y - 21, "Q",
                                x + fw + 4, y - 18, x + fw + 3, y + 18), 3,
                              style.lighter(c, 0.35)))
        elif kind == "sunhat":
            c = c or STRAW
            out.append(solid(d("M", x - 40, y - 18, "Q", x - 38, y - 24, x - 16, y - 26, "Q",
                               x - 14, y - 44, x, y - 44, "Q", x + 14, y - 44, x + 16, y - 26,
                               "Q", x + 38, y - 24, x + 40, y - 18, "Q", x, y - 10, x - 40,
                               y - 18, "Z"), c, W, 0.3, at=(0.3, 0.2)))
            out.append(line_d(d("M", x - 16, y - 26, "Q", x, y - 21, x + 16, y - 26), 3.4,
                              self.p.get("band", style.RED_TILE)))
        return out

    # Things held or worn on the back ---------------------------------------------------------
    def extra(self, kind):
        if kind == "sword_back":
            return [limb([(88, 46), (98, 29)], "#2B2B30", 7, W, cap="butt"),
                    limb([(82, 56), (90, 42)], "#3A2A22", 6, W, cap="butt"),
                    solid(ellipse_d(89, 45, 8, 3), BRONZE, W * 0.7, 0)]
        if kind == "bow_back":
            return [line_d(d("M", 26, 32, "Q", 46, 60, 40, 104), 7),
                    line_d(d("M", 26, 32, "Q", 46, 60, 40, 104), 4, LEATHER),
                    line_d(d("M", 26, 32, "L", 40, 104), 1.6, style.INK)]
        if kind == "fan":
            ribs = [(94 + 16 * i / 5 - 8, 60 - abs(i - 2.5) * 1.4) for i in range(6)]
            out = [limb([(88, 104), (92, 84)], BRONZE, 6, W * 0.7),
                   solid(d("M", 92, 86, "L", 78, 64, "Q", 80, 52, 94, 52, "Q", 108, 52, 108, 64,
                           "Z"), "#F4EEE0", W, 0.25)]
            out += [stroke([(92, 86), p], "#C9BFA8", 1.6) for p in ribs]
            return out
        if kind == "ladle":
            return [limb([(92, 100), (99, 74)], SHAFT_WOOD, 5.6, W * 0.8),
                    solid(ellipse_d(101, 68, 8, 6), STEEL, W, 0.3)]
        if kind == "coins":
            return [solid(ellipse_d(64, 104, 10, 3.6), style.GOLD, W * 0.7, 0.2),
                    line_d(d("M", 44, 80, "Q", 64, 104, 84, 80), 2.6, style.GOLD),
                    circle(64, 100, 5.4, style.GOLD, W * 0.7, 0.3),
                    flat(poly([(62.4, 98.4), (65.6, 98.4), (65.6, 101.6), (62.4, 101.6)]),
                         style.darker(style.GOLD, 0.4))]
        if kind == "book":
            return [solid(poly([(80, 106), (100, 98), (102, 80), (82, 86)]), "#C9A24E", W, 0.3),
                    stroke([(84, 87), (99, 82.6)], style.CREAM, 1.6)]
        if kind == "oar":
            return [limb([(30, 96), (33, 44)], SHAFT_WOOD, 6, W * 0.8),
                    solid(ellipse_d(33.5, 36, 5, 11), SHAFT_WOOD, W, 0.3)]
        if kind == "flute":
            return [limb([(86, 106), (110, 72)], "#8FA65A", 5, W * 0.7),
                    dot(95, 93.4, 1.2, style.INK), dot(100, 86.4, 1.2, style.INK)]
        return []


SHAFT_WOOD = "#9B6B3F"


def bust(p):
    """Every part of a hero's bust, back to front."""
    f = Face(p)
    out = []
    for e in p.get("behind", ()):
        out += f.extra(e)
    out += f.hair_back()
    out += f.bust()
    out += f.neck()
    out += f.ears()
    out += f.face()
    out += f.hair_top()
    out += f.headwear()
    for e in p.get("front", ()):
        out += f.extra(e)
    return out
