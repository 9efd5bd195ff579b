#!/usr/bin/env python3
"""Writes the duplicate finder's comparison set: ROOT with FILES files (default 20,000) of sizes spread
log-uniformly from 1 KiB to 800 KiB (about 2.5 GB in all), SETS of which (default 1,600) have one or two
exact copies in other folders. The same arguments always give the same bytes.

    bench/make-duplicate-set.py /tmp/duplicate-set
    build/bench/spacehound-bench duplicates /tmp/duplicate-set --min-size 0
    jdupes -r -q /tmp/duplicate-set
"""
import math
import os
import random
import sys


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    files = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    sets = int(sys.argv[3]) if len(sys.argv) > 3 else 1600
    random.seed(1600)
    folders = [os.path.join(root, f"d{top:02}", f"s{sub:02}") for top in range(10) for sub in range(20)]
    for folder in folders:
        os.makedirs(folder, exist_ok=True)

    def write(path, content):
        with open(path, "wb") as output:
            output.write(content)

    copies = [1 + (index % 2) for index in range(sets)]
    originals = files - sum(copies)
    smallest, largest = math.log(1024), math.log(800 * 1024)
    for index in range(originals):
        size = int(math.exp(random.uniform(smallest, largest)))
        content = random.randbytes(size)
        write(os.path.join(folders[index % len(folders)], f"f{index:05}.bin"), content)
        if index < sets:
            for copy in range(copies[index]):
                folder = folders[(index + 7 * (copy + 1)) % len(folders)]
                write(os.path.join(folder, f"copy{copy}-f{index:05}.bin"), content)


if __name__ == "__main__":
    main()
