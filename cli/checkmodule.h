/* gauss-solve --check in a module of its own. FLINT and the libraries under
 * it cost every process about 2 ms to load, more than reading and solving a
 * small system; only --check loads them. The boundary is plain C: the module
 * and the program share no C++ type, allocator or exception. */
#ifndef GAUSS_CLI_CHECKMODULE_H
#define GAUSS_CLI_CHECKMODULE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever anything below changes; the program refuses a module that
 * answers another number. */
#define GAUSS_CHECK_ABI_VERSION 6u

/* What the passes printed and where it came from, as the program's record
 * of them says. printed[i] is the text of x_(i+1), or null where none was
 * printed. */
typedef struct gauss_check_passes {
    int provenance;    /* a gauss::exact::Provenance */
    int32_t forward_n; /* the forward pass's n, for OtherSize */
    size_t printed_count;
    const char *const *printed;
    const size_t *printed_lengths;
    char printed_separator;
} gauss_check_passes;

typedef struct gauss_check_request {
    int32_t n;
    char separator;           /* the decimal separator of the texts, '.' or ',' */
    const char *const *cells; /* n rows of n + 1 texts, row after row, as the forward pass read them */
    const size_t *cell_lengths;
    gauss_check_passes passes;
    double limit_seconds; /* the check stops after this long; 0 for no limit */
    int full_lines;       /* non-zero: the general solution's lines whole, however long */
    /* The lab's chosen run beside the program's result, when lab is non-zero:
     * the fields of a gauss::LabChoice (arithmetic, pivot and order as their
     * enumerators' numbers). */
    int lab;
    int lab_arithmetic, lab_digits, lab_chop, lab_pivot, lab_order;
} gauss_check_request;

enum gauss_check_status {
    GAUSS_CHECK_DONE = 0,      /* text: the check's lines */
    GAUSS_CHECK_REFUSED = 1,   /* a cell the check does not take, at row, col (from 1); text: why, without the place */
    GAUSS_CHECK_FAILED = 2,    /* text: the failure's message, with its full stop */
    GAUSS_CHECK_STOPPED = 3,   /* limit_seconds ran out; text is empty */
    GAUSS_CHECK_NO_MEMORY = 4, /* text is empty */
};

typedef struct gauss_check_result {
    int status; /* a gauss_check_status */
    int32_t row, col;
    char *text; /* NUL-terminated UTF-8, or null; freed by gauss_check_free */
    size_t length;
    /* GAUSS_CHECK_DONE: where in text the lines after the unknowns' begin,
     * and the unknowns for a document's table, one line each of five
     * tab-separated fields: i, printed (empty: none), exact (empty: none),
     * exact to 20 significant digits, correct digits (empty: none). */
    size_t notes_offset;
    char *table; /* NUL-terminated UTF-8, or null; freed by gauss_check_free */
    size_t table_length;
} gauss_check_result;

/* Returns GAUSS_CHECK_ABI_VERSION as the module was built. */
typedef uint32_t (*gauss_check_abi_version_fn)(void);
/* Runs the check of request into *result. */
typedef void (*gauss_check_run_fn)(const gauss_check_request *request, gauss_check_result *result);
/* Frees a result's text. */
typedef void (*gauss_check_free_fn)(char *text);

#define GAUSS_CHECK_MODULE_FILE "gauss-check.so"
#define GAUSS_CHECK_ABI_VERSION_SYMBOL "gauss_check_abi_version"
#define GAUSS_CHECK_RUN_SYMBOL "gauss_check_run"
#define GAUSS_CHECK_FREE_SYMBOL "gauss_check_free"

#ifdef __cplusplus
}
#endif

#endif /* GAUSS_CLI_CHECKMODULE_H */
