#include "ui/systemfile.h"

#include "ui/savefile.h"
#include "ui/stringgrid.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace gauss {

namespace {

QString shownName(const QString &path) { return QFileInfo(path).fileName(); }

} // namespace

FileText readTextFile(const QString &path, qint64 limit) {
    const auto failed = [&](const QString &why) {
        return FileText{QString(), QStringLiteral("Файл «%1» не открыт: %2").arg(shownName(path), why)};
    };
    const QFileInfo info(path);
    if (info.isDir()) return failed(QStringLiteral("это папка."));
    // A device or a pipe may never end, or never start: only plain files are read.
    if (info.exists() && !info.isFile()) return failed(QStringLiteral("это не обычный файл."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failed(file.errorString() + QLatin1Char('.'));
    const QString tooLong = QStringLiteral("он длиннее %1 МБ.").arg(limit / (1024 * 1024));
    // The size first, so that a huge file is not read at all; one that grows
    // meanwhile is read only one byte past the limit.
    if (file.size() > limit) return failed(tooLong);
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) return failed(file.errorString() + QLatin1Char('.'));
    if (bytes.size() > limit) return failed(tooLong);

    const QString notText = QStringLiteral("это не текст в кодировке UTF-8.");
    if (bytes.contains('\0')) return failed(notText);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return failed(notText);
    return FileText{std::move(text), QString()};
}

QString gridFileText(const TStringGrid &grid, QString *error) {
    QString text;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col) {
            const QString cell = grid.cell(col, row);
            if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
                if (error)
                    *error = QStringLiteral("Система не сохранена: в ячейке (строка %1, столбец %2) есть табуляция "
                                            "или перевод строки, и в файле она разделилась бы.")
                                 .arg(row + 1)
                                 .arg(col + 1);
                return QString();
            }
            if (col > 0) text += QLatin1Char('\t');
            text += cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString writeTextFile(const QString &path, const QString &text) { return saveFile(path, text.toUtf8()); }

} // namespace gauss
