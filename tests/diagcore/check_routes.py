#!/usr/bin/python3
"""Judges routes written by the router's tests and bench with shapely.

Input lines: "scene NAME", "tolerance T", "max L T R B", "box L T R B"
(a symbol's half-open display enclosure), "stream x,y ...", "ends x,y x,y"
(where the stream to route began and ended), "route ok|gaveup x,y ...".
A scene marked "sequence" holds routes in the order they were routed, each
from its first point to its last, and judges each against the earlier ones
as routed and the later ones straight between their ends.
No route has a segment of no length (a stream from a point to itself
aside). For each route that did not give up: every segment axis-parallel;
the route ends on its ends; outside the end stubs (the first and last
segment when an end lies on a box) no box is entered, every box is at
least 50 units away, no run lies closer than the tolerance along another
stream, every point lies inside the maximum rectangle. Exits 1 and names the faults otherwise.
"""
import sys

from shapely.geometry import LineString, Point, box as Box

CLEARANCE = 50


def points(words):
    return [tuple(int(v) for v in w.split(",")) for w in words]


def along(a, b, c, d, tol):
    """Parallel axis runs a-b and c-d closer than tol with a shared stretch."""
    if a[0] == b[0] and c[0] == d[0] and a[1] != b[1] and c[1] != d[1]:
        lo, hi = max(min(a[1], b[1]), min(c[1], d[1])), min(max(a[1], b[1]), max(c[1], d[1]))
        return abs(a[0] - c[0]) < tol and lo < hi
    if a[1] == b[1] and c[1] == d[1] and a[0] != b[0] and c[0] != d[0]:
        lo, hi = max(min(a[0], b[0]), min(c[0], d[0])), min(max(a[0], b[0]), max(c[0], d[0]))
        return abs(a[1] - c[1]) < tol and lo < hi
    return False


def check(scene, faults):
    boxes = [Box(l, t, r - 1, b - 1) for (l, t, r, b) in scene["boxes"]]
    routes = scene["routes"]
    for i, (kind, route) in enumerate(routes):
        ends = scene["ends"]
        streams = scene["streams"]
        if scene["sequence"]:
            # Routed in turn: the earlier ones stood as routed, the later
            # ones straight between their ends.
            ends = [route[0], route[-1]]
            streams = streams + [r for _, r in routes[:i]] + [[r[0], r[-1]] for _, r in routes[i + 1:]]
        name = scene["name"] if not scene["sequence"] else f"{scene['name']} #{i}"
        # A stream from a point to itself is two vertices; any other route,
        # given up or not, has no run of no length.
        if len(route) > 2 or route[0] != route[-1]:
            for a, b in zip(route, route[1:]):
                if a == b:
                    faults.append(f"{name}: zero-length segment at {a} in {route}")
        if kind != "ok":
            continue
        if route[0] != ends[0] or route[-1] != ends[1]:
            faults.append(f"{name}: route {route[0]}..{route[-1]} does not end on {ends}")
        segs = list(zip(route, route[1:]))
        for a, b in segs:
            if a[0] != b[0] and a[1] != b[1]:
                faults.append(f"{name}: slanted segment {a}-{b}")
        on = [any(g.intersects(Point(e)) for g in boxes) for e in ends]
        inner = segs[(1 if on[0] else 0):(len(segs) - 1 if on[1] else len(segs))]
        m = scene["max"]
        for p in route[(1 if on[0] else 0):(len(route) - 1 if on[1] else len(route))]:
            if not (m[0] <= p[0] <= m[2] and m[1] <= p[1] <= m[3]):
                faults.append(f"{name}: point {p} outside the drawing")
        for a, b in inner:
            seg = Point(a) if a == b else LineString([a, b])
            for g in boxes:
                if seg.intersection(g).length > 0 or g.contains(seg):
                    faults.append(f"{name}: {a}-{b} crosses box {g.bounds}")
                elif seg.distance(g) < CLEARANCE:
                    faults.append(f"{name}: {a}-{b} within {seg.distance(g):.1f} of box {g.bounds}")
            for other in streams:
                for c, d in zip(other, other[1:]):
                    if along(a, b, c, d, scene["tolerance"]):
                        faults.append(f"{name}: {a}-{b} runs along {c}-{d} in {route}")


def main(path):
    scenes, scene = [], None
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "scene":
                scene = {"name": " ".join(words[1:]), "boxes": [], "streams": [], "routes": [],
                         "ends": None, "tolerance": 0, "max": None, "sequence": False}
                scenes.append(scene)
            elif words[0] == "sequence":
                scene["sequence"] = True
            elif words[0] == "tolerance":
                scene["tolerance"] = int(words[1])
            elif words[0] == "max":
                scene["max"] = [int(v) for v in words[1:5]]
            elif words[0] == "box":
                scene["boxes"].append([int(v) for v in words[1:5]])
            elif words[0] == "stream":
                scene["streams"].append(points(words[1:]))
            elif words[0] == "ends":
                scene["ends"] = points(words[1:3])
            elif words[0] == "route":
                scene["routes"].append((words[1], points(words[2:])))
    faults = []
    for s in scenes:
        check(s, faults)
    for fault in faults:
        print(fault)
    print(f"{len(scenes)} scenes, {sum(len(s['routes']) for s in scenes)} routes, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
