"""Reads a workbook the program wrote, with openpyxl, and prints what a user would see in it
as JSON: per sheet its cells (type, value, number format, font, borders, alignment), the
merged ranges, the column widths and formats, the zoom and the selection.

Run with Debian's /usr/bin/python3, which has python3-openpyxl.
"""
import json
import sys

import openpyxl


def color(c):
    if c is None or c.rgb is None or not isinstance(c.rgb, str):
        return None
    return c.rgb[-6:]


def side(s):
    if s is None or s.style is None:
        return None
    return {"style": s.style, "color": color(s.color)}


def style_of(x):
    return {
        "format": x.number_format,
        "bold": bool(x.font.b),
        "italic": bool(x.font.i),
        "underline": x.font.u,
        "font": x.font.name,
        "size": x.font.sz,
        "color": color(x.font.color),
        "left": side(x.border.left),
        "top": side(x.border.top),
        "bottom": side(x.border.bottom),
        "right": side(x.border.right),
        "horizontal": x.alignment.horizontal,
        "vertical": x.alignment.vertical,
        "wrap": bool(x.alignment.wrap_text),
    }


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    out = {"sheets": []}
    for ws in book.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                entry = style_of(c)
                entry["type"] = c.data_type
                v = c.value
                if hasattr(v, "isoformat"):
                    v = v.isoformat()
                entry["value"] = v
                cells[c.coordinate] = entry
        columns = {}
        for letter, dim in ws.column_dimensions.items():
            columns[letter] = {"width": dim.width, "min": dim.min, "max": dim.max,
                               "format": dim.number_format if dim.has_style else None}
        rows = {}
        for number, dim in ws.row_dimensions.items():
            if dim.has_style:
                rows[str(number)] = {"bold": bool(dim.font.b), "color": color(dim.font.color),
                                     "format": dim.number_format}
        view = ws.sheet_view
        out["sheets"].append({
            "name": ws.title,
            "cells": cells,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "columns": columns,
            "rows": rows,
            "zoom": view.zoomScale,
            "selection": view.selection[0].sqref if view.selection else None,
        })
    json.dump(out, sys.stdout)


main()
