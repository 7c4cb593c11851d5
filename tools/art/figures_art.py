"""Fighters, hero portraits and the battle's small pieces.

The family is drawn by the figures_* modules beside this one: figures_kit (shading, outlines,
writing), figures_body, figures_weapons and figures_beasts (the parts of a fighter),
figures_fighters, figures_faces and figures_portraits, figures_pieces.
"""
import figures_fighters
import figures_pieces
import figures_portraits


def make(out):
    return figures_fighters.make(out) + figures_portraits.make(out) + figures_pieces.make(out)
