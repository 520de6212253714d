# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

"""What the window manager makes of the program's windows on the private X desktop: their type,
their frame, the actions it offers for them and the icon it draws for them.

The icon check reads the sizes built into the window icon from TRIMVEL_WINDOW_ICON_SIZES
("16 32 48"), which CTest sets from the build.
"""

import os
import subprocess

import desktop
from desktop import AUTHOR_TITLE, MAIN_TITLE, STEP_TIMEOUT, Failure


def scenario_window_frames(desk, program):
    """Both windows stay ordinary windows to the window manager: of the normal type, framed,
    with minimize, maximize and close offered, whatever their roles on the accessibility bus,
    and with the program's icon."""
    app = desk.start(program)
    desk.key("F1")
    app.window(AUTHOR_TITLE)
    wanted_actions = {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                      "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_CLOSE"}
    for title in (MAIN_TITLE, AUTHOR_TITLE):
        window = app.x_window(title)

        def read(name):
            out = desk.run(["xprop", "-id", window, name])
            _, _, value = out.partition(" = ")
            return [item.strip() for item in value.split(",") if item.strip()]

        def framed():
            extents = read("_NET_FRAME_EXTENTS")
            return len(extents) == 4 and int(extents[2]) > 0 and extents

        types = read("_NET_WM_WINDOW_TYPE")
        if types != ["_NET_WM_WINDOW_TYPE_NORMAL"]:
            raise Failure(f"the window {title!r} has the type {types}, expected normal alone")
        desktop.wait_for(framed, f"openbox to frame the window {title!r} with a title bar")
        missing = wanted_actions - set(read("_NET_WM_ALLOWED_ACTIONS"))
        if missing:
            raise Failure(f"openbox does not offer {sorted(missing)} for the window {title!r}")
        _expect_program_icon(desk, window, title)


def _window_icons(desk, window):
    """The icons a window manager draws for a window, as it reads them off _NET_WM_ICON: a list
    of ((width, height), ARGB pixels row by row)."""
    from Xlib import Xatom, display
    server = display.Display(desk.display)
    try:
        prop = server.create_resource_object("window", int(window, 0)).get_full_property(
            server.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    finally:
        server.close()
    data, icons = list(prop.value) if prop else [], []
    while len(data) >= 2:
        (width, height), data = data[:2], data[2:]
        icons.append(((width, height), data[:width * height]))
        data = data[width * height:]
    return icons


# The program's icon as drawn for each size, the pictures its window icon is built from.
ICON_PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                             "packaging", "icons", "png")


def _premultiplied(argb):
    alpha = argb >> 24
    return (alpha, *(((argb >> shift) & 0xFF) * alpha // 255 for shift in (16, 8, 0)))


def _built_in_icon_sizes():
    """The sizes the build puts into the program's window icon, as CTest passes them on."""
    sizes = os.environ.get("TRIMVEL_WINDOW_ICON_SIZES", "").split()
    if not sizes:
        raise Failure("TRIMVEL_WINDOW_ICON_SIZES names no sizes: run the scenario through ctest, "
                      "which sets it from the build")
    return sorted(int(size) for size in sizes)


def _expect_program_icon(desk, window, title):
    """The window carries the program's icon: every size built into it, and each size in
    _NET_WM_ICON the program's picture of that size. Qt carries the picture premultiplied by
    alpha on the way, which may move a colour of a half-transparent pixel by one step, so colours
    are compared premultiplied."""
    icons = _window_icons(desk, window)
    if not icons:
        raise Failure(f"the window {title!r} has no icon (_NET_WM_ICON) for the window manager")
    carried = sorted(width for (width, height), _ in icons if width == height)
    missing = sorted(set(_built_in_icon_sizes()) - set(carried))
    if missing:
        raise Failure(f"the window {title!r} carries its icon in {carried} px only, "
                      f"without the built-in {missing} px")
    for (width, height), pixels in icons:
        picture = os.path.join(ICON_PICTURES, f"trimvel-{width}.png")
        if width != height or not os.path.exists(picture):
            raise Failure(f"the window {title!r} has a {width}x{height} icon, "
                          "a size the program has no picture for")
        raw = subprocess.run(["convert", picture, "-depth", "8", "rgba:-"], check=True,
                             capture_output=True, timeout=STEP_TIMEOUT).stdout
        drawn = [(a << 24) | (r << 16) | (g << 8) | b
                 for r, g, b, a in zip(raw[0::4], raw[1::4], raw[2::4], raw[3::4])]
        differing = sum(1 for shown, own in zip(pixels, drawn)
                        if any(abs(x - y) > 1 for x, y in
                               zip(_premultiplied(shown), _premultiplied(own))))
        if len(pixels) != len(drawn) or differing:
            raise Failure(f"the {width}x{height} icon of the window {title!r} is not the "
                          f"program's: {differing} of {len(drawn)} pixels differ")


