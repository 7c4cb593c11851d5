"""The role badge in an icon's corner: a disc in the role's colour with a cream emblem (a
sheaf, a fish, a log, a pick, a mug, a sword...), each emblem drawn in a box of about
-10..10 round the badge's centre."""
from buildings_kit import num
import style as S


ROLE = {
    "home": "#5F8A43", "care": "#B0606A", "food": "#B58325", "wood": "#7E5230",
    "stone": "#78746C", "ore": "#9A4B2C", "iron": "#4B505A", "goods": "#6D5A48",
    "trade": "#A9472F", "army": S.PLAYER_CLOTH, "culture": "#6F4E7C", "civic": "#3F7F8F",
}

BADGE_R = 18.0
BADGE_AT = (21.0, 21.0)


def badge(pen, role, emblem, at=BADGE_AT, r=BADGE_R):
    cx, cy = at
    colour = ROLE[role]
    pen.add(S.shape("circle", cx=num(cx), cy=num(cy), r=num(r + 1.2), fill=S.OUTLINE))
    pen.add(S.shape("circle", cx=num(cx), cy=num(cy), r=num(r - 0.6), fill=colour,
                    stroke=S.CREAM, stroke_width="1.6"))
    pen.add(EMBLEMS[emblem](cx, cy, r / 15))


def _g(children, cx, cy, s):
    return S.group(children, transform=f"translate({num(cx)} {num(cy)}) scale({s:.3g})")


def _p(d, fill=S.CREAM, stroke=None, width=None, **kw):
    return S.shape("path", d=d, fill=fill, stroke=stroke, stroke_width=width,
                   stroke_linejoin="round" if stroke else None,
                   stroke_linecap="round" if stroke else None, **kw)


def _c(cx, cy, r, fill=S.CREAM, **kw):
    return S.shape("circle", cx=cx, cy=cy, r=r, fill=fill, **kw)


