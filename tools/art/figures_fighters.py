"""The troop and enemy types: fighters on foot, riders and beasts, 64 units square."""
import style
import figures_beasts as beasts
import figures_weapons as wp
from figures_body import Body
from figures_kit import (BLACK_IRON, BRONZE, DARK_LEATHER, FUR, IRON, LEATHER, RED_TASSEL, SHAFT,
                         STEEL, circle, d, ellipse_d, group, limb, line_d, poly, solid, stroke,
                         table, write)

W = 2
PLAYER = style.PLAYER_CLOTH
ENEMY = style.ENEMY_CLOTH
REBEL_YELLOW = "#D8B23A"


def shadow(rx=14):
    return style.ground_shadow(32, 58.6, rx, 3.2)


def on_foot(b, *, head, hair=None, eyes="dot", mouth=None, beard=None, patch=False, mask=None,
            head_colour=None, plume=None, left=None, right=None, back=(), front=(),
            between=(), tunic=None, skirt=True, armour=None, armour_trim=None, pauldrons=None,
            bare_chest=False, bare_arms=False, bare_legs=False, trousers=None, cape=None,
            sleeve=None, belt=DARK_LEATHER, legs_boots=DARK_LEATHER, rx=14):
    """A fighter on foot. `left` and `right` are (elbow, hand) of each arm (elbow may be None);
    `back` is drawn behind the body, `between` over the body under the arms, `front` last."""
    out = [shadow(rx)]
    if cape:
        out.append(solid(d("M", b.cx - b.half + 2, b.y(29.5), "L", b.cx + b.half - 2, b.y(29.5),
                           "L", b.cx + b.half + 4, b.y(53), "Q", b.cx, b.y(56), b.cx - b.half - 4,
                           b.y(53), "Z"), cape, b.w, 0.3))
    out += back
    out.append(b.hair_back(hair))
    out.append(b.legs(colour=trousers, bare=bare_legs, boots=legs_boots))
    out.append(b.torso(colour=tunic, skirt=skirt, belt=belt, bare=bare_chest))
    if not bare_chest and not armour:
        out.append(b.collar(style.lighter(tunic or b.cloth, 0.35)))
    if armour:
        out.append(b.armour(armour, armour_trim))
    out += between
    arms = []
    for shoulder, arm in ((b.left_shoulder, left), (b.right_shoulder, right)):
        if arm:
            elbow, hand = arm
            arms.append((hand, b.arm(shoulder, elbow, hand, colour=sleeve, bare=bare_arms)))
    out += [a for _, a in arms]
    if pauldrons:
        out.append(b.pauldrons(pauldrons))
    out.append(b.face(eyes=eyes, mouth=mouth, beard=beard, patch=patch, mask=mask))
    out.append(b.hair_top(hair))
    out.append(b.headwear(head, colour=head_colour, plume=plume))
    out += front
    out += [b.hand(h) for h, _ in arms]
    return out


def hand_over(b, at):
    """A hand drawn again over what it holds."""
    return b.hand(at)


# Troops -------------------------------------------------------------------------------------

def scout(cloth=PLAYER):
    b = Body(cloth, skin="tan", hair="brown", broad=-1)
    grip = (44.5, 24)
    return on_foot(b, head="hood", head_colour=style.darker(cloth, 0.2), hair="short",
                   left=((22.5, 38.5), (23, 44.5)), right=((45.5, 31), grip),
                   back=[wp.quiver((17.5, 45), (21.5, 27), colour=LEATHER, feathers=SHAFT)],
                   front=[wp.held(wp.javelin(16, 10), grip, 40), hand_over(b, grip)],
                   trousers=LEATHER, rx=12)


def militia(cloth=PLAYER):
    b = Body(cloth, skin="tan", hair="black")
    grip = (43, 37)
    low = (36.5, 46.2)
    return on_foot(b, head="straw", hair="short", beard="stubble",
                   left=((25.5, 41), low), right=((42, 40), grip),
                   front=[wp.held(wp.pitchfork(25, 19), grip, 35), hand_over(b, grip),
                          hand_over(b, low)],
                   trousers="#8A6A45", tunic=style.lighter(cloth, 0.12))


