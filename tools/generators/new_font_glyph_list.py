#!/usr/bin/python3
"""Makes graphics/fonts/glyph_list.inc from the Adobe Glyph List For New Fonts (Debian's aglfn)."""
import re
import textwrap
from pathlib import Path

OUTPUT = Path(__file__).resolve().parents[2] / "graphics/fonts/glyph_list.inc"

text = Path("/usr/share/aglfn/aglfn.txt").read_text()
rows = sorted((name, value) for value, name in re.findall(r"^([0-9A-F]{4});(\w+);", text, re.M))
entries = " ".join(f'{{"{name}",0x{value}}},' for name, value in rows)
OUTPUT.write_text("// Made by tools/generators/new_font_glyph_list.py. Sorted by name.\n"
                  "// Licence: graphics/fonts/builtin/licences/adobe-glyph-list.txt\n"
                  + textwrap.fill(entries, 100) + "\n")
