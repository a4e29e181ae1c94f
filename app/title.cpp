#include "app/title.h"

#include <QCoreApplication>

namespace gauss {

QString titleFromExecutablePath(const QString &path) {
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype stop = name.indexOf(QLatin1Char('.'));
    if (stop >= 0) name.truncate(stop);
    if (name.isEmpty()) return name;
    // The first character keeps its case, even when it lies outside the basic plane.
    const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

QString applicationTitle() { return titleFromExecutablePath(QCoreApplication::applicationFilePath()); }

} // namespace gauss
