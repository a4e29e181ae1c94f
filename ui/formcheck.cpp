// The main window's side of «Проверка»: the system and the printed unknowns
// it hands to the check, and what the check is measured against.
#include "exact/program.h"
#include "numbers/numtext.h"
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

} // namespace

SystemStamp TForm1::systemStamp() const {
    // The texts by their change count, which costs nothing per pass however large the matrix.
    return SystemStamp{Matr->cells().generation(), checkedVarCount(), decimalSeparator()};
}

QMenu *TForm1::createMemo1Menu(QPoint pos) {
    QMenu *menu = Memo1->createStandardContextMenu(pos);
    menu->addSeparator();
    menu->addAction(steps_->action());
    menu->addAction(checkAction);
    return menu;
}

CheckPage *TForm1::checkPage() const { return checkPage_; }

void TForm1::addCheckPage(StepsWindow *window) {
    auto *page = new CheckPage;
    window->addPage(page, QStringLiteral("Проверка"));
    checkPage_ = page;
    connect(page, &CheckPage::againRequested, this, &TForm1::showCheck);
    // Due while the page is in view: checked where it is, the window left where it is.
    connect(page, &CheckPage::recheckDue, this, &TForm1::startCheck);
    // Nobody sees the result of a closed window: its check stops.
    connect(window, &StepsWindow::closing, page, &CheckPage::cancel);
    connect(this, &TForm1::recordChanged, page, [this, page] { page->systemNow({record_.serial(), systemStamp()}); });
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
    steps_->openPage(checkPage_);
    startCheck();
}

void TForm1::startCheck() {
    TypedSystem system = typedSystem();
    const SystemStamp now = systemStamp();
    exact::ProgramResult program = exact::programResult(record_, now);
    checkPage_->start(std::move(system), std::move(program), CheckedState{record_.serial(), now});
}

} // namespace gauss
