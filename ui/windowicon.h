#pragma once

class QIcon;

/// The application icon of the desktop entry, in the sizes a window manager draws for a window.
QIcon windowIcon();
