#include "ui/systemfile.h"

#include "ui/outsidetext.h"
#include "ui/savefile.h"
#include "ui/stringgrid.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <utility>

namespace gauss {

SystemFile readSystemFile(const QString &path, char localeMark, qint64 limit) {
    const auto failed = [&](const QString &why) {
        SystemFile file;
        file.error = QStringLiteral("Файл «%1» не открыт: %2").arg(shownFileName(path), why);
        return file;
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
    // A buffer of the file's size, not of the limit, which would cost a page
    // fault per page; grown only for a file that grew. The reader keeps it
    // as the file's text.
    std::string bytes(std::size_t(std::min(file.size(), limit) + 1), '\0');
    qint64 got = 0;
    while (got <= limit) {
        if (got == qint64(bytes.size())) bytes.resize(std::size_t(std::min(2 * qint64(bytes.size()), limit + 1)));
        const qint64 read = file.read(bytes.data() + got, qint64(bytes.size()) - got);
        if (read < 0 || file.error() != QFileDevice::NoError) return failed(file.errorString() + QLatin1Char('.'));
        if (read == 0) break;
        got += read;
    }
    if (got > limit) return failed(tooLong);
    bytes.resize(std::size_t(got));

    SystemFile read;
    read.cells = takeFileCells(std::move(bytes), localeMark);
    if (read.cells.encoding == TextEncoding::NotText) {
        const std::string where = notTextWhere(read.cells.notText);
        return failed(QStringLiteral("это не текстовый файл") +
                      (where.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(where)) +
                      QLatin1Char('.'));
    }
    // The grid keeps numbers as the forward pass reads them, with the mark in use.
    const char fileMark = read.cells.rule.decimalMark;
    if (fileMark != 0 && fileMark != localeMark && changeDecimalMark(read.cells, localeMark) > 0)
        read.note = QStringLiteral("В файле «%1» десятичный разделитель «%2»; числа записаны с «%3».")
                        .arg(shownFileName(path), QString(QLatin1Char(fileMark)), QString(QLatin1Char(localeMark)));
    return read;
}

QString pasteMarkNote(QChar from, QChar to, PasteSource source) {
    const QString what =
        source == PasteSource::Drop ? QStringLiteral("В перетащенном тексте") : QStringLiteral("Во вставленном тексте");
    return QStringLiteral("%1 десятичный разделитель «%2»; числа записаны с «%3».").arg(what, from, to);
}

std::vector<std::vector<std::string_view>> openedRows(const FileCells &file, int maxN) {
    std::vector<std::vector<std::string_view>> rows;
    rows.reserve(file.rows.size());
    std::size_t cols = 0;
    for (const FileRow &row : file.rows) {
        rows.push_back(file.cells(row));
        cols = std::max(cols, row.cellCount);
    }
    // As the paste counts the block: up to its last row with a cell.
    std::size_t height = rows.size();
    while (height > 0 && rows[height - 1].empty()) --height;
    const std::size_t n = std::max(height, cols == 0 ? 0 : cols - 1);
    if (height == 0 || n > std::size_t(maxN)) return rows;
    rows.resize(n);
    for (std::vector<std::string_view> &cells : rows) cells.resize(n + 1);
    return rows;
}

QString gridFileText(const TStringGrid &grid, QString *error) {
    QString text;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col) {
            const QString cell = grid.cell(col, row);
            if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) ||
                cell.contains(QLatin1Char('\r'))) {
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
