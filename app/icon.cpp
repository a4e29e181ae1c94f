#include "app/icon.h"

#include <QDir>
#include <QFileInfo>

// The resources live in a static library: nothing would pull them into the
// program unless something refers to them.
static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace gauss {

QIcon applicationIcon() {
    initIconResources();
    QIcon icon;
    // Each size as drawn; Qt scales only between them.
    const QFileInfoList files = QDir(QStringLiteral(":/icons")).entryInfoList({QStringLiteral("gauss-*.png")});
    for (const QFileInfo &file : files) icon.addFile(file.filePath());
    return icon;
}

} // namespace gauss