def slinger(cloth=PLAYER):
    b = Body(cloth, skin="tan", hair="brown", broad=-1)
    hand = (43.5, 19.5)
    whirl = (46.5, 13.5)
    sling = [line_d(ellipse_d(whirl[0], whirl[1] - 0.6, 7.4, 4.2), 2.6, style.OUTLINE),
             line_d(ellipse_d(whirl[0], whirl[1] - 0.6, 7.4, 4.2), 1.2, style.CREAM),
             stroke([hand, (whirl[0] + 5.4, whirl[1] - 3.2)], DARK_LEATHER, 1.3),
             circle(whirl[0] + 5.6, whirl[1] - 3.4, 2.3, style.STONE, W * 0.8, 0.3)]
    pouch = solid(d("M", 19, 44, "Q", 17.6, 49.5, 21.5, 50.5, "Q", 25, 49.5, 23.6, 44, "Z"),
                  LEATHER, W, 0.3)
    return on_foot(b, head="band", head_colour="#D9C9A3", hair="short",
                   left=((22.5, 38), (22, 43)), right=((46.5, 27), hand),
                   front=sling + [pouch], bare_arms=True, bare_legs=True, skirt=True, rx=12)


def spearman(cloth=PLAYER, head="spike", band=None, flag=None, beard=None):
    b = Body(cloth, skin="fair", hair="black")
    grip = (45, 37.5)
    back = []
    if flag:
        back = wp.banner(19.5, 9, 46, *flag)
    return on_foot(b, head=head, head_colour=band, hair="short", beard=beard,
                   left=((23, 38.5), (22.5, 44.5)), right=((44, 38.5), grip),
                   back=back, armour=LEATHER if not flag else None,
                   front=[wp.held(wp.spear(29, 20.5, 8), grip, 0), hand_over(b, grip)])


def swordsman(cloth=PLAYER):
    b = Body(cloth, skin="fair", hair="black")
    grip = (45.5, 30.5)
    return on_foot(b, head="full", hair="short", armour=STEEL,
                   left=((22, 38), (22.5, 40.5)), right=((46.5, 37), grip),
                   front=wp.round_shield(21.5, 40.5, 9.6, cloth) +
                   [wp.held(wp.sword(17), grip, 16), hand_over(b, grip)])


def shield_guard(cloth=PLAYER):
    b = Body(cloth, skin="fair", hair="black", broad=1.5)
    grip = (44.6, 41)
    emblem = solid(poly([(31, 32), (33, 32), (33, 52), (31, 52)]), style.GOLD, 0, 0,
                   stroke=False)
    return on_foot(b, head="full", hair="short", right=((44, 36), grip), armour=STEEL,
                   front=wp.tower_shield(17, 28.5, 44.4, 56.5, cloth), rx=16)


def archer(cloth=PLAYER, head="feather_cap", head_colour=None, skin="fair", hair="black",
           beard=None, half=21, bend=9, hood_arms=False, bare_arms=False, tunic=None):
    b = Body(cloth, skin=skin, hair=hair)
    grip = (46.5, min(35.5, 58 - half))
    bow_at = (grip[0] - wp.bow_grip(bend), grip[1])
    return on_foot(b, head=head, head_colour=head_colour, hair="short", beard=beard,
                   left=((22.5, 38.5), (22, 44.5)), right=((44, 36.5), grip),
                   back=wp.quiver((18, 46), (21, 27)), bare_arms=bare_arms, tunic=tunic,
                   front=[wp.held(wp.bow(half, bend), bow_at, 0), hand_over(b, grip)])


def crossbowman(cloth=PLAYER, head="kettle", head_colour=None, beard=None):
    b = Body(cloth, skin="fair", hair="black")
    left, right = (28.4, 42.4), (35.6, 42.4)
    box = solid(poly([(17.6, 40), (22.4, 40), (22.4, 49), (17.6, 49)]), LEATHER, W, 0.3)
    bolts = [stroke([(18.8, 40), (18.8, 37.6)], SHAFT, 1.2), stroke([(21, 40), (21, 37)], SHAFT,
                                                                     1.2)]
    return on_foot(b, head=head, head_colour=head_colour, hair="short", beard=beard,
                   armour=LEATHER if head == "kettle" else None,
                   left=((24, 41), left), right=((40, 41), right), back=bolts + [box],
                   front=[wp.crossbow_aimed(32, 36.5), hand_over(b, left),
                          hand_over(b, right)])


