#!/usr/bin/python3
# Compares the routes route_bench wrote with reference paths: the shortest
# orthogonal path from snap point to snap point over the grid lines of the
# symbols' enclosures grown by the clearance, leaving each end straight out
# of its side, at a cost per bend; no run through a grown enclosure.
# Usage: route_reference.py ROUTES [SAMPLE]: every SAMPLE-th routed stream
# of each scene (default 10), each searched among the symbols near it.
import math, sys
import networkx as nx

CLEARANCE = 50
BEND = 100          # a bend costs this much length
MARGIN = 1200       # symbols this far beyond the ends' box take part

def read(path):
    scenes = []
    for line in open(path):
        f = line.split()
        if f[0] == "scene":
            scenes.append((int(f[1]), [], []))
        elif f[0] == "box":
            scenes[-1][1].append(tuple(int(v) for v in f[1:5]))
        elif f[0] == "route":
            pts = [tuple(int(v) for v in p.split(",")) for p in f[2:]]
            scenes[-1][2].append((f[1] == "ok", pts))
    return scenes

def exit_of(p, boxes):
    """The point just outside the grown enclosure, straight out of the side p is on."""
    for l, t, r, b in boxes:
        if l <= p[0] <= r and t <= p[1] <= b:
            side = min((abs(p[0] - l), "l"), (abs(p[0] - r), "r"), (abs(p[1] - t), "t"), (abs(p[1] - b), "b"))[1]
            g = CLEARANCE
            return {"l": (l - g, p[1]), "r": (r + g, p[1]), "t": (p[0], t - g), "b": (p[0], b + g)}[side]
    return p

def reference(boxes, a, b):
    sa, sb = exit_of(a, boxes), exit_of(b, boxes)
    lo_x, hi_x = min(sa[0], sb[0]) - MARGIN, max(sa[0], sb[0]) + MARGIN
    lo_y, hi_y = min(sa[1], sb[1]) - MARGIN, max(sa[1], sb[1]) + MARGIN
    grown = [(l - CLEARANCE, t - CLEARANCE, r + CLEARANCE, bt + CLEARANCE) for l, t, r, bt in boxes
             if r + CLEARANCE >= lo_x and l - CLEARANCE <= hi_x and bt + CLEARANCE >= lo_y and t - CLEARANCE <= hi_y]
    xs = sorted({lo_x, hi_x, sa[0], sb[0]} | {g[0] for g in grown} | {g[2] for g in grown})
    ys = sorted({lo_y, hi_y, sa[1], sb[1]} | {g[1] for g in grown} | {g[3] for g in grown})
    def inside(x, y):
        return any(l < x < r and t < y < bt for l, t, r, bt in grown)
    g = nx.Graph()
    for j, y in enumerate(ys):
        for i, x in enumerate(xs):
            if i + 1 < len(xs) and not inside((x + xs[i + 1]) / 2, y):
                g.add_edge(((x, y), "h"), ((xs[i + 1], y), "h"), weight=xs[i + 1] - x)
            if j + 1 < len(ys) and not inside(x, (y + ys[j + 1]) / 2):
                g.add_edge(((x, y), "v"), ((x, ys[j + 1]), "v"), weight=ys[j + 1] - y)
            g.add_edge(((x, y), "h"), ((x, y), "v"), weight=BEND)
    for end in (sa, sb):
        for d in "hv":
            g.add_edge(("end", end), (end, d), weight=0)
    try:
        path = nx.dijkstra_path(g, ("end", sa), ("end", sb))
    except (nx.NetworkXNoPath, nx.NodeNotFound):
        return None
    pts = [n[0] for n in path if n[0] != "end"]
    bends = sum(1 for u, v in zip(path, path[1:]) if u[0] == v[0] and u[0] != "end")
    length = sum(abs(u[0] - v[0]) + abs(u[1] - v[1]) for u, v in zip(pts, pts[1:]))
    stubs = abs(a[0] - sa[0]) + abs(a[1] - sa[1]) + abs(b[0] - sb[0]) + abs(b[1] - sb[1])
    return length + stubs, bends

def route_length(pts):
    return sum(math.hypot(q[0] - p[0], q[1] - p[1]) for p, q in zip(pts, pts[1:]))

def route_bends(pts):
    dirs = [(q[0] > p[0]) - (q[0] < p[0]) + 2 * ((q[1] > p[1]) - (q[1] < p[1])) for p, q in zip(pts, pts[1:])]
    dirs = [d for d in dirs if d]
    return sum(1 for d, e in zip(dirs, dirs[1:]) if d != e)

def main():
    sample = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    for n, boxes, routes in read(sys.argv[1]):
        ratios, bends, refbends = [], [], []
        ok = [r for r in routes if r[0]]
        for _, pts in ok[::sample]:
            ref = reference(boxes, pts[0], pts[-1])
            if not ref or ref[0] == 0:
                continue
            ratios.append(route_length(pts) / ref[0])
            bends.append(route_bends(pts))
            refbends.append(ref[1])
        if ratios:
            print(f"N = {n}: {len(ratios)} routed streams compared; length / reference: mean {sum(ratios) / len(ratios):.2f}, "
                  f"worst {max(ratios):.2f} (aim: mean within 1.5); bends {sum(bends) / len(bends):.2f} "
                  f"against {sum(refbends) / len(refbends):.2f}")
        else:
            print(f"N = {n}: no routed stream to compare")

main()
