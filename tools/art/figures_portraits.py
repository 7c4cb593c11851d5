"""The hero portraits: a bust on a round parchment plate in a frame of the hero's rank colour.

Each hero is a set of face parameters, chosen from the hero's description; the five of the
highest rank each have headwear and hair or beard of their own.
"""
import style
import figures_faces as faces
from figures_kit import (FUR, IRON, LEATHER, STEEL, STRAW, WHITE_CLOTH, circle, d, group, line_d, n,
                         solid, table, write)

W = 4
CENTRE = (64, 64)
ENEMY_IRON = "#4B4E55"

HEROES = {
    # The enemy's chief: loud, not clever, quick to run.
    "enemy_chief": dict(skin="tan", hair="black", hair_style="shaved", head="horned",
                        beard="full", eyes="fierce", brows="angry", mouth="shout", width=21,
                        jaw="square", cloth=style.ENEMY_CLOTH, fur_collar=FUR, scar=True),
    # A lone swordsman who hardly speaks: a bamboo hat low over his eyes, loose long hair.
    "shen_mochuan": dict(skin="fair", hair="black", hair_style="long", head="douli",
                         head_colour="#B8975A", brim_shade=True, eyes="narrow", brows="stern",
                         mouth="flat", beard="stubble", width=18, jaw="long", cloth="#3B4048",
                         collar="#9AA0A8", behind=["sword_back"]),
    # An old border general's son: a winged helmet with a red tassel, goatee, armour.
    "lu_dingbian": dict(skin="fair", hair="black", head="general", beard="goatee",
                        eyes="open", brows="stern", mouth="flat", width=19, jaw="square",
                        cloth="#7A2E2A", armour=STEEL, trim=style.GOLD),
    # The strategist: a scholar's silk cap with lappets, a long thin beard, a feather fan.
    "wen_jianwei": dict(skin="light", hair="black", head="scholar", beard="long",
                        eyes="narrow", brows="straight", mouth="smile", width=18, jaw="long",
                        cloth=WHITE_CLOTH, collar="#3E5A78", front=["fan"]),
    # A young gentleman of letters who shoots: a small crown, ribbons, a bow on his back.
    "su_yanqiu": dict(skin="light", hair="black", hair_style="top", head="crown",
                      eyes="open", brows="straight", brow_width=2.4, mouth="smile", width=18,
                      cloth="#5E8C7A", collar=style.CREAM, behind=["bow_back"]),
    # A rider of the grasslands: a fur hat, braids and a full beard.
    "helan_shuo": dict(skin="tan", hair="brown", hair_style="braids", head="fur",
                       beard="full", eyes="fierce", brows="angry", mouth="grin", width=20,
                       jaw="square", cloth=LEATHER, fur_collar=style.lighter(FUR, 0.1)),
    # The night raider, always drowsy by day.
    "han_zhaoye": dict(skin="fair", hair="black", head="night", head_colour="#3A404C",
                       cheek_guards=True, eyes="sleepy", brows="straight", mouth="open",
                       beard="stubble", width=19, cloth="#2E3548", armour="#4A5262"),
    # The palace guard captain: spotless armour, a white plume, a trim moustache.
    "bai_luheng": dict(skin="light", hair="black", head="plumed", head_colour="#C9D0D8",
                       beard="moustache", eyes="open", brows="stern", mouth="flat", width=19,
                       jaw="square", cloth=WHITE_CLOTH, armour="#D3D9E0", trim=style.GOLD),
    # The eldest grandson of a soldiers' house, all books and no battles yet.
    "fang_zhengze": dict(skin="light", hair="black", head="futou", eyes="wide",
                         brows="raised", mouth="smile", width=18, cloth="#3E5A78",
                         front=["book"]),
    # A wandering swordswoman light on her feet: a green band and a high ponytail.
    "liu_qinghe": dict(skin="light", hair="black", hair_style="ponytail", head="band",
                       head_colour="#4E7A3E", eyes="open", brows="straight", brow_width=2.4,
                       mouth="smile", width=17, cloth=style.LEAF, collar=style.CREAM),
    # Ten years on a beacon tower, afraid of nothing but his wife.
    "pei_zheng": dict(skin="tan", hair="brown", head="helmet", head_colour=LEATHER,
                      beard="walrus", eyes="open", brows="worried", mouth="frown", width=20,
                      jaw="square", cloth="#6B5B45", armour=style.darker(LEATHER, 0.1)),
    # An old soldier who has worn his iron for twenty years.
    "du_tieyi": dict(skin="tan", hair="grey", head="helmet", head_colour=IRON,
                     cheek_guards=True, beard="full", eyes="narrow", brows="stern",
                     mouth="flat", width=20, jaw="square", cloth="#5A4A3A", armour=IRON),
    # A lute player turned swordsman, listening to the wind with his eyes shut.
    "lin_tingyu": dict(skin="light", hair="black", hair_style="long", head="band",
                       head_colour="#DDE6EE", eyes="closed", brows="straight", mouth="smile",
                       width=18, jaw="long", cloth="#7A8FB0", collar=style.CREAM),
    # The careful gate captain: steel cap, a tuft of beard, a level mouth.
    "yan_shouzhuo": dict(skin="fair", hair="black", head="helmet", head_colour=STEEL,
                         beard="chin", eyes="open", brows="straight", mouth="flat", width=20,
                         jaw="square", cloth=style.PLAYER_CLOTH, armour=STEEL),
    # The tavern keeper of three cuts: a spotted head cloth, a thick moustache, a scar.
    "ge_sandao": dict(skin="tan", hair="black", hair_style="top", head="bandana",
                      head_colour=style.BRICK, beard="moustache", eyes="open", brows="angry",
                      mouth="grin", width=21, jaw="square", cloth="#6E5A44",
                      collar=style.PARCHMENT, scar=True),
    # A river boatman, steady on water, dizzy on land.
    "he_yuanzhou": dict(skin="brown", hair="black", hair_style="top", head="sunhat",
                        band="#3E6B7A", beard="stubble", eyes="open", brows="raised",
                        mouth="smile", width=19, cloth="#3E6B7A", behind=["oar"]),
    # The village strongman: shaved head, a red band, a big grin on a broad face.
    "niu_dali": dict(skin="tan", hair="black", hair_style="bald", head="band",
                     head_colour=style.RED_TILE, eyes="open", brows="raised", mouth="grin",
                     width=22, jaw="square", broad=8, cloth=LEATHER, collar=style.PARCHMENT),
    # A rich merchant's youngest, who bought his title: a purple cap with a gold button.
    "qian_duoduo": dict(skin="light", hair="black", head="cap", head_colour="#6A3E7A",
                        button=style.GOLD, eyes="open", brows="raised", mouth="smirk",
                        cheeks=True, width=21, jaw="plump", cloth="#7A4A8A",
                        collar=style.GOLD, front=["coins"]),
    # A failed candidate who lost his way to the exams: a square cap and thin whiskers.
    "hu_bugui": dict(skin="light", hair="black", head="fangjin", beard="whiskers",
                     eyes="wide", brows="worried", mouth="open", width=17, jaw="long",
                     cloth="#8E9AA2", collar=style.CREAM),
    # The cook, happier with a ladle than a blade.
    "zhu_youfu": dict(skin="fair", hair="black", head="chef", head_colour=WHITE_CLOTH,
                      eyes="happy", brows="raised", mouth="grin", cheeks=True, width=22,
                      jaw="plump", cloth="#B86A3C", collar=WHITE_CLOTH, front=["ladle"]),
    # The gate's errand boy, quick as a swallow, cheeky.
    "yan_xiaoliu": dict(skin="fair", hair="brown", hair_style="messy", eyes="wink",
                        brows="raised", mouth="grin", cheeks=True, width=17, cloth=STRAW,
                        collar=style.darker(STRAW, 0.3)),
    # A mountain hunter of few words, in a hood with ears.
    "meng_aman": dict(skin="brown", hair="black", head="hood", head_colour="#7A6044",
                      eyes="fierce", brows="straight", brow_width=3.6, mouth="flat",
                      beard="stubble", width=19, cloth="#5E5236", behind=["bow_back"]),
}


