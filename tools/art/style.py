"""The game's art style, shared by every family of pictures.

One light from the upper left; one outline colour on every shape; flat fills with one
lighter and one darker tone per material; no gradients except the sky; a soft ground shadow
under buildings and fighters. SVG is written for SDL_image's renderer (nanosvg): shapes,
paths, strokes, transforms, groups, linear and radial gradients and opacity work; <text>,
<use>, CSS, filters, masks and clip paths do not, so none is written.
"""

# The palette (the interface's too) and the materials.
PARCHMENT = "#F3E3C3"
WOOD = "#5B3A21"
INK = "#2B2118"
CREAM = "#FFF6E0"
GOLD = "#D9A441"
LEAF = "#6E9A4B"
BRICK = "#B84A3A"
SKY = "#8EC3E6"

OUTLINE = "#3E2716"          # every picture's outline
THATCH = "#C9A24E"           # homes and farms
RED_TILE = "#A9472F"         # workshops and trade
SLATE = "#5E6B78"            # castle, barracks, walls
TIMBER = "#8A5A36"
PLASTER = "#EAD9B8"
STONE = "#9C968B"
PLAYER_CLOTH = "#4F6D8F"     # the player's fighters
ENEMY_CLOTH = "#8E3B2E"      # the enemy's
SHADOW = "#2B2118"

# The rank colours of hero qualities 1 to 5: their titles' colours in the game (子爵, 伯爵,
# 侯爵, 公爵, 亲王).
QUALITY = {1: "#FFEECE", 2: "#31CCFF", 3: "#ABAAFF", 4: "#FF9704", 5: "#FF5C1C"}


def _channel(hex_colour, i):
    return int(hex_colour[1 + 2 * i:3 + 2 * i], 16)


def mix(a, b, t):
    """a moved towards b by t (0 to 1)."""
    return "#" + "".join(
        f"{round(_channel(a, i) + (_channel(b, i) - _channel(a, i)) * t):02X}" for i in range(3))


def lighter(c, t=0.25):
    return mix(c, "#FFFFFF", t)


def darker(c, t=0.25):
    return mix(c, "#000000", t)


def outline_width(size):
    """2 px at 64 px, in the units of a picture `size` units wide."""
    return round(size * 2 / 64, 2)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{v}"')
    return " ".join(out)


def shape(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def path(d, fill, stroke=OUTLINE, width=None, **kw):
    return shape("path", d=d, fill=fill, stroke=stroke if width else None,
                 stroke_width=width, stroke_linejoin="round" if width else None, **kw)


def group(children, **kw):
    body = "".join(children)
    return f"<g {attrs(**kw)}>{body}</g>" if kw else f"<g>{body}</g>"


def ground_shadow(cx, cy, rx, ry, opacity=0.22):
    return shape("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=SHADOW, opacity=opacity)


def svg(width, height, children, view=None):
    view = view or f"0 0 {width} {height}"
    body = "".join(children)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{view}">{body}</svg>\n')
