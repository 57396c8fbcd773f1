#!/usr/bin/python3
"""Reads sway's tree (swaymsg -t get_tree) on standard input and prints one
line per window, tab-separated:
  id  pid  focused  type  app_id  client: x y width height  frame: x y width height  title
The client area is where the program draws, in output pixels; the frame
adds sway's border and title bar."""
import json
import sys


def views(node):
    if node.get("pid") is not None:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


def main():
    for view in views(json.load(sys.stdin)):
        rect, inner, title = view["rect"], view["window_rect"], view["deco_rect"]
        # A floating window's title bar sits above its rect.
        top = rect["y"] - title["height"]
        fields = [view["id"], view["pid"], int(view["focused"]), view["type"], view.get("app_id") or "",
                  rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"],
                  rect["x"], top, rect["width"], rect["height"] + title["height"], view.get("name") or ""]
        print("\t".join(str(f) for f in fields))


if __name__ == "__main__":
    main()
