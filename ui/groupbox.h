// A group frame whose caption sits in the frame's top edge, the line running
// behind it at half the caption's height.
#ifndef GAUSS_UI_GROUPBOX_H
#define GAUSS_UI_GROUPBOX_H

#include <QGroupBox>

namespace gauss {

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace gauss

#endif // GAUSS_UI_GROUPBOX_H
