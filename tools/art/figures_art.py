"""Fighters, hero portraits and the battle's small pieces.

The family is drawn by the figures_* modules beside this one: figures_kit (shading, outlines,
writing), figures_body, figures_weapons and figures_beasts (the parts of a fighter) and
figures_fighters.
"""
import figures_fighters


def make(out):
    return figures_fighters.make(out)
