"""The campaign: what each shipped level is built to be. The first levels teach one thing each
with little danger (a kill nobody sees; a body that raises the alarm and the caller killed to
cancel it; rooms and doors; crates that block sight; then each stage object alone), then the
mechanics come back, alone and mixed, in plans of rooms that change from level to level, as
difficulty climbs in a sawtooth with easier breathers. Level 22 is where the catalogue gives
the first gun (the revolver, on reaching it): an open hall with long sight lines to shoot
along.

Levels 1 and 2 are laid by hand here; the others are made by make_level.py from their entry,
and ship_levels.py picks the seed whose stage plays as the entry's level should.
"""
from stage_builder import Stage

COUNT = 60
IDLE_SAFE = 5  # the waiting player must not lose these

# Levels 3 to 15: (plan, mechanics, difficulty).
TEACHING = {
    3: ("split", (), 1.5),
    4: ("hall", ("sight blockers",), 2),
    5: ("split", ("saw",), 1.5),
    6: ("split", ("laser",), 2),
    7: ("three", ("camera",), 2),
    8: ("split", ("manhole",), 2),
    9: ("corridor", ("loot box",), 2),
    10: ("split", ("drawn route",), 1.5),
    11: ("corridor", (), 3),
    12: ("wings", (), 3),
    13: ("quad", ("saw",), 3),
    14: ("wings", ("camera",), 3.5),
    15: ("three", ("manhole",), 3.5),
}
SHOOTING_LEVEL = 22
PLANS = ("split", "corridor", "three", "quad", "wings")
# Mixes for levels 16 on, in turn: every mechanic comes back alone and with others.
MIXES = (
    ("saw",), ("laser", "loot box"), ("camera", "sight blockers"), ("manhole",),
    ("drawn route",), ("saw", "camera"), ("loot box", "sight blockers"), ("laser", "manhole"),
    ("drawn route", "camera"), ("saw", "loot box"), ("drawn route", "sight blockers"), ("manhole", "camera"),
    ("laser",), ("saw", "laser", "sight blockers"), ("loot box", "manhole", "camera"),
)


def difficulty(number):
    """From 2.5 at level 16 to 10 at the last, every fifth level a breather."""
    d = 2.5 + 7.5 * (number - 16) / (COUNT - 16)
    return max(1.5, d - 3) if number % 5 == 0 else d


def target_win_rate(number):
    """What a beginner (skill 0.2) should win: nearly all of the first ten levels, then less
    and less, down to about 35 % at the last, with the breathers easier."""
    if number <= 10:
        return 0.95
    rate = 0.9 - 0.55 * (number - 10) / (COUNT - 10)
    return min(0.95, rate + 0.25) if number % 5 == 0 else rate


def entry(number):
    """(plan, mechanics, difficulty) of a generated level."""
    if number in TEACHING:
        return TEACHING[number]
    if number == SHOOTING_LEVEL:
        return ("hall", ("sight blockers",), difficulty(number))
    return (PLANS[number % len(PLANS)], MIXES[(number - 16) % len(MIXES)], difficulty(number))


def lone_crewmate():
    """Level 1: one crewmate walking across the room, its back to the imposter half the way.
    With nobody to see a body and nothing that kills, the level cannot be lost."""
    stage = Stage("Level_1", 10, 14)
    stage.room(-5, -7, 5, 7)
    stage.imposter(2.5, 5)
    stage.crew_route("CrewMate", [(-3, -1.5), (3, -1.5)])
    return stage.document()


def the_alarm():
    """Level 2: two crewmates on watch, face to face, each in the other's cone: whichever dies
    first, its mate sees the body and raises the alarm, runs to it and answers the call right
    there, where killing it cancels the alarm. Nobody walks, so waiting loses nothing."""
    stage = Stage("Level_2", 12, 16)
    stage.room(-6, -8, 6, 8)
    stage.imposter(0, 6)
    stage.crew_post("CrewMate_West", (-1.6, -2), 270)
    stage.crew_post("CrewMate_East", (1.6, -2), 90)
    return stage.document()


HAND_LAID = {1: lone_crewmate, 2: the_alarm}
