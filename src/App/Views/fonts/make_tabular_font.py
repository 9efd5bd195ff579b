#!/usr/bin/python3
"""Makes "Inter Tabular" from an installed Inter face: the digits' character map entries point at their
tabular ("tnum") glyphs, so every digit has one advance, and the family is renamed so it can sit beside
Inter. Qt 6.4 cannot switch on font features, so figures that count use this family instead.

Usage: make_tabular_font.py IN.otf OUT.otf
The face is cut down to the Latin characters figures and badges use, which keeps the compiled-in copy small.
Exits non-zero when the face has no tabular form for every digit."""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Inter Tabular"
DIGITS = [ord(c) for c in "0123456789"]
KEEP = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + list(range(0x2000, 0x2070)) + [0x2212]


def tabular_glyphs(font):
    """Glyph name of each digit's tabular form, from the single substitutions of the "tnum" feature."""
    gsub = font["GSUB"].table
    cmap = font.getBestCmap()
    found = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for table in lookup.SubTable:
                if lookup.LookupType == 7:
                    table = table.ExtSubTable
                mapping = getattr(table, "mapping", None) or {}
                for code in DIGITS:
                    if cmap.get(code) in mapping:
                        found[code] = mapping[cmap[code]]
    return found


def rename(font):
    style = font["name"].getDebugName(17) or font["name"].getDebugName(2) or "Regular"
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID == 4:
            record.string = f"{FAMILY} {style}"
        elif record.nameID == 6:
            record.string = f"{FAMILY}-{style}".replace(" ", "")


def main(source, target):
    font = TTFont(source)
    tabular = tabular_glyphs(font)
    if len(tabular) != len(DIGITS):
        sys.exit(f"{source}: no tabular form for every digit")
    # Inter 4.0 beta draws one tabular digit 3 units (of 2816) narrower than the others; give them all the
    # widest advance so a counting figure never moves.
    width = max(font["hmtx"][glyph][0] for glyph in tabular.values())
    for glyph in tabular.values():
        font["hmtx"][glyph] = (width, font["hmtx"][glyph][1])
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code, glyph in tabular.items():
                if code in table.cmap:
                    table.cmap[code] = glyph
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=KEEP)
    subsetter.subset(font)
    rename(font)
    cmap = font.getBestCmap()
    advances = {font["hmtx"][cmap[code]][0] for code in DIGITS}
    if len(advances) != 1:
        sys.exit(f"{source}: digits still differ in advance: {sorted(advances)}")
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
