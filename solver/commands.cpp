// Temporary: replaced by the real commands.
#include "solver/commands.h"
namespace gauss {
void Button2Click(SolverWindow &) {}
void Button3Click(SolverWindow &) {}
void Button4Click(SolverWindow &) {}
}
