#!/usr/bin/python3
"""Makes the CJK data package from Adobe's CMap files. pdf/cmap/cjk_package.h describes its format.

usage: cjk_package.py CMAP_FOLDER PACKAGE LICENCE

CMAP_FOLDER has a folder for each collection, such as Adobe-Japan1. LICENCE receives Adobe's notice,
which must go wherever the package goes.
"""
import re
import struct
import sys
import unicodedata
import zlib
from pathlib import Path

NAMES = Path(__file__).resolve().parents[2] / "pdf/cmap/predefined_cmaps.inc"
ORDERINGS = ("GB1", "CNS1", "Japan1", "Korea1")

HEADER = struct.Struct("<4s4xIII")
RECORD = struct.Struct("<64sIIB3x")
BLOB_HEADER = struct.Struct("<4sxB2xIIIII")
RUN_MAP = 2


def ranges(text, kind):
    """The cidchar and cidrange (or bfchar and bfrange) entries, as first, last and target word."""
    for form, body in re.findall(rf"begin{kind}(char|range)(.*?)end{kind}", text, re.S):
        words = body.replace("<", " ").replace(">", " ").split()
        step = 2 if form == "char" else 3
        for i in range(0, len(words), step):
            yield int(words[i], 16), int(words[i + step - 2], 16), words[i + step - 1]


def cmap_blob(text):
    runs = [struct.pack("<HHH", first, last - first + 1, int(cid))
            for first, last, cid in ranges(text, "cid") if last <= 0xFFFF]
    blob = BLOB_HEADER.pack(b"KVMP", RUN_MAP, 0, 0, len(runs), BLOB_HEADER.size, 0) + b"".join(runs)
    if base := re.search(r"^/(\S+) usecmap", text, re.M):
        blob += struct.pack("<I", len(base[1])) + base[1].encode()
    return blob


def single_character(text):
    """The one value that the package can hold of a CID's text.

    A character may lose its variation selector or combining mark. A longer text, such as "5/8", is
    left out rather than cut short, and so is U+FFFD, with which Adobe marks a CID without text.
    """
    if text == "\ufffd" or any(unicodedata.category(c)[0] != "M" for c in text[1:]):
        return 0
    return ord(text[0])


def unicode_blob(text):
    values = {}
    for first, last, target in ranges(text, "bf"):
        for step in range(last - first + 1):
            units = (int(target, 16) + step).to_bytes(len(target) // 2, "big")
            values[first + step] = single_character(units.decode("utf-16-be"))
    table = [values.get(cid, 0) for cid in range(max(values) + 1)]
    header = BLOB_HEADER.pack(b"KVMP", 0, 0, len(table) - 1, 0, BLOB_HEADER.size, 4)
    return header + struct.pack(f"<{len(table)}I", *table)


def package(blobs):
    directory, data = [], []
    offset = HEADER.size + len(blobs) * RECORD.size
    for name, blob in blobs.items():
        stored = min(blob, zlib.compress(blob), key=len)
        directory.append(RECORD.pack(name.encode(), offset, len(stored), stored is not blob))
        data.append(stored)
        offset += len(stored)
    return b"".join([HEADER.pack(b"KVFC", len(blobs), RECORD.size, HEADER.size), *directory, *data])


def licence(texts):
    """Each different notice of the files, once."""
    notices = ("\n".join(re.findall(r"^%%Copyright: ?(.*)", text, re.M)) for text in texts)
    return ("The CJK data package is made from Adobe's CMap resources, under these terms.\n\n"
            + "\n\n".join(dict.fromkeys(notices)) + "\n")


def main(folder, package_path, licence_path):
    def read(ordering, name):
        return (folder / f"Adobe-{ordering}" / name).read_text("latin-1")

    cmaps = {name: read(ordering, name)
             for name, ordering in re.findall(r'\{"(.+?)", "(.+?)"', NAMES.read_text())
             if ordering in ORDERINGS}
    tables = {f"CIDInfo_{ordering}": read(ordering, f"Adobe-{ordering}-UCS2")
              for ordering in ORDERINGS}
    blobs = {name: cmap_blob(text) for name, text in cmaps.items()}
    blobs |= {name: unicode_blob(text) for name, text in tables.items()}

    package_path.parent.mkdir(parents=True, exist_ok=True)
    package_path.write_bytes(package(blobs))
    licence_path.write_text(licence([*cmaps.values(), *tables.values()]))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*map(Path, sys.argv[1:]))
