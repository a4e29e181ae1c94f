#include "ui/savefile.h"

#include "ui/outsidetext.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <vector>

#include <unistd.h>

namespace gauss {

namespace {

// All of size bytes or false. A write the disk cut short is tried again for
// the rest, so that the one that fails leaves its reason in the file.
bool writeAll(QSaveFile &file, const char *data, qint64 size) {
    while (size > 0) {
        const qint64 done = file.write(data, size);
        if (done <= 0) return false;
        data += done;
        size -= done;
    }
    return true;
}

// Hands the stream's text to the file a buffer at a time; after a failure
// it takes nothing more.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(QSaveFile &file) : file_(file), buffer_(256 * 1024) { reset(); }

    bool failed() const { return failed_; }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    void reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    bool drain() {
        if (!failed_ && !writeAll(file_, pbase(), pptr() - pbase())) failed_ = true;
        reset();
        return !failed_;
    }

    QSaveFile &file_;
    std::vector<char> buffer_;
    bool failed_ = false;
};

QString save(const QString &path, const std::function<bool(QSaveFile &)> &write) {
    const auto failed = [&](const QString &why) {
        return QStringLiteral("Файл «%1» не сохранён: %2.").arg(shownFileName(path), why);
    };
    // A file not committed is dropped when it goes out of scope, the old one kept.
    QSaveFile file(path);
    // Unbuffered, so that each write reaches the disk at once and a failure
    // is seen there: commit() writes out what Qt's own buffer still holds
    // but renames the file over the old one even when that fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(file.errorString());
    if (!write(file) || !file.flush()) return failed(file.errorString());
    // commit() syncs too, but takes no notice of a failure; some file systems
    // report a lack of space or a lost write only here. EINVAL: the file
    // cannot be synced at all.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) return failed(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) return failed(file.errorString());
    return QString();
}

} // namespace

QString saveFile(const QString &path, const QByteArray &bytes) {
    return save(path, [&](QSaveFile &file) { return writeAll(file, bytes.constData(), bytes.size()); });
}

QString saveFile(const QString &path, const std::function<void(std::ostream &)> &write) {
    return save(path, [&](QSaveFile &file) {
        FileBuffer buffer(file);
        std::ostream out(&buffer);
        write(out);
        out.flush();
        return !buffer.failed() && bool(out);
    });
}

} // namespace gauss
