#pragma once

#include <QDir>
#include <QImage>
#include <QTextStream>

// Writes one drawn picture into the resource folder and names it on the terminal.
inline bool savePng(const QImage &image, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}
