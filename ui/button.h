// The window's push buttons: never a default button, and Enter fires the
// focused one just as Space does.
#ifndef GAUSS_UI_BUTTON_H
#define GAUSS_UI_BUTTON_H

#include <QPushButton>

namespace gauss {

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace gauss

#endif // GAUSS_UI_BUTTON_H