def qualities():
    """Every hero's quality by picture path, from the game's tables."""
    return {h["path"]: h["quality"] for h in table("hero")}


def frame(quality):
    """The plate's frame: a ring of the rank colour, rivets that grow with the rank."""
    cx, cy = CENTRE
    colour = style.QUALITY.get(quality, ENEMY_IRON)
    mid = 57
    out = [line_d(arc(cx, cy, mid, 0, 360), 8, colour),
           line_d(arc(cx, cy, mid, -40, 140), 8, style.darker(colour, 0.18), cap="butt"),
           line_d(arc(cx, cy, mid + 1.2, 165, 265), 2.4, style.lighter(colour, 0.45)),
           line_d(arc(cx, cy, 61, 0, 360), W),
           line_d(arc(cx, cy, 53, 0, 360), W)]
    studs = {0: 8, 1: 0, 2: 2, 3: 4, 4: 6, 5: 8}.get(quality, 0)
    for i in range(studs):
        a = 270 + i * 360 / studs if studs else 0
        x, y = polar(cx, cy, mid, a)
        out.append(circle(x, y, 2.6, style.lighter(colour, 0.25) if quality else STEEL,
                          W * 0.5, 0.3))
    return out


def polar(cx, cy, r, degrees):
    import math
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def arc(cx, cy, r, start, end):
    """A circle's arc from `start` to `end` degrees (clockwise on screen)."""
    if end - start >= 360:
        return d("M", cx - r, cy, "A", r, r, 0, 1, 1, cx + r, cy, "A", r, r, 0, 1, 1, cx - r, cy)
    x0, y0 = polar(cx, cy, r, start)
    x1, y1 = polar(cx, cy, r, end)
    large = 1 if end - start > 180 else 0
    return d("M", x0, y0, "A", r, r, 0, large, 1, x1, y1)


def plate():
    cx, cy = CENTRE
    return [solid(faces.ellipse_d(cx, cy, 54, 54), style.PARCHMENT, 0, 0.1, at=(0.3, 0.25),
                  stroke=False)]


def portrait(name, quality):
    k = faces.SCALE
    grow = f"matrix({k} 0 0 {k} {n(CENTRE[0] * (1 - k))} {n(CENTRE[1] * (1 - k) + faces.DROP)})"
    return plate() + [group(faces.bust(HEROES[name]), transform=grow)] + frame(quality)


def make(out):
    written = []
    for path, quality in qualities().items():
        name = path.split("/", 1)[1]
        if name not in HEROES:
            raise SystemExit(f"no portrait drawn for {path}")
        written.append(write(out, path, 128, 128, portrait(name, quality)))
    return written
