#!/usr/bin/env python3
"""Writes the fuzz seeds of extreme numbers, NaN and huge maps for each reader.

    python3 tests/fuzz/make_seeds.py QUILLMERE_TOOL [--all]

The tool encodes the city texts as save streams for the stream reader. The hand-made seeds
beside these stay as they are; run this again after changing it and commit what it writes.
"""
import copy
import json
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
SEEDS = HERE / "seeds"
FIXTURES = HERE.parent / "fixtures"

INT_MAX = 2**31 - 1
INT_MIN = -(2**31)

# A huge map stays small enough for a seed: the readers must take it in a moment, the city
# reader, which merges every key into an ordered map, included.
HUGE_KEYS = 10000
HUGE_CITY_KEYS = 10000

# Seeds that find undefined behaviour in the core at once, or after a mutation or two;
# written only with --all, so that the fuzz tests pass until the core holds against them.
# None today: the int64 ends and the large hit points are read or refused cleanly.
AWAITING_FIX: set[str] = set()

# Numbers past the double range, kept as written (Python would read them as infinities).
PAST_DOUBLE = "@1e400@"
PAST_DOUBLE_NEGATIVE = "@-1e400@"


def dumps(value):
    text = json.dumps(value, ensure_ascii=False, separators=(",", ":"), allow_nan=False)
    return text.replace(f'"{PAST_DOUBLE}"', "1e400").replace(f'"{PAST_DOUBLE_NEGATIVE}"',
                                                                "-1e400")


def bare(text):
    """The quoted NaN and infinities of text as bare words, which JSON does not have."""
    for word in ("-Infinity", "Infinity", "NaN"):
        text = text.replace('"' + word + '"', word)
    return text


WRITE_ALL = False


def write(target, name, text):
    if f"{target}/{name}" in AWAITING_FIX and not WRITE_ALL:
        return
    folder = SEEDS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(text.encode("utf-8"))


def save_seeds():
    """City and settings texts, each holding one class of extreme value."""
    city = json.loads((FIXTURES / "battle_city.json").read_text(encoding="utf-8"))
    texts = {}

    calendar = copy.deepcopy(city)
    calendar["time"] = {"year": INT_MAX, "month": 12, "day": 31, "season": 3}
    calendar["adventure"]["nowDistance"] = INT_MAX
    calendar["adventure"]["allDistance"] = INT_MAX
    calendar["adventure"]["sentryDistance"] = INT_MAX
    calendar["fightWin"] = INT_MAX
    texts["calendar_max.json"] = dumps(calendar)

    counts = copy.deepcopy(city)
    counts["building"] = [INT_MAX if i % 2 else INT_MIN for i in range(len(city["building"]))]
    counts["armyActive"] = [INT_MIN] * len(city["armyActive"])
    counts["armyInactive"] = [INT_MAX] * len(city["armyInactive"])
    counts["shelter"] = INT_MAX
    counts["armyShelter"] = INT_MIN
    for market in counts["market"].values():
        market["gap"] = INT_MIN
    texts["counts_min_max.json"] = dumps(counts)

    hero = copy.deepcopy(city)
    for h in hero["Hero"]["heroes"].values():
        h.update(level=INT_MAX, exp=INT_MAX, expAim=INT_MIN, propsA=INT_MAX)
    hero["Hero"]["heroIdMax"] = INT_MAX
    texts["hero_max.json"] = dumps(hero)

    past = copy.deepcopy(city)
    past["time"] = {"year": 2**31, "month": 13, "day": 32, "season": 4}
    past["building"][0] = 2**63
    past["armyActive"][0] = -(2**63) - 1
    past["fightWin"] = PAST_DOUBLE
    texts["past_int_range.json"] = dumps(past)

    floats = copy.deepcopy(city)
    floats["resource"].update(money="NaN", wood="Infinity", stone="-Infinity", bread=3.4e38,
                              ore=-3.4e38, iron=1e30)
    floats["human"] = "NaN"
    floats["area"] = "Infinity"
    floats["areaIdle"] = 1e30
    floats["isStarve"] = -1e30
    floats["unknownMember"] = PAST_DOUBLE
    floats["lastMonthDead"] = PAST_DOUBLE_NEGATIVE
    floats["monthDead"] = 5e-324
    for market in floats["market"].values():
        market.update(nowPrice="NaN", step="Infinity", min=-1e30, historyPrice=["NaN", 1e30])
    texts["floats_nan_inf.json"] = dumps(floats)
    texts["floats_bare_words.json"] = bare(dumps(floats))

    huge = copy.deepcopy(city)
    huge["resource"].update({f"r{i}": i for i in range(HUGE_CITY_KEYS)})
    texts["huge_resource_map.json"] = dumps(huge)

    settings = {"music": "NaN", "sound": 1e30, "siteURL": None, "userToken": "x",
                "checkUpdate": 17000000000, "cloudSave": "{}", "urlChoice": INT_MAX}
    texts["settings_floats_extreme.json"] = dumps(settings)
    settings.update(checkUpdate=2**63 - 1)
    texts["settings_int64_max.json"] = dumps(settings)
    settings.update(checkUpdate=-(2**63), music="-Infinity", sound=-1e30, urlChoice=INT_MIN)
    texts["settings_int64_min.json"] = dumps(settings)
    settings.update(checkUpdate=2**63)
    texts["settings_past_int64_max.json"] = dumps(settings)
    settings.update(checkUpdate=-(2**63) - 1)
    texts["settings_past_int64_min.json"] = dumps(settings)
    return texts


