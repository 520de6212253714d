// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

class QIcon;

/// The application icon of the desktop entry, in the sizes a window manager draws for a window.
QIcon windowIcon();
