"""The character's clips, one per animator state, as keyframes on the figure's nodes.

A channel is written "path.t" (position, as an offset from the rest pose), "path.r" (Euler
degrees) or "path.s" (scale), with (time, value) keys. Every clip keys every animated node,
so a state never inherits a pose left over by the one before.
"""
from character import REST

PROPS = {"t": "translation", "r": "rotation", "s": "scale"}

# Attack clips: length and the events (time, code): 0 the blow lands, 2 the shot leaves the
# muzzle, 1 the attack is over.
ATTACKS = {
    "Slash": (0.6, [(0.25, 0), (0.5, 1)]),
    "Chop": (0.7, [(0.35, 0), (0.6, 1)]),
    "ShootLight": (0.55, [(0.15, 2), (0.45, 1)]),
    "ShootHeavy": (0.7, [(0.2, 2), (0.6, 1)]),
}
# Numbered variants of each state stem, and whether it loops.
VARIANTS = {"idle": 3, "run": 2, "dance": 1, "fall": 1, "idleknife": 1, "idlesad": 1,
            "walk": 1, "surprise": 1, "scare": 1, "attack": 1, "death": 1}
LOOPING = {"idle", "run", "dance", "idleknife", "idlesad", "walk", "scare"}


def clip(length, **channels):
    keys = []
    for path, props in REST.items():
        for short, prop in PROPS.items():
            if prop not in props:
                continue
            rest = props[prop]
            given = channels.pop(path.replace("/", "_") + "_" + short, None)
            if not given:
                keys.append((path, prop, [0.0], [rest]))
                continue
            if given[-1][0] < 1:  # the clip lasts its whole length
                given = given + [(1.0, given[-1][1])]
            times = [t * length for t, _ in given]
            if prop == "translation":
                values = [[rest[i] + v[i] for i in range(3)] for _, v in given]
            else:
                values = [list(v) for _, v in given]
            keys.append((path, prop, times, values))
    assert not channels, "unknown channels %s" % list(channels)
    return keys


def cycle(*values):
    """Keys spread evenly over one loop, the first repeated at the end."""
    n = len(values)
    return [(i / n, v) for i, v in enumerate(values)] + [(1.0, values[0])]


def swing(amount, axis=0):
    v = [0, 0, 0]
    v[axis] = amount
    return v


def neg(v):
    return [-x for x in v]


def step(length, leg, lean, bob, arm, roll=0.0, arms_up=0.0):
    """A walk or run cycle: legs swing opposite, arms pump, the body bobs twice a cycle."""
    up = [0, arms_up, 0]
    return clip(
        length,
        body_t=cycle([0, 0, 0], [0, bob, 0], [0, 0, 0], [0, bob, 0]),
        body_r=cycle([lean, 0, roll], [lean, 0, 0], [lean, 0, -roll], [lean, 0, 0]),
        legs_leg_l_r=cycle(swing(leg), [0, 0, 0], swing(-leg), [0, 0, 0]),
        legs_leg_r_r=cycle(swing(-leg), [0, 0, 0], swing(leg), [0, 0, 0]),
        body_hand_r_t=cycle([0, up[1], -arm], up, [0, up[1], arm], up),
        body_hand_l_t=cycle([0, up[1], arm], up, [0, up[1], -arm], up))


