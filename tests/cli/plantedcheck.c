/* A stand-in for the check module: it leaves a file in the working directory
 * when loaded, and answers the version it was built with (none without
 * PLANTED_VERSION). Plain C against the module's header. */
#include "cli/checkmodule.h"

#include <stdio.h>

__attribute__((constructor)) static void planted(void) {
    FILE *marker = fopen("planted-module-ran", "w");
    if (marker) fclose(marker);
}

#ifdef PLANTED_VERSION
__attribute__((visibility("default"))) uint32_t gauss_check_abi_version(void) { return PLANTED_VERSION; }
#endif

__attribute__((visibility("default"))) void gauss_check_run(const gauss_check_request *request,
                                                            gauss_check_result *result) {
    (void)request;
    result->status = GAUSS_CHECK_FAILED;
    result->text = NULL;
    result->length = 0;
}

__attribute__((visibility("default"))) void gauss_check_free(char *text) { (void)text; }
