/*
 * Answers one style hint itself, the tool-tip wake-up delay in milliseconds; other queries pass
 * through QProxyStyle to the base style.
 */
#include "ui/hintstyle.h"

namespace gauss {

HintStyle::HintStyle(QStyle *base) : QProxyStyle(base) {}

int HintStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintPauseMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace gauss
