// The window's one-line field: the sunken 3-D edge, 2 px on each side, as
// the grid Matr has, whatever the desktop's style draws for a field.
#ifndef GAUSS_UI_EDIT_H
#define GAUSS_UI_EDIT_H

#include <QLineEdit>

namespace gauss {

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kEdgeWidth = 2;

    explicit TEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace gauss

#endif // GAUSS_UI_EDIT_H
