#!/usr/bin/env python3
"""Writes the two play maps, assets/stars.tmx and assets/g_map.tmx.

Both share one layout, which the tile-map engine relies on:
  1 background  tile layer, tile set "background" (one 1024 x 1024 tile,
                swapped for the sector's picture), parallax, pinned
  2 level3      sprite layer of map level 3 (world objects)
  3 lines3      line layer
  4 lines4      line layer
  5 level2      sprite layer of map level 2 (the ship)
  6 level1      sprite layer of map level 1 (effects, enemies, bars, markers)
A map cell is 2048 map units, two background tiles.
Run from the repository root: python3 tools/maps/make_maps.py
"""
import base64
import zlib

TILE = 1024
CELL = 2048


def write(path, cells, encode_zlib):
    tiles = cells * CELL // TILE
    gids = [1] * (tiles * tiles)
    if encode_zlib:
        raw = b"".join(g.to_bytes(4, "little") for g in gids)
        data = ('  <data encoding="base64" compression="zlib">\n   '
                + base64.b64encode(zlib.compress(raw, 9)).decode() + "\n  </data>\n")
    else:
        rows = [",".join(["1"] * tiles) for _ in range(tiles)]
        data = '  <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>\n"
    groups = [("level3", 'level', 3), ("lines3", 'lines', 1), ("lines4", 'lines', 1),
              ("level2", 'level', 2), ("level1", 'level', 1)]
    out = []
    out.append('<?xml version="1.0" encoding="UTF-8"?>\n')
    out.append(f'<map version="1.10" orientation="orthogonal" renderorder="right-down" '
               f'width="{tiles}" height="{tiles}" tilewidth="{TILE}" tileheight="{TILE}" '
               f'infinite="0" nextlayerid="7" nextobjectid="1">\n')
    out.append(' <properties>\n'
               f'  <property name="cellSize" type="int" value="{CELL}"/>\n'
               f'  <property name="cells" type="int" value="{cells}"/>\n'
               ' </properties>\n')
    out.append(f' <tileset firstgid="1" name="background" tilewidth="{TILE}" tileheight="{TILE}" '
               f'tilecount="1" columns="1">\n'
               f'  <image source="images/1.jpg" width="{TILE}" height="{TILE}"/>\n'
               ' </tileset>\n')
    out.append(f' <layer id="1" name="background" width="{tiles}" height="{tiles}" '
               'parallaxx="0.5" parallaxy="0.5">\n' + data + ' </layer>\n')
    for i, (name, key, value) in enumerate(groups, start=2):
        out.append(f' <objectgroup id="{i}" name="{name}">\n'
                   f'  <properties>\n   <property name="{key}" type="int" value="{value}"/>\n  </properties>\n'
                   ' </objectgroup>\n')
    out.append('</map>\n')
    with open(path, "w") as f:
        f.write("".join(out))


write("assets/stars.tmx", 8, False)
write("assets/g_map.tmx", 32, True)