def states():
    """Clip of every state by name: the numbered states and the attack and jump states."""
    c = {
        "idle01": clip(1.6, body_t=cycle([0, 0, 0], [0, 0.025, 0]),
                       body_s=cycle([1, 1, 1], [1.02, 0.98, 1.02])),
        "idle02": clip(2.4, body_r=cycle([0, 0, 0], [0, 25, 0], [0, 0, 0], [0, -25, 0]),
                       body_t=cycle([0, 0, 0], [0, 0.02, 0])),
        "idle03": clip(1.8, body_r=cycle([0, 0, 4], [0, 0, -4]),
                       body_hand_l_t=cycle([0, 0, 0], [0.02, 0.55, 0.1], [0.05, 0.5, 0.1],
                                           [0.02, 0.55, 0.1])),
        "walk01": step(0.8, 30, 4, 0.04, 0.12, roll=3),
        "run01": step(0.45, 50, 14, 0.07, 0.2),
        "run02": step(0.42, 55, 10, 0.08, 0.1, roll=6, arms_up=0.35),
        "idleknife01": clip(
            1.2, body_r=cycle([8, -10, 0], [10, -12, 0]),
            body_t=cycle([0, -0.02, 0], [0, -0.04, 0]),
            body_hand_r_t=cycle([0, 0.18, 0.18], [0, 0.2, 0.2]),
            legs_leg_l_r=[(0, [0, 0, -6])], legs_leg_r_r=[(0, [0, 0, 6])]),
        "idlesad01": clip(
            2.0, body_r=cycle([20, 0, 3], [22, 0, -3]), body_t=cycle([0, -0.05, 0], [0, -0.06, 0]),
            body_hand_r_t=[(0, [-0.08, -0.18, 0.05])], body_hand_l_t=[(0, [0.08, -0.18, 0.05])]),
        "surprise01": clip(
            0.6, body_t=[(0, [0, 0, 0]), (0.3, [0, 0.2, 0]), (0.7, [0, 0, 0])],
            legs_t=[(0, [0, 0, 0]), (0.3, [0, 0.2, 0]), (0.7, [0, 0, 0])],
            body_s=[(0, [1, 1, 1]), (0.3, [0.88, 1.18, 0.88]), (0.7, [1.06, 0.94, 1.06]),
                    (1, [1, 1, 1])],
            body_r=[(0, [0, 0, 0]), (0.3, [-12, 0, 0]), (1, [-6, 0, 0])],
            body_hand_r_t=[(0, [0, 0, 0]), (0.3, [0.1, 0.55, 0]), (1, [0.08, 0.5, 0])],
            body_hand_l_t=[(0, [0, 0, 0]), (0.3, [-0.1, 0.55, 0]), (1, [-0.08, 0.5, 0])]),
        "scare01": clip(
            0.3, body_r=cycle([-8, 0, 7], [-8, 0, -7]), body_t=cycle([0, 0, 0], [0, 0.05, 0]),
            body_hand_r_t=cycle([0.1, 0.6, 0], [0.05, 0.5, 0.1]),
            body_hand_l_t=cycle([-0.05, 0.5, 0.1], [-0.1, 0.6, 0]),
            legs_leg_l_r=cycle([20, 0, 0], [-10, 0, 0]), legs_leg_r_r=cycle([-10, 0, 0], [20, 0, 0])),
        "attack01": clip(
            0.5, body_r=[(0, [0, 0, 0]), (0.3, [0, 30, 0]), (0.55, [10, -30, 0]), (1, [0, 0, 0])],
            body_hand_r_t=[(0, [0, 0, 0]), (0.3, [0.05, 0.1, -0.15]), (0.55, [-0.2, 0.1, 0.45]),
                           (1, [0, 0, 0])]),
        "dance01": clip(
            1.0, body_r=cycle([0, 0, 15], [0, 20, 0], [0, 0, -15], [0, -20, 0]),
            body_t=cycle([0, 0, 0], [0, 0.12, 0], [0, 0, 0], [0, 0.12, 0]),
            legs_t=cycle([0, 0, 0], [0, 0.12, 0], [0, 0, 0], [0, 0.12, 0]),
            body_hand_r_t=cycle([0.05, 0.6, 0], [0, 0.1, 0.1], [0.05, 0.1, 0], [0, 0.1, 0.1]),
            body_hand_l_t=cycle([-0.05, 0.1, 0], [0, 0.1, 0.1], [-0.05, 0.6, 0], [0, 0.1, 0.1]),
            legs_leg_l_r=cycle([0, 0, -25], [0, 0, 0], [0, 0, 0], [0, 0, 0]),
            legs_leg_r_r=cycle([0, 0, 0], [0, 0, 0], [0, 0, 25], [0, 0, 0])),
        "fall01": clip(
            0.6, body_r=[(0, [0, 0, 0]), (0.2, [10, 0, 0]), (1, [-80, 0, 0])],
            body_t=[(0, [0, 0, 0]), (0.2, [0, 0.08, 0]), (1, [0, -0.05, -0.35])],
            legs_leg_l_r=[(0, [0, 0, 0]), (1, [-70, 0, 0])],
            legs_leg_r_r=[(0, [0, 0, 0]), (1, [-60, 0, 0])],
            body_hand_r_t=[(0, [0, 0, 0]), (1, [0.1, 0.4, 0])],
            body_hand_l_t=[(0, [0, 0, 0]), (1, [-0.1, 0.4, 0])]),
        "death01": clip(
            0.8, body_r=[(0, [0, 0, 0]), (0.25, [0, 0, 15]), (1, [0, 0, -88])],
            body_t=[(0, [0, 0, 0]), (0.25, [0, 0.06, 0]), (1, [0.3, -0.1, 0])],
            legs_leg_l_r=[(0, [0, 0, 0]), (1, [0, 0, -40])],
            body_s=[(0, [1, 1, 1]), (0.25, [1.05, 0.95, 1.05]), (1, [1, 1, 1])]),
    }
    c.update(attacks())
    c["jumpdown"] = clip(
        0.35, body_t=[(0, [0, 0, 0]), (0.3, [0, 0.35, 0]), (1, [0, -1.8, 0])],
        legs_t=[(0, [0, 0, 0]), (0.3, [0, 0.35, 0]), (1, [0, -1.8, 0])],
        body_s=[(0, [1, 1, 1]), (0.3, [0.9, 1.15, 0.9]), (1, [0.7, 1.2, 0.7])])
    c["jumpup"] = clip(
        0.4, body_t=[(0, [0, -1.8, 0]), (0.6, [0, 0.35, 0]), (1, [0, 0, 0])],
        legs_t=[(0, [0, -1.8, 0]), (0.6, [0, 0.35, 0]), (1, [0, 0, 0])],
        body_s=[(0, [0.7, 1.2, 0.7]), (0.6, [0.9, 1.15, 0.9]), (0.85, [1.1, 0.9, 1.1]),
                (1, [1, 1, 1])])
    return c


