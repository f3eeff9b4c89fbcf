// A write that fails under the png device: the picture is written only when
// the device stops or the program ends, and a failure there is reported as
// any failed write is.
#include "tests/reliability/writeerror.h"

namespace kaltotest {
namespace {

const WriteErrorCase pngwritecases[] = {
    {"pngfileatvexit", "png", false, stop},
    {"pngstdoutatvexit", "png", true, stop},
    {"pngfileatvnewdev", "png", false, switchdevice},
    {"pngstdoutatvnewdev", "png", true, switchdevice},
    {"pngfileatexit", "png", false, endwithoutvexit},
    {"pngstdoutatexit", "png", true, endwithoutvexit},
};
INSTANTIATE_TEST_SUITE_P(Png, WriteError, ::testing::ValuesIn(pngwritecases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaltotest
