"""The buildings: the 60 entry icons, the town pictures and the production sites.

A building icon is a building in three-quarter view on a patch of ground with a role badge in
the top-left corner. Each family keeps one silhouette and grows with its upgrades: houses are
gabled cottages, grain stores round cribs with cone roofs, the lumber, stone and ore stores
open sheds over their heaps, producers stand at their trees, rock faces and hills.
"""
import buildings_badges as B
import buildings_kit as K
import buildings_civic as civic
import buildings_homes as homes
import buildings_mines as mines
import buildings_town as town
import buildings_works as works

SIZE = 128


def icon(draw):
    pen = K.Pen(64, 100, 1.2, 4.0)
    pen.shadow_max, pen.shadow_left, pen.shadow_right = 50.0, 10.0, 118.0
    role, emblem = draw(pen)
    B.badge(pen, role, emblem)
    return pen.svg(SIZE, SIZE)


def make(out):
    written = []
    folder = out / "building"
    folder.mkdir(parents=True, exist_ok=True)
    for name, draw in sorted({**homes.BUILDINGS, **civic.BUILDINGS, **works.BUILDINGS,
                                **mines.BUILDINGS}.items()):
        (folder / f"{name}.svg").write_text(icon(draw), encoding="utf-8")
        written.append(f"building/{name}")
    city = out / "city"
    city.mkdir(parents=True, exist_ok=True)
    for name, text in town.pictures():
        (city / f"{name}.svg").write_text(text, encoding="utf-8")
        written.append(f"city/{name}")
    return written