def attacks():
    """The body and arm of each attack; the blow lands (or the shot leaves) at its event."""
    out = {}
    for trigger, (length, events) in ATTACKS.items():
        hit = events[0][0] / length
        if trigger == "Slash":  # a wide sideways sweep across the front
            body_r = [(0, [8, -10, 0]), (hit * 0.5, [6, 40, 0]), (hit, [14, -45, 0]),
                      (0.85, [8, -10, 0])]
            hand = [(0, [0, 0.18, 0.18]), (hit * 0.5, [0.15, 0.25, -0.2]),
                    (hit, [-0.5, 0.2, 0.45]), (0.85, [0, 0.18, 0.18])]
        elif trigger == "Chop":  # overhead, straight down in front
            body_r = [(0, [8, -10, 0]), (hit * 0.6, [-18, 0, 0]), (hit, [28, 0, 0]),
                      (0.85, [8, -10, 0])]
            hand = [(0, [0, 0.18, 0.18]), (hit * 0.6, [-0.1, 0.85, -0.1]),
                    (hit, [-0.3, 0.1, 0.5]), (0.85, [0, 0.18, 0.18])]
        else:  # aim, recoil at the shot, lower the gun
            heavy = trigger == "ShootHeavy"
            aim = [-0.1, 0.55, 0.05] if heavy else [-0.2, 0.2, 0.4]
            kick = [aim[0], aim[1] + 0.05, aim[2] - (0.25 if heavy else 0.12)]
            body_r = [(0, [8, -10, 0]), (hit * 0.7, [0, -5, 0]), (hit, [0, -5, 0]),
                      (hit + 0.12, [-14 if heavy else -8, -5, 0]), (0.85, [8, -10, 0])]
            hand = [(0, [0, 0.18, 0.18]), (hit * 0.7, aim), (hit, aim), (hit + 0.08, kick),
                    (0.5, aim), (0.85, [0, 0.18, 0.18])]
        out[trigger.lower()] = clip(length, body_r=body_r, body_hand_r_t=hand)
    return out


def hand_states():
    """The weapon's own turn in the hand (the grip): it swings or recoils with each attack."""
    out = {"rest": (1.0, [[0, 0, 0]], [0])}
    for trigger, (length, events) in ATTACKS.items():
        hit = events[0][0]
        if trigger == "Slash":
            keys = [(0, [0, 0, 0]), (hit * 0.5, [0, 60, 0]), (hit, [0, -70, 0]),
                    (length * 0.85, [0, 0, 0])]
        elif trigger == "Chop":
            keys = [(0, [0, 0, 0]), (hit * 0.6, [-80, 0, 0]), (hit, [60, 0, 0]),
                    (length * 0.85, [0, 0, 0])]
        else:
            keys = [(0, [0, 0, 0]), (hit, [0, 0, 0]), (hit + 0.06, [-25, 0, 0]),
                    (length * 0.85, [0, 0, 0])]
        out[trigger.lower()] = (length, [v for _, v in keys], [t for t, _ in keys])
    return out
