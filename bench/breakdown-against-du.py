#!/usr/bin/env python3
"""Puts the startup-disk breakdown beside du, in the same run: runs `spacehound-bench breakdown [HOME]`, then
`du -sxB1` over the places each row measures (less the places inside them that other rows count, as the
breakdown does), and prints both per row. Then it explains the unaccounted figure (the used figure less
what the rows hold): the space the file system keeps in reserve, and the folders of the startup volume that
no row measures, each with its du figure.

    bench/breakdown-against-du.py build/bench/spacehound-bench [HOME] [--runs N]

With --runs N it then times both, alternately in the same run: the breakdown (the home's scan and the
measuring of every place) against one `du -sxB1` over the same places, and prints the medians and their
ratio.

Two measurements of one place can differ by what changed between the two walks, and du counts a file
linked from two places once per place, where the breakdown counts it once.
"""
import json
import os
import stat
import statistics
import subprocess
import sys
import time


def du(path):
    """Bytes allocated below `path` on its own file system; 0 when it does not exist."""
    if not os.path.lexists(path):
        return 0
    out = subprocess.run(["du", "-sxB1", path], capture_output=True, text=True).stdout.split()
    return int(out[0]) if out else 0


def folder_blocks(path):
    """Bytes of the folders themselves below `path` on its own file system: du counts them, a scan adds up
    only what lies in them."""
    if not is_folder(path):
        return 0
    device = os.lstat(path).st_dev
    total = 0
    for top, folders, _ in os.walk(path):
        status = os.lstat(top)
        if status.st_dev != device:
            folders.clear()
            continue
        total += status.st_blocks * 512
    return total


def is_folder(path):
    try:
        return stat.S_ISDIR(os.lstat(path).st_mode)
    except OSError:
        return False


def inside(path, ancestor):
    return path != ancestor and (ancestor == "/" and path.startswith("/") or path.startswith(ancestor + "/"))


def swap_files():
    try:
        lines = open("/proc/swaps").read().splitlines()[1:]
    except OSError:
        return []
    return [line.split()[0].encode().decode("unicode_escape") for line in lines if line.split()[1:2] == ["file"]]


def row_places(home, data_home, report_ids):
    """The places of each row, as the breakdown's groups measure them."""
    hidden = sorted(os.path.join(home, n) for n in os.listdir(home) if n.startswith(".")
                    and is_folder(os.path.join(home, n)))
    app_data = [".cache", ".config", ".local/share", ".local/state", ".var/app", "snap"]
    rows = {
        "macos-system": ["/usr"] + [p for p in ["/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"]
                                    if is_folder(p)],
        "macos-startup": ["/boot"],
        "macos-swap": swap_files(),
        "applications": ["/Applications", home + "/Applications", "/var/lib/flatpak", data_home + "/flatpak",
                         "/var/lib/snapd/snaps"],
        "home-.Trash": [data_home + "/Trash"],
        "home-other": [home],
        "library-other": [p for p in hidden if os.path.relpath(p, home) not in app_data],
        "shared-library": ["/usr/share"],
        "macos-working-files": ["/var/cache", "/var/log", "/var/tmp", "/tmp"],
        "command-line-tools": ["/opt", "/usr/local"],
        "other-users": [os.path.join("/home", n) for n in sorted(os.listdir("/home"))
                        if not n.startswith(".") and n != "lost+found" and os.path.join("/home", n) != home
                        and is_folder(os.path.join("/home", n))] if os.path.isdir("/home") else [],
        "software-updates": ["/var/cache/apt/archives", "/var/cache/dnf", "/var/cache/yum",
                             "/var/cache/pacman/pkg", "/var/cache/zypp/packages"],
        "core-dumps": ["/var/lib/systemd/coredump", "/var/crash"],
    }
    for folder in ["Desktop", "Documents", "Downloads", "Pictures", "Movies", "Music"]:
        rows["home-" + folder] = [os.path.join(home, folder)]
    for folder in app_data:
        rows["library-" + folder] = [os.path.join(home, folder)]
    claims = set()
    for row, places in rows.items():
        # A large row's places are claimed only when the row is made.
        if row in ("software-updates", "core-dumps") and row not in report_ids:
            continue
        claims.update(places)
    claims.update(hidden)
    return rows, claims


def outermost_inside(place, claims):
    within = [c for c in claims if inside(c, place)]
    return [c for c in within if not any(inside(c, other) for other in within if other != c)]


def net(measure, place, claims):
    """A figure of the place less the same figure of the claimed places inside it (the outermost ones)."""
    return measure(place) - sum(measure(c) for c in outermost_inside(place, claims))


