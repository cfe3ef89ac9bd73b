/* klova.h - the klova analysis library: one entry point.
 *
 * IKLOVA runs one pile-group analysis in the current working directory. All
 * input and output are files: "Names.dat" in the working directory names the
 * input data file and every report of the run (28 lines). Follow a run through
 * its progress file and status file; write 1 into its stop-flag file to stop
 * it between steps.
 *
 * Returns 0 after every run whose work arrays could be allocated, whatever the
 * outcome of the analysis: the outcome is the completion message at the end of
 * the runtime log ("    ANALYSIS COMPLETED", the stop notice, or
 * "    * ERROR IN ANALYSIS *" and its lines). Returns 41 when the work arrays
 * cannot be allocated (nothing is written then). a and b are not used.
 * One call at a time per process.
 */
#ifndef KLOVA_H
#define KLOVA_H

#ifdef __cplusplus
extern "C" {
#endif

int IKLOVA(int a, int b);

#ifdef __cplusplus
}
#endif

#endif /* KLOVA_H */
