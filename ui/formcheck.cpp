// The main window's side of «Проверка»: what it records of the passes, and
// the system and printed unknowns it hands to the check.
#include "exact/passlog.h"
#include "solver/numtext.h"
#include "solver/state.h"
#include "ui/checkpage.h"
#include "ui/mainwindow.h"
#include "ui/stepswindow.h"
#include "ui/stringgrid.h"
#include "ui/stringgridmodel.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace gauss {

namespace {

// The n the passes would use now, within the matrix.
std::int32_t checkedVarCount() { return std::clamp<std::int32_t>(VarCount, 0, kMaxVarCount); }

// The system the forward pass would read now: Matr's texts by their change
// count, which costs nothing per pass however large the matrix.
exact::SystemStamp matrStamp(const TStringGrid &matr, std::int32_t n, char separator) {
    return exact::SystemStamp{matr.cells().generation(), n, separator};
}

} // namespace

int TForm1::checkForwardStarted() {
    const std::int32_t n = checkedVarCount();
    return passLog_->forwardStarted(matrStamp(*Matr, n, decimalSeparator()));
}

void TForm1::checkBackEnded(int memoBlocksBefore, bool completed) {
    // Each line the pass adds makes one more block; they are x_n, x_(n-1), ...
    const std::int32_t n = checkedVarCount();
    const int lines = std::min(Memo1->document()->blockCount() - memoBlocksBefore, int(n));
    std::vector<std::optional<std::string>> printed(std::size_t(std::max(n, 0)));
    for (int k = 0; k < lines; ++k) {
        const std::int32_t i = n - k;
        printed[std::size_t(i - 1)] = std::string(RealToText(WorkMatrix(i, n + 2)));
    }
    passLog_->backEnded(n, std::move(printed), decimalSeparator(), completed);
}

QMenu *TForm1::createMemo1Menu(QPoint pos) {
    QMenu *menu = Memo1->createStandardContextMenu(pos);
    menu->addSeparator();
    menu->addAction(steps_->action());
    QAction *check = menu->addAction(QStringLiteral("Проверка…"));
    check->setObjectName(QStringLiteral("checkAction"));
    check->setToolTip(QStringLiteral("Точное решение системы рядом с выведенными числами"));
    connect(check, &QAction::triggered, this, &TForm1::showCheck);
    return menu;
}

CheckPage *TForm1::checkPage() const { return checkPage_; }

void TForm1::addCheckPage(StepsWindow *window) {
    auto *page = new CheckPage;
    window->addPage(page, QStringLiteral("Проверка"));
    checkPage_ = page;
    connect(page, &CheckPage::againRequested, this, &TForm1::showCheck);
    // Nobody sees the result of a closed window: its check stops.
    connect(window, &StepsWindow::closing, page, &CheckPage::cancel);
}

TypedSystem TForm1::typedSystem() const {
    const std::int32_t n = checkedVarCount();
    TypedSystem system;
    system.n = n;
    system.separator = decimalSeparator();
    // References to the grid's texts, a few milliseconds at the largest size
    // however long they are: the worker reads them.
    system.cells.reserve(std::size_t(n) * std::size_t(n + 1));
    const StringGridModel &cells = Matr->cells();
    for (std::int32_t r = 0; r < n; ++r) {
        const std::span<const QString> stored = cells.rowTexts(r);
        for (std::int32_t c = 0; c <= n; ++c)
            system.cells.push_back(std::size_t(c) < stored.size() ? stored[std::size_t(c)] : cells.cellText(c, r));
    }
    return system;
}

void TForm1::showCheck() {
    steps_->ensureWindow();
    TypedSystem system = typedSystem();
    exact::ProgramResult program = passLog_->programResult(matrStamp(*Matr, system.n, system.separator));
    steps_->openPage(checkPage_);
    checkPage_->start(std::move(system), std::move(program));
}

} // namespace gauss