def unclaimed(path, claims, found):
    """The folders below `path` that no row measures, with their du figures."""
    if path in claims:
        return
    if not any(inside(c, path) for c in claims):
        found.append((path, du(path)))
        return
    try:
        names = sorted(os.listdir(path))
    except OSError:
        found.append((path, du(path)))
        return
    for name in names:
        child = os.path.join(path, name)
        if not os.path.ismount(child):
            unclaimed(child, claims, found)
    own = os.lstat(path).st_blocks * 512
    if own:
        found.append((path + " (the folder itself)", own))


def timings(bench, home, places, runs):
    """Median seconds of the breakdown and of du over the same places, alternating the two."""
    outermost = sorted(p for p in set(places) if os.path.lexists(p)
                       and not any(inside(p, other) for other in places if other != p))
    ours, theirs = [], []
    for _ in range(runs):
        start = time.monotonic()
        subprocess.run([bench, "breakdown", home], capture_output=True, check=True)
        ours.append(time.monotonic() - start)
        start = time.monotonic()
        subprocess.run(["du", "-sxB1", "--"] + outermost, capture_output=True)
        theirs.append(time.monotonic() - start)
    return statistics.median(ours), statistics.median(theirs), len(outermost)


def main():
    arguments = sys.argv[1:]
    runs = 0
    if "--runs" in arguments:
        at = arguments.index("--runs")
        runs = int(arguments[at + 1])
        del arguments[at:at + 2]
    if not arguments:
        sys.exit(__doc__)
    bench = arguments[0]
    home = os.path.realpath(arguments[1] if len(arguments) > 1 else os.path.expanduser("~"))
    data_home = os.environ.get("XDG_DATA_HOME", "")
    if not data_home.startswith("/") or len(arguments) > 1:
        data_home = os.path.join(home, ".local/share")
    report = json.loads(subprocess.run([bench, "breakdown", home], capture_output=True, text=True,
                                       check=True).stdout)
    ids = {item["id"] for group in report["groups"] for item in group["items"]}
    rows, claims = row_places(home, data_home, ids)
    claims.add(home)
    print(f"{'group':<11} {'row':<22} {'breakdown':>15} {'du -sxB1':>15} {'difference':>13} "
          f"{'folder blocks':>14}  places")
    accounted = 0
    blocks_in_rows = 0
    for group in report["groups"]:
        for item in group["items"]:
            places = rows.get(item["id"], [])
            if item["id"] == "macos-swap":
                figure = sum(os.lstat(p).st_blocks * 512 for p in places if os.path.lexists(p))
                blocks = 0
            else:
                figure = sum(net(du, p, claims) for p in places)
                blocks = sum(net(folder_blocks, p, claims) for p in places)
            blocks_in_rows += blocks
            bytes_ = item["bytes"] if item["bytes"] is not None else 0
            accounted += bytes_ - item.get("bytesOnOtherVolumes", 0)
            shown = [p for p in places if os.path.lexists(p)]
            print(f"{group['id']:<11} {item['id']:<22} {bytes_:>15,} {figure:>15,} {bytes_ - figure:>13,} "
                  f"{blocks:>14,}  " + ", ".join(shown))
    print()
    print(f"capacity of /               {report['capacity']:>15,}")
    print(f"used (capacity - available) {report['used']:>15,}")
    print(f"rows on the startup volume  {accounted:>15,}")
    print(f"unaccounted                 {report.get('unaccounted') or 0:>15,}")
    print(f"  of it the reserve         {report.get('reserved', 0):>15,}")
    print(f"overlap                     {report['overlap']:>15,}")
    print(f"rows + unaccounted - overlap {accounted + (report.get('unaccounted') or 0) - report['overlap']:>14,}")
    print(f"folder blocks in the rows   {blocks_in_rows:>15,}")
    print(f"du -sxB1 /                  {du('/'):>15,}")
    print(f"seconds                     {report['seconds']:>15.1f}")
    found = []
    unclaimed("/", claims, found)
    found.sort(key=lambda entry: -entry[1])
    print()
    print("what no row measures (du -sxB1), largest first:")
    for path, bytes_ in found:
        if bytes_ >= 1_000_000:
            print(f"  {bytes_:>15,}  {path}")
    print(f"  {sum(b for p, b in found):>15,}  in all ({len(found)} places)")
    if runs > 0:
        ours, theirs, count = timings(bench, home, [p for places in rows.values() for p in places] + [home],
                                      runs)
        print()
        print(f"median of {runs} runs, same places ({count} outermost): breakdown {ours:.2f} s, "
              f"du -sxB1 {theirs:.2f} s, ratio {ours / theirs:.2f}")


if __name__ == "__main__":
    main()
