// Saves over an existing file on a full disk: the old file stays as it was
// and the box says why. The disk is a 64 KiB tmpfs mounted in a mount
// namespace of this test's own, so it needs root.
#include "documents/steptext.h"
#include "tests/ui/support.h"
#include "ui/stepsexport.h"
#include "ui/stepswindow.h"
#include "ui/systemfile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace gauss {
namespace {

using testing::FailureRecorder;
using testing::Rows;
using testing::freshWindowWith;
using testing::settle;

const QByteArray kOld = "старое содержимое\n";
// One file for each case, so that no case sees what another did.
const char *const kFiles[] = {"small.txt", "large.txt", "small.html", "small.tex", "large.html"};

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
        ASSERT_TRUE(dir.isValid());
        // This thread gets a mount namespace of its own, with nothing shared back,
        // so the mount is seen nowhere else and goes with the process.
        if (::unshare(CLONE_NEWNS) != 0) GTEST_SKIP() << "unshare(CLONE_NEWNS): " << std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "private mounts: " << std::strerror(errno);
        const QByteArray root = QFile::encodeName(dir.path());
        if (::mount("tmpfs", root.constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "tmpfs: " << std::strerror(errno);
        mounted = true;
        for (const char *name : kFiles) {
            QFile file(dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kOld) == kOld.size() && file.flush());
        }
        // Fill what is left.
        const int fd = ::open(QFile::encodeName(dir.filePath(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const int written = errno;
        while (::write(fd, "x", 1) > 0) {
        }
        ::close(fd);
        ASSERT_EQ(written, ENOSPC);
    }

    void TearDown() override {
        if (mounted) ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
        resetSolverState();
    }

    QTemporaryDir dir;
    bool mounted = false;
};

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

Rows squareSystem(int n, const QString &cell) {
    Rows rows(std::size_t(n), std::vector<QString>(std::size_t(n + 1), cell));
    for (int i = 0; i < n; ++i) rows[std::size_t(i)][std::size_t(i)] = QStringLiteral("100");
    return rows;
}

TEST_F(FullDiskTest, SaveOverAnExistingFileKeepsItAndSaysWhy) {
    // Under 16 KiB a text fits Qt's write buffer and reaches the disk only
    // when the file is closed; a larger one is written at once.
    enum Kind { System, Html, Latex };
    struct Case {
        const char *what;
        const char *file;
        Kind kind;
        int n;
        QString cell;
        qint64 minBytes, maxBytes;
    };
    const Case cases[] = {
        {"small system", "small.txt", System, 2, QStringLiteral("1"), 1, 16 * 1024 - 1},
        {"large system", "large.txt", System, 10, QString(400, QLatin1Char('7')), 16 * 1024, 1 << 20},
        {"small HTML steps", "small.html", Html, 2, QStringLiteral("1"), 1, 16 * 1024 - 1},
        {"small LaTeX steps", "small.tex", Latex, 2, QStringLiteral("1"), 1, 16 * 1024 - 1},
        {"large HTML steps", "large.html", Html, 12, QStringLiteral("1"), 64 * 1024, 16 << 20},
    };
    const QString noSpace = QCoreApplication::translate("QIODevice", "No space left on device");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FailureRecorder failures;
        const auto form = freshWindowWith(squareSystem(c.n, c.cell));
        const QString path = dir.filePath(QLatin1String(c.file));
        QString message;
        if (c.kind == System) {
            QString error;
            const qint64 size = gridFileText(*form->Matr, &error).toUtf8().size();
            EXPECT_TRUE(size >= c.minBytes && size <= c.maxBytes) << size;
            const testing::ScopedFileChooser chooser([&](QWidget *, const FileQuestion &) { return FileChoice{path, {}}; });
            std::unique_ptr<QMenu> menu(form->Matr->createContextMenu());
            for (QAction *a : menu->actions())
                if (a->objectName() == QLatin1String("saveSystemAction")) a->trigger();
            EXPECT_EQ(failures.messages.size(), 1);
            message = failures.messages.value(0);
        } else {
            form->Button3Click();
            ASSERT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
            form->solutionSteps()->action()->trigger();
            settle();
            StepsWindow *window = form->solutionSteps()->window();
            ASSERT_NE(window->history(), nullptr);
            std::ostringstream text;
            writeSteps(text, *window->history(), c.kind == Latex ? StepFormat::Latex : StepFormat::Html);
            EXPECT_TRUE(qint64(text.str().size()) >= c.minBytes && qint64(text.str().size()) <= c.maxBytes)
                << text.str().size();
            message = saveStepsFile(*window->history(), path, c.kind == Latex ? StepFormat::Latex : StepFormat::Html);
            window->close();
            settle();
        }
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(message, QStringLiteral("Файл «%1» не сохранён: %2.").arg(name, noSpace));
        EXPECT_EQ(contents(path), kOld);
        // No half-written file left beside it either.
        QStringList files({QStringLiteral("filler")});
        for (const char *name : kFiles) files << QLatin1String(name);
        files.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);
    }
}

} // namespace
} // namespace gauss
