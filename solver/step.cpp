#include "solver/step.h"

namespace gauss {

StepMarks marks(const Step &step) {
    StepMarks marks;
    const StepRows own{step.row, step.row};
    switch (step.kind) {
    case StepKind::Read: marks.listed = {1, step.row}; break;
    case StepKind::ZeroDiagonal: break;
    case StepKind::Eliminate:
        marks.changed = marks.listed = own;
        marks.pivot = step.pivot;
        break;
    case StepKind::Exchange:
        marks.changed = {step.row, step.row, step.pivot};
        marks.listed = {step.row, step.pivot};
        break;
    case StepKind::Normalise: marks.changed = marks.listed = own; break;
    case StepKind::BackTerm:
        marks.changed = own;
        marks.pivot = step.pivot;
        break;
    case StepKind::Solved: marks.changed = own; break; // x_row as it stands finished
    case StepKind::Failure:
        switch (step.stage) {
        case PassStage::Eliminate:
        case PassStage::Normalise:
            // A row the failing step had begun to change; the one it took from.
            if (step.column > 1) marks.changed = marks.listed = own;
            if (step.stage == PassStage::Eliminate) marks.pivot = step.pivot;
            break;
        case PassStage::Back: marks.pivot = step.pivot; break; // the failing term stored nothing
        case PassStage::Size:
        case PassStage::Read: break;
        }
        break;
    }
    return marks;
}

} // namespace gauss
