// Hint timing of the whole program: a hint shows after the pointer has rested
// 500 ms on a hinted control and goes after 2500 ms.
#ifndef GAUSS_UI_HINTSTYLE_H
#define GAUSS_UI_HINTSTYLE_H

#include <QProxyStyle>

namespace gauss {

inline constexpr int kHintPauseMs = 500;
inline constexpr int kHintHidePauseMs = 2500;

// The application's style with the hint pause; everything else is the base style's.
// Install with QApplication::setStyle(). The display time is set per control
// (QWidget::setToolTipDuration), as a style has no say in it.
class HintStyle : public QProxyStyle {
    Q_OBJECT
public:
    // base: the style to wrap, owned by this one; nullptr for the desktop's default.
    explicit HintStyle(QStyle *base = nullptr);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace gauss

#endif // GAUSS_UI_HINTSTYLE_H
