// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <functional>

/// A reader of the accessibility bus address that the bus launcher puts on the X display's root
/// window (its AT_SPI_BUS property), which Qt's own AT-SPI bridge takes on the xcb platform. Make
/// it in the GUI thread; call it from any thread while the application lives. It reads an empty
/// address on any other platform, and while the property is not set.
std::function<QString()> x11AccessibilityBusReader();
