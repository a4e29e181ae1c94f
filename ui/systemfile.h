// A system's text to and from a file, for the window's «Открыть…» and
// «Сохранить систему…». Every failure is a Russian message, and nothing
// half-read or half-written is kept.
#ifndef GAUSS_UI_SYSTEMFILE_H
#define GAUSS_UI_SYSTEMFILE_H

#include "textio/blocktextfile.h"
#include "ui/stringgrid.h"

#include <QString>

#include <string_view>
#include <vector>

namespace gauss {

// A larger file is refused unread: the largest system pasted whole is about
// 1.2 MB (254 x 255 cells of 17 characters), and a cell holds at most 1 MB.
inline constexpr qint64 kLongestSystemFile = 16 * 1024 * 1024;

// A system's file as read for the window.
struct SystemFile {
    FileCells cells; // its rows, the rule they split by, and its encoding
    QString note;    // a one-line remark for the user on how it was read; may be empty
    QString error;   // why it was not read, for a message box; empty when read
};

// Reads a system's file of at most limit bytes as gauss-solve reads it
// (UTF-8, UTF-16 with its byte order mark or Windows-1251; one rule for the
// whole file), for localeMark the decimal separator in use. Numbers written
// with the other mark are given localeMark, and the note says so. Anything
// else (missing, unreadable, a folder, not text, too long) gives an error.
SystemFile readSystemFile(const QString &path, char localeMark, qint64 limit = kLongestSystemFile);

// The note above the grid when a paste's numbers, written with the decimal
// mark from, went in with to: the file's note, of the pasted or dropped text.
QString pasteMarkNote(QChar from, QChar to, PasteSource source);

// The rows of an opened file as the grid takes them at its top-left cell:
// each padded with empty cells to the n + 1 columns, and empty rows added to
// the n rows, of the system it sets (n: the larger of its rows and its
// columns − 1), so that no earlier system's number stays inside that area.
// Left as they are when n is past maxN, for the paste's refusal to name
// the file's own size.
std::vector<std::vector<std::string_view>> openedRows(const FileCells &file, int maxN);

// The grid's cells inside its counts, rows at line breaks and cells between
// tabs, as gauss-solve reads them; the texts as they are. Empty, with the
// message in *error, when a cell holds a tab or a line break, which would
// split it in the file.
QString gridFileText(const TStringGrid &grid, QString *error);

// Writes text as UTF-8, replacing the file only once all of it is written.
// Returns the message of a failure, or an empty string.
QString writeTextFile(const QString &path, const QString &text);

} // namespace gauss

#endif // GAUSS_UI_SYSTEMFILE_H