def royal_guard(cloth=PLAYER):
    b = Body(cloth, skin="fair", hair="black", broad=1)
    grip = (45.5, 37)
    return on_foot(b, head="cap", head_colour=style.GOLD, hair="short", plume=RED_TASSEL,
                   armour=STEEL, armour_trim=style.GOLD, pauldrons=style.GOLD,
                   cape=style.darker(cloth, 0.15), beard="moustache",
                   left=((22, 38.5), (21.5, 44.5)), right=((44.5, 39), grip),
                   front=[wp.held(wp.halberd(29.5, 21), grip, 0), hand_over(b, grip)], rx=15)


# Enemies on foot ----------------------------------------------------------------------------

def bandit(cloth=ENEMY):
    b = Body(cloth, skin="tan", hair="black")
    grip = (46, 31)
    return on_foot(b, head="scarf", head_colour=style.darker(cloth, 0.25), hair="short",
                   eyes="angry", beard="stubble", trousers="#6E5A44",
                   left=((23, 38.5), (23, 44)), right=((47, 37.5), grip),
                   front=[wp.held(wp.dao(16), grip, 18), hand_over(b, grip)])


def brigand(cloth=ENEMY):
    b = Body(cloth, skin="tan", hair="black", broad=1.5)
    grip = (44, 40)
    low = (37, 47)
    return on_foot(b, head=None, hair="shaggy", eyes="angry", beard="stubble", patch=True,
                   trousers="#5E4A36", sleeve=DARK_LEATHER,
                   left=((26, 42.5), low), right=((45, 38.5), grip),
                   front=[wp.held(wp.cleaver(28, 12), grip, 28), hand_over(b, grip),
                          hand_over(b, low)], rx=15)


def barbarian_axeman(cloth=ENEMY):
    b = Body(cloth, skin="fair", hair="auburn", broad=1.5)
    right, left = (48.5, 29), (15.5, 29)
    return on_foot(b, head="horned", head_colour=IRON, hair="long", eyes="angry", beard="full",
                   bare_chest=True, bare_arms=True, tunic=FUR, belt=DARK_LEATHER,
                   trousers=FUR, legs_boots=FUR,
                   left=((18, 36), left), right=((46, 36), right),
                   back=[solid(d("M", 22, 44, "L", 42, 44, "L", 44, 52, "L", 38, 50.5, "L", 32,
                                 53, "L", 26, 50.5, "L", 20, 52, "Z"), FUR, W, 0.3)],
                   front=[wp.held(wp.axe(14, 5), right, 14), wp.held(wp.axe(14, 5, flip=True),
                                                                      left, -14),
                          hand_over(b, right), hand_over(b, left)], rx=16)


def barbarian_archer(cloth=ENEMY):
    return archer(cloth, head="fur", skin="tan", hair="black", beard="stubble", half=24,
                  bend=10, bare_arms=True)


def bandit_archer(cloth=ENEMY):
    return archer(cloth, head="hood", head_colour="#6A4A2E", skin="tan", beard="stubble")


def rebel_spearman(cloth=ENEMY):
    return spearman(cloth, head="band", band=REBEL_YELLOW, flag=(REBEL_YELLOW, ENEMY),
                    beard="stubble")


def rebel_crossbowman(cloth=ENEMY):
    return crossbowman(cloth, head="band", head_colour=REBEL_YELLOW, beard="stubble")


# Riders -------------------------------------------------------------------------------------

RIDER_SCALE = 0.82
# The rider is drawn as a fighter on foot and shrunk onto the saddle: hips at (30, 37).
RIDER_AT = f"matrix({RIDER_SCALE} 0 0 {RIDER_SCALE} {30 - 32 * RIDER_SCALE:.2f} " \
           f"{37 - 44 * RIDER_SCALE:.2f})"


