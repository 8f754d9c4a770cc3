#pragma once

#include <QColor>
#include <QString>

// Looks shared by the record views: alternating row colours and the pass/warn/not-pass marks.
namespace ViewStyles {

// Even rows white, odd rows a light grey, by the row's index within the page on screen.
inline QColor rowColour(int row)
{
    return row % 2 ? QColor(242, 242, 239) : QColor(255, 255, 255);
}

// The same colour as a style sheet for cell and item widgets.
inline QString rowStyle(int row)
{
    return row % 2 ? QStringLiteral("background-color: rgb(242, 242, 239);")
                   : QStringLiteral("background-color: White;");
}

// 0 pass, 1 warn, 2 not pass; any other state has no mark (empty).
inline QString markStyle(int state)
{
    switch (state) {
    case 0: return QStringLiteral("image: url(:/img/pass.png);");
    case 1: return QStringLiteral("image: url(:/img/warn.png);");
    case 2: return QStringLiteral("image: url(:/img/not_pass.png);");
    default: return QString();
    }
}

} // namespace ViewStyles
