// What the fuzz targets share: a scratch folder, a guard that tells the
// library's own fatal ends from faults, and the library put back into its
// not-started state around every input.
#ifndef KALTO_FUZZ_HARNESS_H
#define KALTO_FUZZ_HARNESS_H

#include <functional>
#include <string>

namespace kaltofuzz {

// A folder of this process's own in the temporary directory (removed at exit):
// the only place the targets write files to.
const std::string &scratchdir();

// Runs one input's calls. Returns true when they ran to their end, false when
// the library ended them through one of its fatal exits, which is expected
// behaviour. In the fuzzing build the fatal end comes back here; in the other
// builds it ends the process as usual, so the replay program runs every input
// in a child of its own. Before and after the calls no device is started,
// both stacks are at their bottom nodes, VDEVICE names a plotter and VFONTLIB
// is unset, so no input inherits another's state.
bool runinput(const std::function<void()> &calls);

// Every byte value a string can hold, 1 to 255, in order.
std::string everybyte();

}  // namespace kaltofuzz

#endif