def rider(horse, cloth, *, head, skin="fair", hair="black", head_colour=None, plume=None,
          slit=style.INK,
          armour=None, armour_trim=None, weapon=None, hand=(45, 28), eyes="dot", beard=None,
          mask=None, pauldrons=None, broad=0.0):
    """A rider: the horse, then the rider's body, thigh on the horse's flank, arms and head.
    `weapon(w)` draws what the right hand holds at `hand` (in the rider's own units)."""
    b = Body(cloth, skin=skin, hair=hair, broad=broad, w=round(W / RIDER_SCALE, 2))
    out = [style.ground_shadow(32, 58.4, 24, 3.4)]
    out += horse["back"]
    me = [b.torso(skirt=False, belt=DARK_LEATHER)]
    me.append(b.armour(armour, armour_trim) if armour else b.collar(style.lighter(cloth, 0.35)))
    me.append(limb([(28.6, 45), (30.6, 53), (30, 57.5)], style.darker(cloth, 0.35), 6.6, b.w))
    me.append(solid(d("M", 26.4, 56, "L", 33, 56, "Q", 35.2, 59, 33, 60.6, "L", 26.6, 60.6,
                      "Z"), DARK_LEATHER, b.w, 0.25))
    rein = (28, 43)
    me.append(b.arm(b.left_shoulder, (23.5, 38.5), rein))
    me.append(b.arm(b.right_shoulder, (44.5, 36), hand))
    if pauldrons:
        me.append(b.pauldrons(pauldrons))
    me.append(b.face(eyes=eyes, beard=beard, mask=mask))
    me.append(b.hair_top("short"))
    me.append(b.headwear(head, colour=head_colour, plume=plume, slit=slit))
    if weapon:
        me += weapon(b.w, hand)
    me += [b.hand(rein), b.hand(hand)]
    out.append(group(me, transform=RIDER_AT))
    return out


def light_cavalry(cloth=PLAYER):
    return rider(beasts.horse("#8A5A36", saddle=cloth), cloth, head="cap", head_colour=BRONZE,
                 skin="tan", broad=-0.5, hand=(45, 27),
                 weapon=lambda w, at: [wp.held(wp.dao(17, w=w), at, 32)])


def heavy_cavalry(cloth=PLAYER):
    return rider(beasts.horse("#7A6A5A", saddle=cloth, barding=cloth, chanfron=STEEL), cloth,
                 head="great", plume=style.lighter(cloth, 0.2), armour=STEEL, pauldrons=STEEL,
                 hand=(44, 34),
                 weapon=lambda w, at: [wp.held(wp.lance(30, 14, w=w), at, 50)])


def horse_thief(cloth=ENEMY):
    return rider(beasts.horse("#5E4A3C", saddle=cloth, mane="#2E241C"), cloth, head="scarf",
                 head_colour=style.darker(cloth, 0.25), eyes="angry", skin="tan",
                 mask=style.darker(cloth, 0.1), hand=(45, 27),
                 weapon=lambda w, at: [wp.held(wp.dao(17, w=w), at, 32)])


def black_knight(cloth=ENEMY):
    return rider(beasts.horse("#2E2A2A", saddle=cloth, barding=BLACK_IRON, chanfron=BLACK_IRON,
                              trim=cloth, mane="#1E1A1A"), BLACK_IRON,
                 head="great", head_colour=BLACK_IRON, plume=cloth, slit="#E8742C",
                 armour=BLACK_IRON,
                 armour_trim=cloth, pauldrons=BLACK_IRON, hand=(44, 34),
                 weapon=lambda w, at: [wp.held(wp.lance(30, 14, colour=BLACK_IRON, w=w), at,
                                               50)])


TROOPS = {
    "scout": scout, "militia": militia, "slinger": slinger, "spearman": spearman,
    "swordsman": swordsman, "shield_guard": shield_guard, "archer": archer,
    "crossbowman": crossbowman, "light_cavalry": light_cavalry,
    "heavy_cavalry": heavy_cavalry, "royal_guard": royal_guard,
}

ENEMIES = {
    "bandit": bandit, "bandit_archer": bandit_archer, "wolf": beasts.wolf,
    "boar": beasts.boar, "brigand": brigand, "horse_thief": horse_thief,
    "rebel_spearman": rebel_spearman, "rebel_crossbowman": rebel_crossbowman,
    "barbarian_axeman": barbarian_axeman, "barbarian_archer": barbarian_archer,
    "black_knight": black_knight, "great_bear": beasts.great_bear, "dragon": beasts.dragon,
}


def make(out):
    """Every troop and enemy type of the game's tables, checked against what is drawn here."""
    written = []
    for family, drawn in (("army", TROOPS), ("enemy", ENEMIES)):
        paths = [row["path"] for row in table(family)]
        missing = [p for p in paths if p.split("/", 1)[1] not in drawn]
        if missing:
            raise SystemExit(f"no picture drawn for {missing}")
        for name, draw in drawn.items():
            written.append(write(out, f"{family}/{name}", 64, 64, draw()))
    return written
