#!/usr/bin/python3
"""Makes core/charset/tables/ from the character maps of Debian's locales package.

core/charset/code_page_table.h describes the form of the tables.
"""
import gzip
import re
import textwrap
from pathlib import Path

CHARMAPS = Path("/usr/share/i18n/charmaps")
OUTPUT = Path(__file__).resolve().parents[2] / "core/charset/tables"

# Code page: (character map, lead bytes). A lead byte need not have any valid trail byte. As in
# Windows, 0x80 and 0xFF are single bytes in the double-byte pages.
PAGES = {
    874: ("IBM874", []),
    932: ("WINDOWS-31J", [*range(0x81, 0xA0), *range(0xE0, 0xFD)]),
    936: ("GBK", range(0x81, 0xFF)),
    949: ("CP949", range(0x81, 0xFF)),
    950: ("BIG5", range(0x81, 0xFF)),
    **{page: (f"CP{page}", []) for page in range(1250, 1258)},
}

# Round-trip mappings of the Windows code page that the character map lacks.
EXTRA = {932: {0x80: 0x0080}, 949: {0x80: 0x0080}}

# Where two codes read as the same character, the one that Windows writes for it, when the
# character map takes the other.
WRITTEN = {950: {0x2550: 0xF9F9, 0x255E: 0xF9E9, 0x2561: 0xF9EB, 0x256A: 0xF9EA}}

ROW = re.compile(r"^(%IRREVERSIBLE%)?<U([0-9A-F]{4})>\s+((?:/x[0-9a-f]{2})+)", re.M)
PRIVATE_USE = range(0xE000, 0xF900)
UNMAPPED = 0xFEFF
# A stretch that is shorter costs less inside a table than as a range of its own.
MIN_STRETCH = 12


def read_charmap(name, lead_bytes):
    """Answers {code: unit} and {unit: code}. A duplicate code is in the first only."""
    to_wide, to_bytes = {}, {}
    text = gzip.decompress((CHARMAPS / f"{name}.gz").read_bytes()).decode()
    for duplicate, unit, code in ROW.findall(text):
        unit, code = int(unit, 16), int(code.replace("/x", ""), 16)
        if unit in PRIVATE_USE or code in lead_bytes:
            continue
        to_wide[code] = unit
        if not duplicate:
            to_bytes.setdefault(unit, code)
    return to_wide, to_bytes


def stretch_at(values, start):
    """Answers the kind and the end of the cheap range that could begin at `start`."""
    first, end = values[start], start
    if first is None:
        while end < len(values) and values[end] is None:
            end += 1
        return "kNone", end
    while end < len(values) and values[end] == first + end - start:
        end += 1
    if end - start >= MIN_STRETCH:
        return "kRun", end
    low, high, end = first, first, start
    while end < len(values) and values[end] is not None:
        low, high = min(low, values[end]), max(high, values[end])
        if high - low > 0xFF:
            break
        end += 1
    return "kOffsets", end


def split(values):
    """Yields (kind, start, end) for ranges that cover all of `values`."""
    table_start = position = 0
    while position < len(values):
        kind, end = stretch_at(values, position)
        if end - position < MIN_STRETCH:
            position += 1
            continue
        if table_start < position:
            yield "kTable", table_start, position
        yield kind, position, end
        table_start = position = end
    if table_start < position:
        yield "kTable", table_start, position


def word(value):
    return (UNMAPPED if value is None else value).to_bytes(2, "little")


def encode(kind, values):
    if kind == "kTable":
        return b"".join(map(word, values))
    if kind == "kRun":
        return word(values[0])
    if kind == "kOffsets":
        base = min(values)
        return word(base) + bytes(value - base for value in values)
    return b""


class RangeTable:
    def __init__(self):
        self.ranges, self.data = [], bytearray()

    def add(self, values):
        """Packs the values of inputs 0, 1, 2... and answers (range count, first range)."""
        first = len(self.ranges)
        for kind, start, end in split(values):
            self.ranges.append(f"{{{start},{kind},{len(self.data)}}}")
            self.data += encode(kind, values[start:end])
        return len(self.ranges) - first, first

    def define(self, name):
        return array("CodeRange", name + "Ranges", self.ranges) + array(
            "uint8_t", name + "Data", self.data)


def array(element_type, name, elements):
    words = textwrap.fill(", ".join(map(str, elements)), 128).replace(" ", "")
    return f"constexpr {element_type} {name}[] = {{\n{words}}};\n"


def define_page(page, charmap, lead_bytes):
    to_wide, to_bytes = read_charmap(charmap, lead_bytes)
    for code, unit in EXTRA.get(page, {}).items():
        to_wide[code] = unit
        to_bytes.setdefault(unit, code)
    for unit, code in WRITTEN.get(page, {}).items():
        assert to_wide[code] == unit and to_wide[to_bytes[unit]] == unit
        to_bytes[unit] = code
    trails, units, first_bytes = RangeTable(), RangeTable(), []
    for byte in range(0x100):
        if byte in lead_bytes:
            entry = trails.add([to_wide.get(byte << 8 | trail) for trail in range(0x100)])
        else:
            entry = 0, to_wide.get(byte, UNMAPPED)
        first_bytes.append("{%d,%d}" % entry)
    units.add([to_bytes.get(unit) for unit in range(0x10000)])

    return f"""\
// Made by tools/generators/code_page_tables.py from {charmap}. See LICENCE.txt.
namespace cp{page} {{
{array("FirstByte", "kFirstBytes", first_bytes)}\
{trails.define("kTrail") if lead_bytes else ""}\
{units.define("kUnit")}\
constexpr KV_CodePageInfo kInfo = {{
    .code_page = {page},
    .max_bytes_per_char = {2 if lead_bytes else 1},
    .highest_code = 0x{max(to_wide):04X},
    .highest_wide_char = 0x{max(to_bytes):04X},
    .first_bytes = kFirstBytes,
    .trails = {{{"kTrailRanges, kTrailData" if lead_bytes else ""}}},
    .units = {{kUnitRanges, kUnitData}},
}};
}}  // namespace cp{page}
"""


for page, (charmap, lead_bytes) in PAGES.items():
    (OUTPUT / f"cp{page}.inc").write_text(define_page(page, charmap, lead_bytes))
