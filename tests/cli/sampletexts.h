// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <string>

// "Привет" in KOI8-R, in Windows-1251 and in UTF-8.
inline const QByteArray Koi8rGreeting("\xF0\xD2\xC9\xD7\xC5\xD4");
inline const QByteArray Cp1251Greeting("\xCF\xF0\xE8\xE2\xE5\xF2");
inline const QByteArray Utf8Greeting("Привет");

// A paragraph long enough for a sure guess, without the "ё" that Windows-1251 read as KOI8-R
// turns into a box-drawing character.
inline const std::u32string Paragraph =
    U"Съешь же еще этих мягких французских булок, да выпей чаю. Широкая электрификация "
    U"южных губерний даст мощный толчок подъему сельского хозяйства.\r\n";
