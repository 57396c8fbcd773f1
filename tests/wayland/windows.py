#!/usr/bin/python3
"""Reads sway's tree (swaymsg -t get_tree) on standard input and prints one
line per window, of named fields (as tests/harness/fields.sh reads them):
  id  pid  focused  type  app_id  client_x  client_y  client_width  client_height
  frame_x  frame_y  frame_width  frame_height  title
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
        fields = dict(id=view["id"], pid=view["pid"], focused=int(view["focused"]), type=view["type"],
                      app_id=view.get("app_id") or "",
                      client_x=rect["x"] + inner["x"], client_y=rect["y"] + inner["y"],
                      client_width=inner["width"], client_height=inner["height"],
                      frame_x=rect["x"], frame_y=top, frame_width=rect["width"],
                      frame_height=rect["height"] + title["height"], title=view.get("name") or "")
        print("\t".join(f"{name}={value}" for name, value in fields.items()))


if __name__ == "__main__":
    main()
