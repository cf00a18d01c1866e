#pragma once
// Settings of the kernel that the package's configuration makes and tests
// set: the custom flags and the plot scale.

namespace qob::kernel {

void SetCustomFlag(unsigned int flags);
void SetDocPScale(double scale);

}  // namespace qob::kernel