def table_seeds():
    tables = json.loads((HERE / "seeds/fuzz_tables/tables_min.json").read_text(encoding="utf-8"))
    texts = {}

    hp = copy.deepcopy(tables)
    for row in hp["army"] + hp["enemy"]:
        row["hp"] = 2147483520
    texts["hit_points_large.json"] = dumps(hp)

    spoils = copy.deepcopy(tables)
    for target in spoils["adventure"]:
        for gift, (low, high) in zip(target["gifts"], [(1e30, 3.4e38), ("NaN", "Infinity")]):
            gift.update(minNumber=low, maxNumber=high)
    texts["spoils_extreme.json"] = dumps(spoils)
    texts["spoils_bare_words.json"] = bare(dumps(spoils))

    consts = copy.deepcopy(tables)
    consts["Const"].update(armyTeamCount=INT_MAX, oneDay=1e30, childRate="NaN",
                           buildingMoneyIncreaseRate="Infinity")
    for row in consts["building"]:
        row.update(limit=INT_MAX, areaOccupy=INT_MIN, effect=[3.4e38, "NaN", -1e30])
        row["iCost"] = {"money": 1e30, "wood": INT_MAX}
    texts["consts_and_costs_extreme.json"] = dumps(consts)

    huge = copy.deepcopy(tables)
    huge["building"][0]["iCost"] = {f"r{i}": 1 for i in range(HUGE_KEYS)}
    texts["huge_cost_map.json"] = dumps(huge)
    return texts


def answer_seeds():
    account = {"user": {"id": 2**63, "point": PAST_DOUBLE, "name": "老王", "api_token": "abc"},
               "extra": {"ver": INT_MAX + 1, "name": "云", "point": "NaN", "status": INT_MIN,
                         "signing": -(2**63) - 1, "heroCold": [2**64, -1e30], "renameCold": 1e30,
                         "uSave": "{}", "updatedTime": "2026-12-24 09:00:00"}}
    saved = {"ver": 2**63 - 1, "name": "", "point": -(2**63), "status": 0, "signing": 0,
             "heroCold": [INT_MAX] * 3, "renameCold": INT_MIN, "uSave": "", "updatedTime": None}
    huge = {"id": 17, "name": "佚名", "api_token": "0f3a9c"}
    huge.update({f"k{i}": i for i in range(HUGE_KEYS)})
    return {
        "account_extreme.json": dumps(account),
        "saved_extreme.json": dumps(saved),
        "account_bare_words.json": bare(dumps(account)),
        "register_huge_map.json": dumps(huge),
    }


def request_seeds():
    big = "&".join(f"k{i}={i}" for i in range(HUGE_KEYS // 2))
    return {
        "version_past_int": "GET\n/cloud/saved\nv=99999999999999999999\nTOKEN\n",
        "version_negative": "GET\n/cloud/saved\nv=-2147483649\nTOKEN\n",
        "upload_extreme_ver": "PUT\n/cloud/save\nv=70\nTOKEN\n"
                              "ver=9223372036854775808&save=%7B%22a%22%3A1e400%7D",
        "upload_nan_ver": "PUT\n/cloud/save\nv=NaN\nTOKEN\nver=NaN&save=%7B%7D",
        "upload_huge_form": "PUT\n/cloud/save\nv=70\nTOKEN\nver=70&save=%7B%7D&" + big,
    }


def recipe_seeds():
    head = "clip loop=no tempo={tempo} meter={meter} peak={peak} tail=0.03 fade=0.01\n\n"
    body = ("instrument tick\n"
            "layer sine hz={hz} attack={attack} decay=0.03 sustain=0\n"
            "layer noise filter=bandpass cutoff={cutoff} q={q} level=0.3 decay=0.006 sustain=0\n\n"
            "voice tick instrument=tick\n\nsection tick\ntick: x:.25\n")
    cases = {
        "huge_numbers.txt": dict(tempo="1e30", meter="3.4e38", peak="1e400", hz="1e30",
                                 attack="1e-45", cutoff="2147483648", q="9223372036854775808"),
        "nan_inf.txt": dict(tempo="nan", meter="inf", peak="-inf", hz="NaN", attack="-0",
                            cutoff="Infinity", q="-Infinity"),
        "negative.txt": dict(tempo="-2147483649", meter="-1e30", peak="-1", hz="-1e30",
                             attack="-1e400", cutoff="-3.4e38", q="-0.0"),
    }
    texts = {name: (head + body).format(**v) for name, v in cases.items()}
    lines = "x:.25 " * HUGE_KEYS
    texts["huge_section.txt"] = (head + body).format(
        tempo=300, meter=0.25, peak=0.3, hz=1300, attack=0.0005, cutoff=2800, q=1.5) + \
        "section long\ntick: " + lines + "\n"
    return texts


def main():
    global WRITE_ALL
    args = sys.argv[1:]
    WRITE_ALL = "--all" in args
    args = [a for a in args if a != "--all"]
    if len(args) != 1:
        sys.exit(__doc__)
    tool = args[0]
    saves = save_seeds()
    for name, text in saves.items():
        write("fuzz_save_text", name, text)
    with tempfile.TemporaryDirectory() as scratch:
        for name, text in saves.items():
            if name.startswith("settings"):
                continue
            source = pathlib.Path(scratch) / name
            source.write_bytes(text.encode("utf-8"))
            out = SEEDS / "fuzz_stream" / name.replace(".json", ".data")
            out.parent.mkdir(parents=True, exist_ok=True)
            subprocess.run([tool, "save", "encode", str(source), str(out)], check=True)
    for name, text in table_seeds().items():
        write("fuzz_tables", name, text)
    for name, text in answer_seeds().items():
        write("fuzz_api_answer", name, text)
    for name, text in request_seeds().items():
        write("fuzz_server_request", name, text)
    for name, text in recipe_seeds().items():
        write("fuzz_sound_recipe", name, text)


if __name__ == "__main__":
    main()