def _e(cx, cy, rx, ry, fill=S.CREAM, **kw):
    return S.shape("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)


C = S.CREAM
DK = S.OUTLINE

EMBLEMS = {
    "house": lambda x, y, s: _g([_p("M-9,-1L0,-9L9,-1L6.5,-1L6.5,8L-6.5,8L-6.5,-1Z"),
                                 _p("M-2,8L-2,2L2,2L2,8Z", DK)], x, y, s),
    "heart": lambda x, y, s: _g([_p("M0,9Q-10,2 -10,-3Q-10,-9 -5,-9Q-1.5,-9 0,-5Q1.5,-9 5,-9"
                                    "Q10,-9 10,-3Q10,2 0,9Z")], x, y, s),
    "sheaf": lambda x, y, s: _g([_p("M-7,10L-1.6,1.5L-6,-4L6,-4L1.6,1.5L7,10Z"),
                                 _e(-5, -5.5, 2.2, 4, C, transform="rotate(-30 -5 -5.5)"),
                                 _e(0, -7, 2.2, 4.2),
                                 _e(5, -5.5, 2.2, 4, C, transform="rotate(30 5 -5.5)"),
                                 _p("M-3.4,0.5L3.4,0.5L3.4,3L-3.4,3Z", ROLE["food"]),
                                 _p("M-2,9L-0.6,3M2,9L0.6,3", "none", ROLE["food"], 0.9)],
                                x, y, s),
    "rice": lambda x, y, s: _g([_p("M0,6L0,-3", "none", C, 2.2),
                                _p("M0,-2Q-1,-9 -8,-9Q-7,-3 0,-2Z"),
                                _p("M0,-1Q1,-10 8,-11Q8,-3 0,-1Z"),
                                _p("M0,2Q4,-3 9,-2Q6,3 0,2Z"),
                                _p("M-10,8Q-7.5,5 -5,8Q-2.5,11 0,8Q2.5,5 5,8Q7.5,11 10,8",
                                   "none", C, 2)], x, y, s),
    "fruit": lambda x, y, s: _g([_c(0, 2, 7.5), _p("M0,-5Q-1,-9 -3,-10", "none", C, 2),
                                 _p("M0,-5Q5,-11 9,-7Q5,-3 0,-5Z"),
                                 _p("M0,-5Q-2,2 0,9", "none", ROLE["food"], 1.4)], x, y, s),
    "fish": lambda x, y, s: _g([_p("M-8,0Q-1,-8 6,0Q-1,8 -8,0Z"),
                                _p("M5,0L10,-5L10,5Z"), _c(-3.5, -1, 1.3, DK)], x, y, s),
    "sack": lambda x, y, s: _g([_p("M-4,-6L4,-6L3,-3Q9,1 8,6Q7,9 0,9Q-7,9 -8,6Q-9,1 -3,-3Z"),
                                _p("M-5,-9L5,-9L3,-5L-3,-5Z"),
                                _p("M-4,-4L4,-4", "none", DK, 1.4)], x, y, s),
    "axe": lambda x, y, s: _g([_p("M-7,9L3,-5", "none", C, 2.6),
                               _p("M0,-9L8,-8Q10,-2 6,2L1,-2Z")], x, y, s),
    "log": lambda x, y, s: _g([_c(-4.6, 4, 4.6), _c(4.6, 4, 4.6), _c(0, -4, 4.6),
                               _c(-4.6, 4, 1.8, ROLE["wood"]), _c(4.6, 4, 1.8, ROLE["wood"]),
                               _c(0, -4, 1.8, ROLE["wood"])], x, y, s),
    "pick": lambda x, y, s: _g([_p("M-8,-5Q0,-11 8,-5Q0,-8 -8,-5Z", C, C, 2.2),
                                _p("M0,-8L0,9", "none", C, 2.6)], x, y, s),
    "blocks": lambda x, y, s: _g([_p("M-9,1L-1,1L-1,8L-9,8Z"), _p("M1,1L9,1L9,8L1,8Z"),
                                  _p("M-5,-7L5,-7L5,-1L-5,-1Z")], x, y, s),
    "cart": lambda x, y, s: _g([_p("M-9,-2L9,-2L7,5L-7,5Z"),
                                _c(-4, -4.5, 3), _c(1, -6, 3.4), _c(5.5, -4, 2.6),
                                _c(-4, 8, 2.4), _c(4, 8, 2.4)], x, y, s),
    "nugget": lambda x, y, s: _g([_p("M-9,6L-6,-2L-1,-7L5,-5L9,2L7,8L-6,8Z"),
                                  _p("M-1,-7L1,0L9,2", "none", ROLE["ore"], 1.3),
                                  _p("M1,0L-6,8", "none", ROLE["ore"], 1.3)], x, y, s),
    "flame": lambda x, y, s: _g([_p("M0,-10Q8,-2 6,4Q4,9 0,9Q-6,9 -7,3Q-8,-3 -3,-6Q-2,-1 0,0"
                                    "Q2,-4 0,-10Z"),
                                 _p("M0,3Q3,5 1,8L-1,8Q-3,6 0,3Z", "#E8742A")], x, y, s),
    "ingot": lambda x, y, s: _g([_p("M-9,6L-6,-1L6,-1L9,6Z"), _p("M-5,-2L-3,-8L3,-8L5,-2Z")],
                                x, y, s),
    "hide": lambda x, y, s: _g([_p("M-6,-9Q0,-6 6,-9L8,-4Q6,0 8,4L6,9Q0,6 -6,9L-8,4Q-6,0 -8,-4Z"
                                   )], x, y, s),
    "sword": lambda x, y, s: _g([_p("M-1.6,-10L1.6,-10L1.6,3L-1.6,3Z"),
                                 _p("M-6,3L6,3L6,5.4L-6,5.4Z"),
                                 _p("M-1.2,5L1.2,5L1.2,9.5L-1.2,9.5Z")], x, y, s),
    "shield": lambda x, y, s: _g([_p("M-8,-8L8,-8L8,0Q8,7 0,10Q-8,7 -8,0Z"),
                                  _p("M0,-8L0,10", "none", ROLE["army"], 2),
                                  _p("M-8,-1L8,-1", "none", ROLE["army"], 2)], x, y, s),
    "tower": lambda x, y, s: _g([_p("M-7,9L-7,-5L-7,-9L-4,-9L-4,-6L-1.5,-6L-1.5,-9L1.5,-9"
                                    "L1.5,-6L4,-6L4,-9L7,-9L7,9L2.5,9L2.5,3Q0,0 -2.5,3L-2.5,9Z"
                                    )], x, y, s),
    "torch": lambda x, y, s: _g([_p("M-1.5,-1L1.5,-1L1,10L-1,10Z"),
                                 _p("M0,-11Q6,-5 3,-1L-3,-1Q-6,-5 0,-11Z")], x, y, s),
    "star": lambda x, y, s: _g([_p("M0,-10L2.9,-3.1L9.5,-3.1L4.2,1.2L6.2,8.1L0,4L-6.2,8.1"
                                   "L-4.2,1.2L-9.5,-3.1L-2.9,-3.1Z")], x, y, s),
    "laurel": lambda x, y, s: _g([_p("M-3,9Q-10,2 -4,-9", "none", C, 2),
                                  _p("M3,9Q10,2 4,-9", "none", C, 2),
                                  _e(-7.5, 0, 1.8, 3.2, C, transform="rotate(-30 -7.5 0)"),
                                  _e(-6.5, -5, 1.8, 3.2, C, transform="rotate(-10 -6.5 -5)"),
                                  _e(-6, 5, 1.8, 3.2, C, transform="rotate(-55 -6 5)"),
                                  _e(7.5, 0, 1.8, 3.2, C, transform="rotate(30 7.5 0)"),
                                  _e(6.5, -5, 1.8, 3.2, C, transform="rotate(10 6.5 -5)"),
                                  _e(6, 5, 1.8, 3.2, C, transform="rotate(55 6 5)")], x, y, s),
    "crown": lambda x, y, s: _g([_p("M-9,6L-9,-5L-4.5,0L0,-8L4.5,0L9,-5L9,6Z"),
                                 _p("M-9,6L9,6L9,9L-9,9Z")], x, y, s),
    "mug": lambda x, y, s: _g([_p("M4,-3Q10,-3 10,2Q10,7 4,7", "none", C, 2.4),
                               _p("M-7,-6L5,-6L5,9L-7,9Z"),
                               _p("M-8,-6Q-8,-10 -4,-9Q-1,-12 2,-9Q6,-10 6,-6Z"),
                               _p("M-3,-3L-3,6M1,-3L1,6", "none", ROLE["trade"], 1.3)],
                              x, y, s),
    "horseshoe": lambda x, y, s: _g([_p("M-5,9L-8,-1Q-8,-9 0,-9Q8,-9 8,-1L5,9L1.5,9L4,-1"
                                        "Q4,-5 0,-5Q-4,-5 -4,-1L-1.5,9Z")], x, y, s),
    "scales": lambda x, y, s: _g([_p("M0,-9L0,8M-6,9L6,9M-8,-6L8,-6", "none", C, 2),
                                  _p("M-12,1L-4,1Q-8,6 -12,1Z"), _p("M4,1L12,1Q8,6 4,1Z"),
                                  _p("M-8,-6L-11,1M-8,-6L-5,1M8,-6L5,1M8,-6L11,1", "none", C,
                                     1)], x, y, s),
    "coin": lambda x, y, s: _g([_c(0, 0, 9.5), _p("M-3,-3L3,-3L3,3L-3,3Z", ROLE["trade"])],
                               x, y, s),
    "key": lambda x, y, s: _g([_c(-4, -4, 5.5), _c(-4, -4, 2.2, ROLE["trade"]),
                               _p("M-1,-1L8,8M4,4L7,1M6,6L9,3", "none", C, 2.6)], x, y, s),
    "ding": lambda x, y, s: _g([_p("M-9,-3L9,-3Q8,6 0,6Q-8,6 -9,-3Z"),
                                _p("M-6,-3L-6,-8M6,-3L6,-8", "none", C, 2.2),
                                _p("M-5,5L-6,10M5,5L6,10M0,6L0,10", "none", C, 2.2)], x, y, s),
    "drop": lambda x, y, s: _g([_p("M0,-10Q8,0 7,4Q6,10 0,10Q-6,10 -7,4Q-8,0 0,-10Z"),
                                _p("M-3,3Q-3,6 0,7", "none", ROLE["civic"], 1.4)], x, y, s),
    "incense": lambda x, y, s: _g([_p("M-8,3L8,3Q7,9 0,9Q-7,9 -8,3Z"),
                                   _p("M-3,3L-3,-7M0,3L0,-9M3,3L3,-7", "none", C, 1.6)],
                                  x, y, s),
    "scroll": lambda x, y, s: _g([_p("M-6,-8L6,-8L6,8L-6,8Z"),
                                  _p("M-9,-9L9,-9L9,-6L-9,-6ZM-9,6L9,6L9,9L-9,9Z"),
                                  _p("M-3,-3L3,-3M-3,0L3,0M-3,3L1,3", "none", ROLE["culture"],
                                     1.2)], x, y, s),
    "book": lambda x, y, s: _g([_p("M0,-6Q-5,-9 -10,-7L-10,7Q-5,5 0,8Q5,5 10,7L10,-7Q5,-9 0,-6Z"
                                   ), _p("M0,-6L0,8", "none", ROLE["culture"], 1.4)], x, y, s),
    "bell": lambda x, y, s: _g([_p("M-8,6Q-6,4 -6,-2Q-6,-8 0,-8Q6,-8 6,-2Q6,4 8,6Z"),
                                _c(0, 8, 2.2), _p("M-1.5,-8L-1.5,-10.5L1.5,-10.5L1.5,-8Z")],
                               x, y, s),
    "flower": lambda x, y, s: _g([_c(0, -5.5, 3.6), _c(5.2, -1.7, 3.6), _c(3.2, 4.5, 3.6),
                                  _c(-3.2, 4.5, 3.6), _c(-5.2, -1.7, 3.6),
                                  _c(0, 0, 2.8, S.GOLD)], x, y, s),
    "steam": lambda x, y, s: _g([_p("M-9,4L9,4Q8,10 0,10Q-8,10 -9,4Z"),
                                 _p("M-4,1Q-7,-2 -4,-5Q-1,-8 -4,-11M1,1Q-2,-2 1,-5Q4,-8 1,-11"
                                    "M6,1Q3,-2 6,-5", "none", C, 1.8)], x, y, s),
    "mask": lambda x, y, s: _g([_p("M-9,-7Q0,-10 9,-7Q9,4 0,10Q-9,4 -9,-7Z"),
                                _p("M-6,-3Q-4,-5 -2,-3Q-4,-1 -6,-3ZM6,-3Q4,-5 2,-3Q4,-1 6,-3Z",
                                   ROLE["culture"]),
                                _p("M-4,4Q0,7 4,4", "none", ROLE["culture"], 1.5)], x, y, s),
}
