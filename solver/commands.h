// The three commands behind the buttons. Each runs to its end or to its first
// failure, which it throws (a gauss::Exception) for the error box.
#ifndef GAUSS_SOLVER_COMMANDS_H
#define GAUSS_SOLVER_COMMANDS_H

namespace gauss {

class PassCapture;
class SolverWindow;
class StepListener;

inline constexpr const char *kZeroDiagonalText = "Неверно заданна матрица";
inline constexpr const char *kZeroDiagonalCaption = "Error";
inline constexpr const char *kTooManyVariablesMessage = "Количество переменных должно быть не больше 254";

// "Установить": reads Edit1 into VarCount and shapes both grids to n + 1 by n.
// Refuses n above 254 with Exception(kTooManyVariablesMessage), changing nothing.
void Button2Click(SolverWindow &window);

// "Прямой ход": reads Matr into WorkMatrix, warns of zeros on the diagonal,
// eliminates without row exchange, normalises and shows the result in StringGrid1.
void Button3Click(SolverWindow &window);
// The same pass telling steps what it does.
void Button3Click(SolverWindow &window, StepListener &steps);
// The same pass keeping what a replay needs (solver/stephistory.h), at the
// speed of the one without a listener.
void Button3Click(SolverWindow &window, PassCapture &capture);

// "Обратный ход": back substitution in column n + 2, one Memo1 line per unknown, x_n first.
void Button4Click(SolverWindow &window);
// The same pass telling steps what it does.
void Button4Click(SolverWindow &window, StepListener &steps);

} // namespace gauss

#endif // GAUSS_SOLVER_COMMANDS_H
